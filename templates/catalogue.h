#pragma once
// The tables of the project templates, as data. One entry per table of a template's table list
// ("参数" column B, "cs" row of the same number): its tab name, title, table number, kind, the
// settings the program reads from "cs" (column letters as texts, exactly as they are stored), and
// for a paged detail table its column headings. The row of an entry is its place in the list
// (the first entry stands in row 4), so the list can have no gap; a new table is one entry.
//
// Column headings are one text, "|" between columns, from column A on; a trailing "ƒ" marks a
// column whose cells carry a template formula (the sign is not printed). Groups of columns that
// share a heading on row 6 are "F:G 账面价值|H:I 评估价值".

#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace templates {

enum class TableKind {
    Detail,  // a paged detail table (cs!J TRUE)
    Summary, // a summary sheet of the list (J FALSE)
    Other,   // a non-data sheet of the list (J FALSE)
    Fixed,   // a fixed-format working sheet of the income and market templates (J FALSE)
};

// The two rows printed under the total row of a table whose provision is kept on 资产减值准备:
// "减：…" taking the provision of row `provisionRow` of that sheet, then the net amount.
struct ProvisionRows
{
    std::string_view label{};
    int provisionRow = 0;
    bool present() const { return !label.empty(); }
};

struct TableEntry
{
    std::string_view tab{};     // sheet name, 参数!B and cs!B
    std::string_view title{};   // printed in A2 (评估分析: A1, 目录: B1)
    std::string_view tableNo{}; // 表号 in the right header; empty for sheets without one
    TableKind kind = TableKind::Detail;
    bool offered = false; // cs!C "√": offered by the numbering and quick-appraisal choosers
    bool inUse = false;   // 参数!F "√": shown when a new project opens
    int pages = 1;        // cs!I and B1

    // cs columns, letters exactly as stored; empty = not set.
    std::string_view L{};                       // last column
    std::string_view M{};                       // summed columns, one letter each
    std::string_view V{}, W{}, X{}, AP{}, AQ{}; // value columns (AQ also the newness column)
    bool newness = false;                       // AR
    std::string_view AS{};
    std::string_view AV{}; // aging column
    std::string_view AA{}; // last column of the block copied between workbooks

    // The net book and net appraised columns (增值率% and the summary sheets read them).
    std::string_view book{}, appraised{};
    std::string_view P{}, Q{}, AT{}, AU{}; // reclassification counterpart, column map, note columns

    std::string_view columns{}; // headings, see above
    std::string_view groups{};
    ProvisionRows provision{};

    bool paged() const { return kind == TableKind::Detail; }
    int extraRows() const { return provision.present() ? 2 : 0; } // cs!O
};

// A template's table list: entries in list order, the first in row 4.
struct TableList
{
    static constexpr int kFirstRow = 4;
    std::span<const TableEntry> entries;

    int firstRow() const { return kFirstRow; }
    int lastRow() const { return kFirstRow + static_cast<int>(entries.size()) - 1; } // cs!B3
    int rowOf(std::size_t index) const { return kFirstRow + static_cast<int>(index); }
    // The entry listed in row `row`, or null.
    const TableEntry* atRow(int row) const;
    // The entry with that tab name, or null; `row` receives its row.
    const TableEntry* find(std::string_view tab, int* row = nullptr) const;
};

// The parts of a "|"-separated text of the catalogue ("现金|银行存款", "F:G 账面价值|H:I 评估价值").
std::vector<std::string_view> splitList(std::string_view text);

// The list of "评估项目表.xlt", which "苇舟申报表.xlt" repeats row for row.
TableList projectTables();
TableList incomeTables();
TableList marketTables();
TableList summaryProjectTables();

// Bands of the project list that the commands assume.
namespace band {
inline constexpr int kFirstBatchRow = 9;   // first row the batch loops visit
inline constexpr int kFirstUserRow = 14;   // the first place a user table may be inserted
inline constexpr int kLastBatchRow = 89;   // quick appraisal, batch marks AA6:AA89
inline constexpr int kLastLookupRow = 100; // the table lookup searches rows 4 … 100
} // namespace band

// Passwords and the marker the program recognises.
inline constexpr std::string_view kSheetPassword = "7747fcsl59lxp7nk";
inline constexpr std::string_view kWorkbookPassword = "xufqxbcvmqwpdfmm#7543";
inline constexpr std::string_view kProjectMarker = "苇舟评估";

inline constexpr std::string_view kTotalLabel = "合      计";
inline constexpr std::string_view kSubtotalLabel = "小      计";
inline constexpr std::string_view kNetLabel = "净      额";

} // namespace templates
