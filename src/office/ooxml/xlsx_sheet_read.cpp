// Reading a worksheet part into a Sheet.
#include "office/automation/dates.h"
#include "office/ooxml/failure.h"
#include "office/ooxml/xlsx_parts.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <unordered_map>

namespace office::ooxml::detail {
namespace {

constexpr double kPointsPerInch = 72;

// The master of a shared-formula group: its text as written at the origin cell. Each later member
// of the group rebuilds its own formula by shifting this text by its distance from origin.
struct SharedFormula
{
    CellRef origin;
    std::string text;
};

// Fills the referenced Sheet as the worksheet's elements are met. The shared-formula map and
// lastRow outlive single calls to readRows, so a sheet whose rows arrive in several pieces still
// resolves shared formulas and unnumbered rows across the cuts.
struct SheetReader
{
    Sheet& sheet;
    const std::vector<StringItem>& strings;
    bool date1904;
    LoadBudget& budget;
    // Keyed by the si attribute; a later master with the same si replaces the earlier one for the
    // cells after it.
    std::unordered_map<long long, SharedFormula> shared;
    // Spent on the budget a row at a time, so that the shared counters are not touched per cell.
    std::size_t pendingCells = 0;
    std::uint64_t pendingBytes = 0;

    // Hands the counts gathered so far to the budget, which may stop the load there. They are
    // zeroed afterwards so that the next row reports only its own cells and bytes.
    void settle()
    {
        budget.spend(pendingCells, pendingBytes);
        pendingCells = 0;
        pendingBytes = 0;
    }

    // Every structural fault found while reading goes through here, so the message always names
    // the sheet; fail does not return.
    [[noreturn]] void damaged(const std::string& what) const
    {
        fail("The file is damaged: sheet \"" + sheet.name + "\" " + what + ".");
    }

    // fitToPage is written only when pageSetUpPr is present; otherwise pageSetup keeps the value
    // it already had.
    void readSheetPr(pugi::xml_node n)
    {
        sheet.codeName = textAttr(n, "codeName");
        if (const auto tab = child(n, "tabColor")) sheet.tabColor = readColor(tab);
        if (const auto setup = child(n, "pageSetUpPr"))
            sheet.pageSetup.fitToPage = boolAttr(setup, "fitToPage", false);
    }

    // Only the first sheetView is read. Among its selections, the first is taken unless a later
    // one belongs to the active pane. A pane element without activePane counts as bottomRight, and
    // a selection without pane counts as topLeft. Example: with a pane present, selections for
    // topLeft and then bottomRight pick the bottomRight one. With no pane, activePane stays empty
    // and the first selection wins.
    void readViews(pugi::xml_node n)
    {
        const auto v = child(n, "sheetView");
        if (!v) return;
        auto& view = sheet.view;
        view.showGridLines = boolAttr(v, "showGridLines", true);
        view.showZeros = boolAttr(v, "showZeros", true);
        view.zoomScale = static_cast<int>(intAttr(v, "zoomScale", 100));
        view.tabSelected = boolAttr(v, "tabSelected", false);
        view.topLeftCell = textAttr(v, "topLeftCell");
        std::string activePane;
        if (const auto pane = child(v, "pane")) {
            // The pane is kept as raw XML rather than split into fields.
            view.paneXml = outerXml(pane);
            activePane = attr(pane, "activePane") ? textAttr(pane, "activePane") : "bottomRight";
        }
        pugi::xml_node chosen;
        for (pugi::xml_node s = v.first_child(); s; s = s.next_sibling()) {
            if (localName(s.name()) != "selection") continue;
            const std::string pane = attr(s, "pane") ? textAttr(s, "pane") : "topLeft";
            if (!chosen || (!activePane.empty() && pane == activePane)) chosen = s;
        }
        if (chosen) {
            // A selection without activeCell means A1, and one without sqref selects just its
            // active cell.
            view.activeCell = attr(chosen, "activeCell") ? textAttr(chosen, "activeCell") : "A1";
            view.selection = attr(chosen, "sqref") ? textAttr(chosen, "sqref") : view.activeCell;
        }
    }

