#pragma once
// The font of every dialog: a CJK face at 9 points, the size the dialogs were laid out for.

#include <QFont>

namespace forms::qt {

QFont dialogFont();

} // namespace forms::qt
