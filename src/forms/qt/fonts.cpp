#include "forms/qt/fonts.h"

#include <QFontDatabase>
#include <QStringList>

namespace forms::qt {

QFont dialogFont()
{
    // The first installed face wins; the rest are fallbacks for glyphs the first one lacks.
    static const QStringList preferred = {"Noto Sans CJK SC", "Source Han Sans SC", "WenQuanYi Micro Hei",
                                          "WenQuanYi Zen Hei", "Noto Sans SC", "Droid Sans Fallback"};
    const QStringList installed = QFontDatabase::families();
    QStringList families;
    for (const QString& f : preferred)
        if (installed.contains(f))
            families << f;
    QFont font;
    if (!families.isEmpty())
        font.setFamilies(families);
    font.setPointSize(9);
    return font;
}

} // namespace forms::qt