    // The row height falls back to 15 when absent. The column width is written only when the file
    // gives one, so otherwise the Sheet keeps its own default.
    void readFormat(pugi::xml_node n)
    {
        sheet.defaultRowHeight = doubleAttr(n, "defaultRowHeight", 15);
        sheet.customDefaultRowHeight = boolAttr(n, "customHeight", false);
        sheet.rowsHiddenByDefault = boolAttr(n, "zeroHeight", false);
        if (attr(n, "defaultColWidth")) sheet.defaultColumnWidth = doubleAttr(n, "defaultColWidth", 8.43);
    }

    // Each col element is appended as read: overlapping or out-of-order ranges are not merged or
    // sorted here. A range must satisfy 1 ≤ min ≤ max ≤ kMaxColumns, so min=3 with max=2, or a
    // missing min (taken as 0), stops the load.
    void readColumns(pugi::xml_node n)
    {
        for (pugi::xml_node c = n.first_child(); c; c = c.next_sibling()) {
            if (localName(c.name()) != "col") continue;
            ColumnInfo col;
            col.min = static_cast<int>(intAttr(c, "min", 0));
            col.max = static_cast<int>(intAttr(c, "max", 0));
            if (col.min < 1 || col.max < col.min || col.max > kMaxColumns)
                damaged("has a column range out of bounds");
            col.width = doubleAttr(c, "width", 0);
            col.customWidth = boolAttr(c, "customWidth", false);
            col.hidden = boolAttr(c, "hidden", false);
            col.style = static_cast<int>(intAttr(c, "style", 0));
            col.outlineLevel = static_cast<int>(intAttr(c, "outlineLevel", 0));
            col.collapsed = boolAttr(c, "collapsed", false);
            sheet.columns.push_back(col);
        }
    }

    // Resolves a shared-string index given as text. A value that does not parse, or that is
    // negative or not below strings.size(), is a damaged file. The reference returned points into
    // the caller's vector.
    const StringItem& stringAt(std::string_view text)
    {
        long long index = -1;
        const auto [p, ec] = std::from_chars(text.data(), text.data() + text.size(), index);
        if (ec != std::errc() || index < 0 || static_cast<std::size_t>(index) >= strings.size())
            damaged("refers to shared string \"" + std::string(text) + "\" that does not exist");
        return strings[static_cast<std::size_t>(index)];
    }

    // A text with ':' and no '-' is read as a time only: "12:30:00" gives (12·3600 + 30·60 + 0) /
    // 86400 ≈ 0.520833. Anything else needs at least year, month and day. Fields that do not parse
    // make the cell #VALUE!.
    Variant dateValue(std::string_view iso) const
    {
        // "2024-03-01" or "2024-03-01T12:30:00": the cell holds the serial of that moment; a time
        // alone ("12:30:00", "T12:30") the fraction of a day, whatever the date system.
        int y = 0, m = 0, d = 0, hh = 0, mm = 0;
        double ss = 0;
        const std::string text(iso.starts_with('T') ? iso.substr(1) : iso);
        if (text.find(':') != std::string::npos && text.find('-') == std::string::npos) {
            if (std::sscanf(text.c_str(), "%d:%d:%lf", &hh, &mm, &ss) < 2) return Variant(CellError::Value);
            return Variant((hh * 3600 + mm * 60 + ss) / 86400.0);
        }
        if (std::sscanf(std::string(iso).c_str(), "%d-%d-%dT%d:%d:%lf", &y, &m, &d, &hh, &mm, &ss) < 3)
            return Variant(CellError::Value);
        // With the 1904 system, serials count from 1904-01-01, which is 1462 days later than the
        // 1900 count.
        const double days = excelSerial(y, m, d) - (date1904 ? 1462 : 0); // 1904-01-01 is day 0 there
        return Variant(days + (hh * 3600 + mm * 60 + ss) / 86400.0);
    }

