#include "forms/qt/fonts.h"

#include <QFontDatabase>
#include <QStringList>

namespace forms::qt {

namespace {

// The installed faces of the preferred list, in its order: the first installed one wins, the rest
// are fallbacks for glyphs it lacks.
const QStringList& cjkFaces()
{
    static const QStringList faces = [] {
        const QStringList preferred = {"Noto Sans CJK SC", "Source Han Sans SC", "WenQuanYi Micro Hei",
                                       "WenQuanYi Zen Hei", "Noto Sans SC", "Droid Sans Fallback"};
        const QStringList installed = QFontDatabase::families();
        QStringList found;
        for (const QString& f : preferred)
            if (installed.contains(f))
                found << f;
        return found;
    }();
    return faces;
}

} // namespace

QFont dialogFont()
{
    QFont font;
    if (!cjkFaces().isEmpty())
        font.setFamilies(cjkFaces());
    font.setPointSize(9);
    return font;
}

QFont controlFont(const forms::Font& f)
{
    QFont font;
    QStringList families = cjkFaces();
    // A face the machine lacks falls through to the CJK faces behind it.
    if (!f.name.empty())
        families.prepend(QString::fromStdString(f.name));
    if (!families.isEmpty())
        font.setFamilies(families);
    font.setPointSizeF(f.size > 0 ? f.size : 9);
    font.setBold(f.bold);
    return font;
}

} // namespace forms::qt
