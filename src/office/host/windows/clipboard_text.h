#pragma once
// Cells as text on the desktop's clipboard, the way spreadsheets exchange them: one line per row,
// a tab between cells; a cell whose text holds a tab, a line break or a quote goes inside quotes,
// with its quotes doubled.

#include <QString>
#include <QStringList>

#include <vector>

namespace office::windows {

// The block as clipboard text, each row ending in a line break.
QString tabSeparated(const std::vector<QStringList>& rows);
// The rows of a clipboard text; a last line break ends the last row rather than starting another.
// Lines may end in CR LF. Rows keep their own lengths.
std::vector<QStringList> parseTabSeparated(const QString& text);

} // namespace office::windows