    // A cell without an r address takes the column after the previous cell in the same row;
    // lastCol starts at 0 for each row. Example: after C5, an unaddressed cell becomes D5. An
    // address must name the row that holds it, and its column must not pass kMaxColumns.
    void readCell(pugi::xml_node c, int row, int& lastCol)
    {
        int col = lastCol + 1;
        if (const auto r = attr(c, "r")) {
            const auto ref = parseCellRef(r.value());
            if (!ref) damaged("has a cell with the bad address \"" + std::string(r.value()) + "\"");
            if (ref->row != row)
                damaged("has cell " + std::string(r.value()) + " outside its row " + std::to_string(row));
            col = ref->col;
        }
        if (col > kMaxColumns) damaged("has a cell beyond the last column");
        // Updated even for addressed cells, so the numbering of later unaddressed cells continues
        // from here.
        lastCol = col;
        // Appended and put in order once the sheet is read: a file listing cells backwards must not
        // cost quadratic time.
        sheet.cells.emplace_back();
        sheet.cells.back().row = row;
        sheet.cells.back().col = col;
        Cell& cell = sheet.cells.back();
        cell.style = static_cast<int>(intAttr(c, "s", 0));
        const std::string type = textAttr(c, "t");
        const auto v = child(c, "v");
        const std::string text = v ? innerText(v) : std::string();
        // Without a v element there is no value whatever the type, except inline strings, which
        // keep their text in is.
        if (!v && type != "inlineStr") {
            cell.value = Variant();
        } else if (type.empty() || type == "n") {
            double d = 0;
            // A number that does not parse leaves the cell empty rather than stopping the load.
            cell.value = parseNumber(text, d) ? Variant(d) : Variant();
        } else if (type == "s" && text.empty()) {
            cell.value = Variant(std::string()); // <v/>: the empty text, as other readers take it
        } else if (type == "s") {
            // An index that names no shared string stops the load through stringAt.
            const StringItem& item = stringAt(text);
            cell.value = item.text; // shared, not copied
            cell.richText = item.rich;
        } else if (type == "str") {
            cell.value = Variant(decodeEscapes(text));
        } else if (type == "inlineStr") {
            const auto is = child(c, "is");
            if (is) {
                StringItem item = stringItem(is);
                cell.value = std::move(item.text);
                cell.richText = std::move(item.rich);
            } else {
                cell.value = v ? Variant(decodeEscapes(text)) : Variant();
            }
        } else if (type == "b") {
            // Only "1" or "true" read as TRUE; any other text is FALSE.
            cell.value = Variant(text == "1" || text == "true");
        } else if (type == "e") {
            // Error text that is not recognised becomes #N/A.
            cell.value = Variant(parseErrorText(text).value_or(CellError::NA));
        } else if (type == "d") {
            cell.value = dateValue(text);
        } else {
            // An unknown type stops the load instead of silently dropping the value.
            damaged("has cell " + cellName({row, col}) + " of unknown type \"" + type + "\"");
        }
        // Read after row and col are set, because a shared-formula master records this cell as its
        // origin.
        if (const auto f = child(c, "f")) readFormula(f, cell);
        ++pendingCells;
        // Only a cell's own text counts toward the byte budget: formula, rich text and array
        // range. The text of a shared string is counted once in the shared table, not for each
        // cell that uses it. Inline and str text belongs to the cell, so it is added.
        pendingBytes += cell.formula.size() + cell.richText.size() + cell.arrayRange.size();
        if (type == "inlineStr" || type == "str")
            pendingBytes += cell.value.isString() ? cell.value.string().size() : 0;
    }

