/*
 * Converts a block of cell texts to spreadsheet-style clipboard text and back. tabSeparated quotes
 * only the cells that need it. parseTabSeparated undoes that quoting with a small state machine,
 * so any block written by the first reads back as the same cells.
 */
#include "office/host/windows/clipboard_text.h"

namespace office::windows {

QString tabSeparated(const std::vector<QStringList>& rows)
{
    QString out;
    for (const QStringList& row : rows) {
        QStringList cells;
        for (QString cell : row) {
            // Only cells holding a tab, line break or quote are quoted, and their quotes are
            // doubled so the parser can tell them from the closing quote: a"b becomes "a""b".
            if (cell.contains('\t') || cell.contains('\n') || cell.contains('\r') || cell.contains('"'))
                cell = '"' + cell.replace('"', "\"\"") + '"';
            cells << cell;
        }
        out += cells.join('\t') + '\n';
    }
    return out;
}

std::vector<QStringList> parseTabSeparated(const QString& text)
{
    std::vector<QStringList> rows;
    QStringList row;
    QString cell;
    bool quoted = false;    // inside a quoted cell
    bool cellStart = true;  // nothing of the cell read yet
    auto endCell = [&] {
        row << cell;
        cell.clear();
        cellStart = true;
    };
    auto endRow = [&] {
        endCell();
        rows.push_back(row);
        row.clear();
    };
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar ch = text[i];
        // Inside quotes, tabs and line breaks are cell text; a doubled quote adds one quote, and a
        // lone quote ends the quoting but not the cell.
        if (quoted) {
            if (ch != '"')
                cell += ch;
            else if (i + 1 < text.size() && text[i + 1] == '"')
                cell += text[++i];
            else
                quoted = false;
            continue;
        }
        // A quote opens quoting only as a cell's first character; elsewhere it is kept as plain
        // text.
        if (ch == '"' && cellStart) {
            quoted = true;
            cellStart = false;
        } else if (ch == '\t') {
            endCell();
        } else if (ch == '\n' || ch == '\r') {
            if (ch == '\r' && i + 1 < text.size() && text[i + 1] == '\n') ++i;
            endRow();
        } else {
            cell += ch;
            cellStart = false;
        }
    }
    // Text without a final line break still gives its last row, text ending in one adds no empty
    // row, and empty text gives no rows at all.
    if (!cellStart || !row.isEmpty()) endRow();
    return rows;
}

} // namespace office::windows
