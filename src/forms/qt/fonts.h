#pragma once
// The fonts of the dialogs: a CJK face at 9 points, the size the dialogs were laid out for, and a
// control's own face, size and weight with the same CJK faces behind it.

#include "forms/control.h"

#include <QFont>

namespace forms::qt {

QFont dialogFont();
QFont controlFont(const forms::Font& font);

} // namespace forms::qt