    // A shared formula with text becomes the master for its si; one with empty text takes the
    // master shifted by its offset. Example: master "A1+1" at B2, member at B4 → shifted by 2 rows
    // and 0 columns. An empty member whose si has no master yet keeps an empty formula. For an
    // array formula, the range it fills is recorded. A shared formula without si is kept as plain
    // text.
    void readFormula(pugi::xml_node f, Cell& cell)
    {
        const std::string kind = textAttr(f, "t");
        std::string text = innerText(f);
        if (kind == "shared" && attr(f, "si")) {
            const long long si = intAttr(f, "si", -1);
            if (!text.empty()) {
                shared[si] = {{cell.row, cell.col}, text};
            } else if (const auto it = shared.find(si); it != shared.end()) {
                text = shiftFormula(it->second.text, cell.row - it->second.origin.row,
                                    cell.col - it->second.origin.col);
            }
        } else if (kind == "array") {
            cell.arrayRange = textAttr(f, "ref");
        }
        cell.formula = std::move(text);
    }

    // Continues across calls to readRows, so a numberless row at the start of a piece follows the
    // last row of the piece before.
    int lastRow = 0; // rows without a number follow the one before, across pieces of the sheet

    // A row without r follows the previous row. Any row outside 1..kMaxRows stops the load. Row
    // properties are stored only when they differ from a default RowInfo, so plain rows cost no
    // map entry. A row style is taken only when customFormat is set. The budget is settled after
    // every row.
    void readRows(pugi::xml_node data)
    {
        for (pugi::xml_node r = data.first_child(); r; r = r.next_sibling()) {
            if (localName(r.name()) != "row") continue;
            const long long row = intAttr(r, "r", lastRow + 1);
            if (row < 1 || row > kMaxRows) damaged("has row " + std::to_string(row) + " out of bounds");
            lastRow = static_cast<int>(row);
            RowInfo info;
            if (attr(r, "ht")) info.height = doubleAttr(r, "ht", 0);
            info.customHeight = boolAttr(r, "customHeight", false);
            info.hidden = boolAttr(r, "hidden", false);
            if (boolAttr(r, "customFormat", false)) info.style = static_cast<int>(intAttr(r, "s", -1));
            info.outlineLevel = static_cast<int>(intAttr(r, "outlineLevel", 0));
            info.collapsed = boolAttr(r, "collapsed", false);
            if (info != RowInfo{}) sheet.rows[lastRow] = info;
            int lastCol = 0;
            for (pugi::xml_node c = r.first_child(); c; c = c.next_sibling())
                if (localName(c.name()) == "c") readCell(c, lastRow, lastCol);
            settle();
        }
    }

    // The defaults reproduce the meaning of an absent attribute; for example, formatCells is
    // allowed unless the file sets it to 0. Password and hash fields are kept as text, as read.
    void readProtection(pugi::xml_node n)
    {
        auto& p = sheet.protection;
        p.sheet = boolAttr(n, "sheet", false);
        p.password = textAttr(n, "password");
        p.objects = boolAttr(n, "objects", false);
        p.scenarios = boolAttr(n, "scenarios", false);
        p.formatCells = boolAttr(n, "formatCells", true);
        p.formatColumns = boolAttr(n, "formatColumns", true);
        p.formatRows = boolAttr(n, "formatRows", true);
        p.insertColumns = boolAttr(n, "insertColumns", true);
        p.insertRows = boolAttr(n, "insertRows", true);
        p.insertHyperlinks = boolAttr(n, "insertHyperlinks", true);
        p.deleteColumns = boolAttr(n, "deleteColumns", true);
        p.deleteRows = boolAttr(n, "deleteRows", true);
        p.selectLockedCells = boolAttr(n, "selectLockedCells", false);
        p.selectUnlockedCells = boolAttr(n, "selectUnlockedCells", false);
        p.sort = boolAttr(n, "sort", true);
        p.autoFilter = boolAttr(n, "autoFilter", true);
        p.pivotTables = boolAttr(n, "pivotTables", true);
        p.algorithmName = textAttr(n, "algorithmName");
        p.hashValue = textAttr(n, "hashValue");
        p.saltValue = textAttr(n, "saltValue");
        p.spinCount = intAttr(n, "spinCount", 0);
    }

    // Each merged range must parse. Overlaps between ranges are not checked here.
    void readMerges(pugi::xml_node n)
    {
        for (pugi::xml_node m = n.first_child(); m; m = m.next_sibling()) {
            if (localName(m.name()) != "mergeCell") continue;
            const auto range = parseRange(textAttr(m, "ref"));
            if (!range) damaged("has a merged area with the bad address \"" + textAttr(m, "ref") + "\"");
            sheet.merges.push_back(*range);
        }
    }

    // "default" orientation and "downThenOver" page order are stored as empty text, so empty
    // stands for the default. A first page number is kept only when useFirstPageNumber is set.
    void readPageSetup(pugi::xml_node n)
    {
        auto& p = sheet.pageSetup;
        p.orientation = textAttr(n, "orientation");
        if (p.orientation == "default") p.orientation.clear();
        p.paperSize = static_cast<int>(intAttr(n, "paperSize", 0));
        p.scale = static_cast<int>(intAttr(n, "scale", 100));
        p.fitToWidth = static_cast<int>(intAttr(n, "fitToWidth", 1));
        p.fitToHeight = static_cast<int>(intAttr(n, "fitToHeight", 1));
        if (boolAttr(n, "useFirstPageNumber", false))
            p.firstPageNumber = static_cast<int>(intAttr(n, "firstPageNumber", 1));
        p.pageOrder = textAttr(n, "pageOrder");
        if (p.pageOrder == "downThenOver") p.pageOrder.clear();
        p.blackAndWhite = boolAttr(n, "blackAndWhite", false);
        p.draft = boolAttr(n, "draft", false);
    }

    void readMargins(pugi::xml_node n)
    {
        // Rounded to a millionth of a point so that points -> inches -> points gives back the same number.
        auto points = [&](std::string_view name, double fallback) {
            // Example: 0.7 inches → 50.4 points, with the product rounded to six decimals.
            return std::round(doubleAttr(n, name, fallback) * kPointsPerInch * 1e6) / 1e6;
        };
        auto& m = sheet.margins;
        m.left = points("left", 0.7);
        m.right = points("right", 0.7);
        m.top = points("top", 0.75);
        m.bottom = points("bottom", 0.75);
        m.header = points("header", 0.3);
        m.footer = points("footer", 0.3);
    }

    // A header or footer element that is absent reads as empty text.
    void readHeaderFooter(pugi::xml_node n)
    {
        auto& h = sheet.headerFooter;
        h.differentOddEven = boolAttr(n, "differentOddEven", false);
        h.differentFirst = boolAttr(n, "differentFirst", false);
        h.scaleWithDoc = boolAttr(n, "scaleWithDoc", true);
        h.alignWithMargins = boolAttr(n, "alignWithMargins", true);
        auto text = [&](std::string_view name) {
            const auto c = child(n, name);
            return c ? innerText(c) : std::string();
        };
        h.oddHeader = text("oddHeader");
        h.oddFooter = text("oddFooter");
        h.evenHeader = text("evenHeader");
        h.evenFooter = text("evenFooter");
        h.firstHeader = text("firstHeader");
        h.firstFooter = text("firstFooter");
    }

    // Only manual breaks (man="1") are kept, as their ids in file order.
    static std::vector<int> readBreaks(pugi::xml_node n)
    {
        std::vector<int> out;
        for (pugi::xml_node b = n.first_child(); b; b = b.next_sibling())
            if (localName(b.name()) == "brk" && boolAttr(b, "man", false))
                out.push_back(static_cast<int>(intAttr(b, "id", 0)));
        return out;
    }

    // Handles the worksheet's direct children in file order. Elements not handled here are kept as
    // their name and raw XML in carriedElements, in order. sheetData reaches this point only when
    // readSheet did not cut it out, that is, when it is self-closing or its end tag was not found.
    void read(pugi::xml_node root)
    {
        for (pugi::xml_node n = root.first_child(); n; n = n.next_sibling()) {
            if (n.type() != pugi::node_element) continue;
            const auto name = localName(n.name());
            if (name == "sheetPr")
                readSheetPr(n);
            else if (name == "dimension")
                continue; // recomputed on save
            else if (name == "sheetViews")
                readViews(n);
            else if (name == "sheetFormatPr")
                readFormat(n);
            else if (name == "cols")
                readColumns(n);
            else if (name == "sheetData")
                readRows(n);
            else if (name == "sheetProtection")
                readProtection(n);
            else if (name == "mergeCells")
                readMerges(n);
            else if (name == "printOptions") {
                auto& o = sheet.printOptions;
                o.gridLines = boolAttr(n, "gridLines", false);
                o.headings = boolAttr(n, "headings", false);
                o.horizontalCentered = boolAttr(n, "horizontalCentered", false);
                o.verticalCentered = boolAttr(n, "verticalCentered", false);
            } else if (name == "pageMargins")
                readMargins(n);
            else if (name == "pageSetup")
                readPageSetup(n);
            else if (name == "headerFooter")
                readHeaderFooter(n);
            else if (name == "rowBreaks")
                sheet.rowBreaks = readBreaks(n);
            else if (name == "colBreaks")
                sheet.columnBreaks = readBreaks(n);
            else
                sheet.carriedElements.push_back({std::string(name), outerXml(n)});
        }
    }
};

} // namespace

// The counts are cumulative across all calls on this budget. The counter is raised before the
// check, so a refused call leaves it holding the rejected amount.
void LoadBudget::spend(std::size_t newCells, std::uint64_t newTextBytes)
{
    if ((cells += newCells) > limits.maxCells)
        fail("The file is refused: it holds more than " + std::to_string(limits.maxCells) + " cells.");
    if ((textBytes += newTextBytes) > limits.maxCellTextBytes)
        fail("The file is refused: its cells hold more than " + std::to_string(limits.maxCellTextBytes) +
             " bytes of formulas and text of their own.");
}

// The same running check as spend, applied to the count of XML elements across sheets.
void LoadBudget::spendElements(std::size_t newElements)
{
    if ((elements += newElements) > limits.maxSheetElements)
        fail("The file is refused: its sheets hold more than " + std::to_string(limits.maxSheetElements) +
             " XML elements.");
}

namespace {

// ASCII letters, digits, '_', '-', '.' and every byte from 0x80 up, so a multibyte UTF-8 name is
// walked over whole. The colon is left out so a prefix can be told apart from the local name.
bool nameChar(char c)
{
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_' ||
           c == '-' || c == '.' || static_cast<unsigned char>(c) >= 0x80;
}

// False at the end of the text as well, so a name running into the very end is never taken as a
// complete tag name.
bool endsName(std::string_view xml, std::size_t at)
{
    return at < xml.size() && !nameChar(xml[at]) && xml[at] != ':';
}

// Where the start tag of the first element named `local` (under any prefix) begins, and its
// qualified name; npos when there is none.
std::size_t findStartTag(std::string_view xml, std::string_view local, std::size_t from, std::string& qname)
{
    // Each occurrence of the name is tested in turn. The next character must end the name, an
    // optional prefix is walked back over, and '<' must come right before. Example:
    // "<x:sheetData>" gives qname "x:sheetData" and the index of '<'. "</sheetData" fails the '<'
    // test, and "sheetDataX" fails the end test.
    for (auto p = xml.find(local, from); p != std::string_view::npos; p = xml.find(local, p + 1)) {
        if (!endsName(xml, p + local.size())) continue;
        std::size_t q = p;
        if (q > 0 && xml[q - 1] == ':') {
            --q;
            while (q > 0 && nameChar(xml[q - 1]))
                --q;
        }
        if (q == 0 || xml[q - 1] != '<') continue;
        qname = std::string(xml.substr(q, p + local.size() - q));
        return q - 1;
    }
    return std::string_view::npos;
}

// The rows of a worksheet are parsed a piece at a time, so that the tree of a large sheet is never
// held whole: pieces of about this many bytes, cut where a row begins. The tree takes some ten
// times the text, for each sheet read at the same time.
constexpr std::size_t kRowsPiece = 128 << 10;

} // namespace

// The worksheet without its rows is parsed first. Then the rows are parsed in pieces cut at row
// start tags, and each piece can be handed to the caller's callback. Finally the cells are put in
// address order and duplicate addresses are dropped.
void readSheet(std::string_view xml, const std::string& partName,
               const std::vector<StringItem>& sharedStrings, bool date1904, Sheet& sheet, LoadBudget& budget,
               const RowsPiece& offered)
{
    SheetReader reader{sheet, sharedStrings, date1904, budget, {}};
    // The sheet without its rows, then the rows: "<sheetData …>" up to its end tag is cut out.
    std::string qname;
    std::size_t open = findStartTag(xml, "sheetData", 0, qname);
    // body is the '>' ending the start tag. A '/' before it marks a self-closing sheetData, which
    // has no end tag to search for.
    std::size_t body = open == std::string_view::npos ? open : xml.find('>', open);
    std::size_t close = body == std::string_view::npos || xml[body - 1] == '/'
                            ? std::string_view::npos
                            : xml.find("</" + qname + ">", body);
    // Without an end tag nothing is cut, and the whole part, rows included, is parsed as one tree.
    if (close == std::string_view::npos) open = body = std::string_view::npos; // no rows: read it whole
    {
        // The text before the start tag is joined to the text after the end tag. The end tag takes
        // qname.size() + 3 bytes for "</", the name and ">", so "</sheetData>" skips 12.
        const std::string skeleton =
            open == std::string_view::npos
                ? std::string(xml)
                : std::string(xml.substr(0, open)) + std::string(xml.substr(close + qname.size() + 3));
        // Scoped so that the skeleton's tree is released before any row piece is parsed.
        const auto doc = parseXml(skeleton, partName);
        const auto root = doc.document_element();
        if (localName(root.name()) != "worksheet")
            fail("The file is damaged: sheet \"" + sheet.name + "\" is not a worksheet.");
        reader.read(root);
    }
    RowsPiece piece = offered;
    if (open != std::string_view::npos) {
        // Example: qname "x:sheetData" gives prefix "x:" and row tag "x:row", matching the file's
        // own prefix.
        const std::string prefix = qname.substr(0, qname.size() - std::string_view("sheetData").size());
        const std::string rowTag = prefix + "row";
        for (std::size_t from = body + 1; from < close;) {
            std::string unused;
            // When more than kRowsPiece bytes remain, the piece ends at the first row start tag
            // found kRowsPiece bytes or more past from; otherwise it runs to the end tag. Example:
            // from=1000 and close=500000 search from 1000+131072=132072.
            std::size_t to =
                from + kRowsPiece < close ? findStartTag(xml, rowTag, from + kRowsPiece, unused) : close;
            if (to == std::string_view::npos || to > close) to = close;
            // Each piece is wrapped in sheetData tags, so it parses as one element whose row
            // children readRows walks.
            const auto doc = parseXml(
                "<" + qname + ">" + std::string(xml.substr(from, to - from)) + "</" + qname + ">", partName);
            reader.readRows(doc.document_element());
            reader.settle();
            from = to;
            // While the callback accepts pieces, the row properties up to the last row read move
            // out of sheet.rows and go with the piece. The first refusal puts those properties
            // back and drops the callback, so every later piece stays in the sheet.
            if (!piece) continue;
            std::map<int, RowInfo> rows; // the piece's rows are complete: their properties go with it
            while (!sheet.rows.empty() && sheet.rows.begin()->first <= reader.lastRow)
                rows.insert(sheet.rows.extract(sheet.rows.begin()));
            if (piece(sheet, rows)) continue;
            sheet.rows.merge(rows);
            piece = {};
        }
    }
    // Cells were appended in file order. The sort is skipped when that order is already right, and
    // it is stable, so cells with one address keep their file order for the step below.
    auto& cells = sheet.cells;
    const auto before = [](const Cell& a, const Cell& b) {
        return CellRef{a.row, a.col} < CellRef{b.row, b.col};
    };
    if (!std::is_sorted(cells.begin(), cells.end(), before)) {
        std::stable_sort(cells.begin(), cells.end(), before);
    }
    // A file naming one address twice: the later cell wins.
    std::vector<Cell> unique;
    // Nothing is rebuilt unless two neighbours share an address. Then only the last cell of each
    // run of equal addresses is kept. Example: A1(x), A1(y), B1 → A1(y), B1.
    for (std::size_t i = 0; i + 1 < cells.size(); ++i)
        if (cells[i].row == cells[i + 1].row && cells[i].col == cells[i + 1].col) {
            unique.reserve(cells.size());
            for (std::size_t k = 0; k < cells.size(); ++k)
                if (k + 1 == cells.size() || cells[k].row != cells[k + 1].row ||
                    cells[k].col != cells[k + 1].col)
                    unique.push_back(std::move(cells[k]));
            cells = std::move(unique);
            break;
        }
}

namespace {

// Marks every text of a string item that has edge blanks as preserving them, so that its runs,
// written back as read, keep those blanks for readers that honour only the mark.
void markEdgeBlanks(pugi::xml_node node)
{
    for (pugi::xml_node n = node.first_child(); n; n = n.next_sibling()) {
        if (n.type() != pugi::node_element) continue;
        if (localName(n.name()) == "t") {
            if (hasEdgeBlanks(innerText(n)) && !n.attribute("xml:space"))
                n.append_attribute("xml:space") = "preserve";
        } else {
            markEdgeBlanks(n);
        }
    }
}

} // namespace

// Plain text and run text are joined in document order, so "<t>a</t><r>…<t>b</t></r>" reads as
// "ab". Rich XML is built only when runs or phonetic elements are present, and markEdgeBlanks
// changes the node tree before it is written out as text.
StringItem stringItem(pugi::xml_node si)
{
    // A plain text and runs may come together, in any order: the text is all of them. Runs are kept
    // as runs, a plain text among them as a run without its own format. Phonetic runs (readings
    // over CJK text) are not part of the text but are kept with it, as the file gave them.
    StringItem item;
    std::string text;
    bool runs = false, phonetic = false;
    for (pugi::xml_node n = si.first_child(); n; n = n.next_sibling()) {
        if (n.type() != pugi::node_element) continue;
        const auto name = localName(n.name());
        if (name == "t") {
            text += innerText(n);
        } else if (name == "r") {
            text += innerText(child(n, "t"));
            runs = true;
        } else if (name == "rPh" || name == "phoneticPr") {
            phonetic = true;
        }
    }
    // Escapes are decoded once, on the joined text, so a sequence is only decoded when it lies
    // within one piece.
    item.text = Variant(decodeEscapes(text));
    if (!runs && !phonetic) return item; // a plain text: nothing more to keep
    markEdgeBlanks(si);
    for (pugi::xml_node n = si.first_child(); n; n = n.next_sibling()) {
        if (n.type() != pugi::node_element) continue;
        // among runs, a plain text becomes a run of its own; with readings only, all stays as given
        if (runs && localName(n.name()) == "t")
            item.rich += "<r>" + outerXml(n) + "</r>";
        else
            item.rich += outerXml(n);
    }
    return item;
}

// Only si children are taken, in file order, so a cell's shared-string index is the item's
// position in the returned vector.
std::vector<StringItem> readSharedStrings(const pugi::xml_document& doc)
{
    std::vector<StringItem> out;
    for (pugi::xml_node si = doc.document_element().first_child(); si; si = si.next_sibling())
        if (localName(si.name()) == "si") out.push_back(stringItem(si));
    return out;
}

} // namespace office::ooxml::detail
