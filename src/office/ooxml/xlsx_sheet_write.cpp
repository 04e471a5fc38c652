// Writing a Sheet as a worksheet part, elements in the order the file format requires.
#include "office/automation/dates.h"
#include "office/ooxml/xlsx_parts.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <iterator>

namespace office::ooxml::detail {
namespace {

constexpr double kPointsPerInch = 72;

// The children of a worksheet in the order the format prescribes; carried elements go to their place.
constexpr std::array<std::string_view, 39> kOrder = {"sheetPr",
                                                     "dimension",
                                                     "sheetViews",
                                                     "sheetFormatPr",
                                                     "cols",
                                                     "sheetData",
                                                     "sheetCalcPr",
                                                     "sheetProtection",
                                                     "protectedRanges",
                                                     "scenarios",
                                                     "autoFilter",
                                                     "sortState",
                                                     "dataConsolidate",
                                                     "customSheetViews",
                                                     "mergeCells",
                                                     "phoneticPr",
                                                     "conditionalFormatting",
                                                     "dataValidations",
                                                     "hyperlinks",
                                                     "printOptions",
                                                     "pageMargins",
                                                     "pageSetup",
                                                     "headerFooter",
                                                     "rowBreaks",
                                                     "colBreaks",
                                                     "customProperties",
                                                     "cellWatches",
                                                     "ignoredErrors",
                                                     "smartTags",
                                                     "drawing",
                                                     "legacyDrawing",
                                                     "legacyDrawingHF",
                                                     "drawingHF",
                                                     "picture",
                                                     "oleObjects",
                                                     "controls",
                                                     "webPublishItems",
                                                     "tableParts",
                                                     "extLst"};

std::size_t rankOf(std::string_view name)
{
    for (std::size_t i = 0; i < kOrder.size(); ++i)
        if (kOrder[i] == name) return i;
    return kOrder.size() - 1; // unknown elements (markup-compatibility wrappers): just before extLst
}

void boolFlag(std::string& out, std::string_view name, bool value, bool fallback)
{
    if (value != fallback) appendAttr(out, name, value ? "1" : "0");
}

struct SheetWriter
{
    const Sheet& sheet;
    const std::vector<Cell>& cells; // the sheet's, or those a CellSource gave
    const SharedStringTable& strings;
    bool date1904;
    std::string out;

    void sheetPr()
    {
        if (!sheet.tabColor && !sheet.pageSetup.fitToPage && sheet.codeName.empty()) return;
        out += "<sheetPr";
        if (!sheet.codeName.empty()) appendAttr(out, "codeName", sheet.codeName);
        out += '>';
        if (sheet.tabColor) writeColor(out, "tabColor", *sheet.tabColor);
        if (sheet.pageSetup.fitToPage) out += "<pageSetUpPr fitToPage=\"1\"/>";
        out += "</sheetPr>";
    }

    void dimension()
    {
        if (cells.empty()) {
            out += "<dimension ref=\"A1\"/>";
            return;
        }
        int minCol = kMaxColumns, maxCol = 1;
        for (const auto& c : cells) {
            minCol = std::min(minCol, c.col);
            maxCol = std::max(maxCol, c.col);
        }
        const CellRange range{{cells.front().row, minCol}, {cells.back().row, maxCol}};
        out += "<dimension ref=\"" + rangeName(range) + "\"/>";
    }

    void views()
    {
        const auto& v = sheet.view;
        out += "<sheetViews><sheetView";
        boolFlag(out, "tabSelected", v.tabSelected, false);
        boolFlag(out, "showGridLines", v.showGridLines, true);
        boolFlag(out, "showZeros", v.showZeros, true);
        if (!v.topLeftCell.empty()) appendAttr(out, "topLeftCell", v.topLeftCell);
        if (v.zoomScale != 100) appendAttr(out, "zoomScale", std::to_string(v.zoomScale));
        out += " workbookViewId=\"0\">";
        std::string pane;
        if (!v.paneXml.empty()) {
            out += v.paneXml;
            const auto doc = parseXml(v.paneXml, "pane");
            const auto p = doc.document_element();
            pane = attr(p, "activePane") ? textAttr(p, "activePane") : "bottomRight";
        }
        out += "<selection";
        if (!pane.empty()) appendAttr(out, "pane", pane);
        appendAttr(out, "activeCell", v.activeCell);
        appendAttr(out, "sqref", v.selection.empty() ? v.activeCell : v.selection);
        out += "/></sheetView></sheetViews>";
    }

    void format()
    {
        out += "<sheetFormatPr";
        if (sheet.defaultColumnWidth)
            appendAttr(out, "defaultColWidth", formatNumber(*sheet.defaultColumnWidth));
        appendAttr(out, "defaultRowHeight", formatNumber(sheet.defaultRowHeight));
        boolFlag(out, "customHeight", sheet.customDefaultRowHeight, false);
        boolFlag(out, "zeroHeight", sheet.rowsHiddenByDefault, false);
        int rowLevel = 0, columnLevel = 0;
        for (const auto& [row, info] : sheet.rows)
            rowLevel = std::max(rowLevel, info.outlineLevel);
        for (const auto& c : sheet.columns)
            columnLevel = std::max(columnLevel, c.outlineLevel);
        if (rowLevel > 0) appendAttr(out, "outlineLevelRow", std::to_string(rowLevel));
        if (columnLevel > 0) appendAttr(out, "outlineLevelCol", std::to_string(columnLevel));
        out += "/>";
    }

    void columns()
    {
        if (sheet.columns.empty()) return;
        out += "<cols>";
        for (const auto& c : sheet.columns) {
            out += "<col min=\"" + std::to_string(c.min) + "\" max=\"" + std::to_string(c.max) + '"';
            if (c.width > 0) appendAttr(out, "width", formatNumber(c.width));
            if (c.style != 0) appendAttr(out, "style", std::to_string(c.style));
            boolFlag(out, "hidden", c.hidden, false);
            boolFlag(out, "customWidth", c.customWidth, false);
            if (c.outlineLevel != 0) appendAttr(out, "outlineLevel", std::to_string(c.outlineLevel));
            boolFlag(out, "collapsed", c.collapsed, false);
            out += "/>";
        }
        out += "</cols>";
    }

    void rowOpen(int row)
    {
        out += "<row r=\"" + std::to_string(row) + '"';
        const auto it = sheet.rows.find(row);
        if (it != sheet.rows.end()) {
            const RowInfo& r = it->second;
            if (r.style >= 0) out += " s=\"" + std::to_string(r.style) + "\" customFormat=\"1\"";
            if (r.height > 0) appendAttr(out, "ht", formatNumber(r.height));
            boolFlag(out, "hidden", r.hidden, false);
            boolFlag(out, "customHeight", r.customHeight, false);
            if (r.outlineLevel != 0) appendAttr(out, "outlineLevel", std::to_string(r.outlineLevel));
            boolFlag(out, "collapsed", r.collapsed, false);
        }
    }

    // Whether a cell's row or column has a format: a cell there that leaves its own out would show
    // the row's or column's in other readers, so it says s="0".
    bool inStyledRowOrColumn(const Cell& c) const
    {
        if (const auto it = sheet.rows.find(c.row); it != sheet.rows.end() && it->second.style >= 0)
            return true;
        const auto after = std::upper_bound(sheet.columns.begin(), sheet.columns.end(), c.col,
                                            [](int col, const ColumnInfo& info) { return col < info.min; });
        return after != sheet.columns.begin() && std::prev(after)->max >= c.col &&
               std::prev(after)->style != 0;
    }

    void cell(const Cell& c)
    {
        out += "<c r=\"";
        out += columnName(c.col);
        out += std::to_string(c.row);
        out += '"';
        if (c.style != 0 || inStyledRowOrColumn(c)) out += " s=\"" + std::to_string(c.style) + '"';
        const Variant& v = c.value;
        const bool formula = !c.formula.empty();
        switch (v.kind()) {
        case Variant::Kind::String:
            out += formula ? " t=\"str\"" : " t=\"s\"";
            break;
        case Variant::Kind::Boolean:
            out += " t=\"b\"";
            break;
        case Variant::Kind::Error:
            out += " t=\"e\"";
            break;
        default:
            break;
        }
        if (!formula && v.isEmpty()) {
            out += "/>";
            return;
        }
        out += '>';
        if (formula) {
            if (!c.arrayRange.empty()) {
                out += "<f t=\"array\"";
                appendAttr(out, "ref", c.arrayRange);
                out += '>';
            } else {
                out += "<f>";
            }
            appendEscaped(out, c.formula);
            out += "</f>";
        }
        switch (v.kind()) {
        case Variant::Kind::String:
            if (formula)
                appendTextElement(out, "v", v.string());
            else
                out += "<v>" + std::to_string(strings.indexOf(v.string(), c.richText)) + "</v>";
            break;
        case Variant::Kind::Boolean:
            out += v.boolean() ? "<v>1</v>" : "<v>0</v>";
            break;
        case Variant::Kind::Error:
            out += "<v>";
            out += errorText(v.error());
            out += "</v>";
            break;
        case Variant::Kind::Integer:
        case Variant::Kind::Double:
            out += "<v>";
            out += formatNumber(v.number());
            out += "</v>";
            break;
        case Variant::Kind::Date:
            // An automation date counts from 1899-12-30; the file counts in its own date system.
            out += "<v>";
            out += formatNumber(excelFromOle(v.number()) - (date1904 ? 1462 : 0));
            out += "</v>";
            break;
        default:
            break;
        }
        out += "</c>";
    }

    void data()
    {
        out += "<sheetData>";
        auto info = sheet.rows.begin();
        auto flushInfoBefore = [&](int row) {
            // rows that carry only a height or a hidden flag
            for (; info != sheet.rows.end() && info->first < row; ++info) {
                rowOpen(info->first);
                out += "/>";
            }
        };
        for (std::size_t i = 0; i < cells.size();) {
            const int row = cells[i].row;
            flushInfoBefore(row);
            if (info != sheet.rows.end() && info->first == row) ++info;
            rowOpen(row);
            out += '>';
            for (; i < cells.size() && cells[i].row == row; ++i)
                cell(cells[i]);
            out += "</row>";
        }
        flushInfoBefore(kMaxRows + 1);
        out += "</sheetData>";
    }

    void protection()
    {
        const auto& p = sheet.protection;
        if (p == SheetProtection{}) return;
        out += "<sheetProtection";
        if (!p.algorithmName.empty()) {
            appendAttr(out, "algorithmName", p.algorithmName);
            appendAttr(out, "hashValue", p.hashValue);
            appendAttr(out, "saltValue", p.saltValue);
            appendAttr(out, "spinCount", std::to_string(p.spinCount));
        }
        if (!p.password.empty()) appendAttr(out, "password", p.password);
        boolFlag(out, "sheet", p.sheet, false);
        boolFlag(out, "objects", p.objects, false);
        boolFlag(out, "scenarios", p.scenarios, false);
        boolFlag(out, "formatCells", p.formatCells, true);
        boolFlag(out, "formatColumns", p.formatColumns, true);
        boolFlag(out, "formatRows", p.formatRows, true);
        boolFlag(out, "insertColumns", p.insertColumns, true);
        boolFlag(out, "insertRows", p.insertRows, true);
        boolFlag(out, "insertHyperlinks", p.insertHyperlinks, true);
        boolFlag(out, "deleteColumns", p.deleteColumns, true);
        boolFlag(out, "deleteRows", p.deleteRows, true);
        boolFlag(out, "selectLockedCells", p.selectLockedCells, false);
        boolFlag(out, "sort", p.sort, true);
        boolFlag(out, "autoFilter", p.autoFilter, true);
        boolFlag(out, "pivotTables", p.pivotTables, true);
        boolFlag(out, "selectUnlockedCells", p.selectUnlockedCells, false);
        out += "/>";
    }

    void merges()
    {
        if (sheet.merges.empty()) return;
        out += "<mergeCells count=\"" + std::to_string(sheet.merges.size()) + "\">";
        for (const auto& m : sheet.merges)
            out += "<mergeCell ref=\"" + rangeName(m) + "\"/>";
        out += "</mergeCells>";
    }

    void printOptions()
    {
        const auto& o = sheet.printOptions;
        if (o == PrintOptions{}) return;
        out += "<printOptions";
        boolFlag(out, "horizontalCentered", o.horizontalCentered, false);
        boolFlag(out, "verticalCentered", o.verticalCentered, false);
        boolFlag(out, "headings", o.headings, false);
        boolFlag(out, "gridLines", o.gridLines, false);
        out += "/>";
    }

    void margins()
    {
        const auto& m = sheet.margins;
        // Rounded so that 21.6 points is written as 0.3 inches, not 0.30000000000000004.
        auto inches = [](double points) {
            return formatNumber(std::round(points / kPointsPerInch * 1e9) / 1e9);
        };
        out += "<pageMargins";
        appendAttr(out, "left", inches(m.left));
        appendAttr(out, "right", inches(m.right));
        appendAttr(out, "top", inches(m.top));
        appendAttr(out, "bottom", inches(m.bottom));
        appendAttr(out, "header", inches(m.header));
        appendAttr(out, "footer", inches(m.footer));
        out += "/>";
    }

    void pageSetup()
    {
        const auto& p = sheet.pageSetup;
        PageSetup plain;
        plain.fitToPage = p.fitToPage; // written in sheetPr
        if (p == plain) return;
        out += "<pageSetup";
        if (p.paperSize != 0) appendAttr(out, "paperSize", std::to_string(p.paperSize));
        if (p.scale != 100) appendAttr(out, "scale", std::to_string(p.scale));
        if (p.firstPageNumber) appendAttr(out, "firstPageNumber", std::to_string(*p.firstPageNumber));
        if (p.fitToWidth != 1) appendAttr(out, "fitToWidth", std::to_string(p.fitToWidth));
        if (p.fitToHeight != 1) appendAttr(out, "fitToHeight", std::to_string(p.fitToHeight));
        if (!p.pageOrder.empty()) appendAttr(out, "pageOrder", p.pageOrder);
        if (!p.orientation.empty()) appendAttr(out, "orientation", p.orientation);
        boolFlag(out, "blackAndWhite", p.blackAndWhite, false);
        boolFlag(out, "draft", p.draft, false);
        if (p.firstPageNumber) out += " useFirstPageNumber=\"1\"";
        out += "/>";
    }

    void headerFooter()
    {
        const auto& h = sheet.headerFooter;
        if (h.isEmpty()) return;
        out += "<headerFooter";
        boolFlag(out, "differentOddEven", h.differentOddEven, false);
        boolFlag(out, "differentFirst", h.differentFirst, false);
        boolFlag(out, "scaleWithDoc", h.scaleWithDoc, true);
        boolFlag(out, "alignWithMargins", h.alignWithMargins, true);
        out += '>';
        auto text = [&](std::string_view name, const std::string& value) {
            if (value.empty()) return;
            out += '<';
            out += name;
            out += '>';
            appendEscaped(out, value);
            out += "</";
            out += name;
            out += '>';
        };
        text("oddHeader", h.oddHeader);
        text("oddFooter", h.oddFooter);
        text("evenHeader", h.evenHeader);
        text("evenFooter", h.evenFooter);
        text("firstHeader", h.firstHeader);
        text("firstFooter", h.firstFooter);
        out += "</headerFooter>";
    }

    void breaks(std::string_view name, const std::vector<int>& ids, int max)
    {
        if (ids.empty()) return;
        const std::string count = std::to_string(ids.size());
        out += '<';
        out += name;
        out += " count=\"" + count + "\" manualBreakCount=\"" + count + "\">";
        for (int id : ids)
            out += "<brk id=\"" + std::to_string(id) + "\" max=\"" + std::to_string(max) + "\" man=\"1\"/>";
        out += "</";
        out += name;
        out += '>';
    }

    void modelled(std::string_view name)
    {
        if (name == "sheetPr")
            sheetPr();
        else if (name == "dimension")
            dimension();
        else if (name == "sheetViews")
            views();
        else if (name == "sheetFormatPr")
            format();
        else if (name == "cols")
            columns();
        else if (name == "sheetData")
            data();
        else if (name == "sheetProtection")
            protection();
        else if (name == "mergeCells")
            merges();
        else if (name == "printOptions")
            printOptions();
        else if (name == "pageMargins")
            margins();
        else if (name == "pageSetup")
            pageSetup();
        else if (name == "headerFooter")
            headerFooter();
        else if (name == "rowBreaks")
            breaks(name, sheet.rowBreaks, kMaxColumns - 1);
        else if (name == "colBreaks")
            breaks(name, sheet.columnBreaks, kMaxRows - 1);
    }

    std::string write()
    {
        out.reserve(64 + cells.size() * 40);
        out += kXmlHeader;
        out += "<worksheet xmlns=\"";
        out += kMainNs;
        out += "\" xmlns:r=\"";
        out += kRelNs;
        out += "\">";
        std::vector<std::vector<const CarriedElement*>> carried(kOrder.size());
        for (const auto& e : sheet.carriedElements)
            carried[rankOf(e.name)].push_back(&e);
        for (std::size_t rank = 0; rank < kOrder.size(); ++rank) {
            modelled(kOrder[rank]);
            if (kOrder[rank] == "extLst") {
                // unknown ones first, then the extension list itself
                for (const auto* e : carried[rank])
                    if (e->name != "extLst") out += e->xml;
                for (const auto* e : carried[rank])
                    if (e->name == "extLst") out += e->xml;
            } else {
                for (const auto* e : carried[rank])
                    out += e->xml;
            }
        }
        out += "</worksheet>";
        return std::move(out);
    }
};

} // namespace

void SharedStringTable::add(const Variant& value, const std::string& rich)
{
    const std::string& text = value.string();
    ++uses_;
    if (!rich.empty()) {
        auto [it, inserted] = rich_.try_emplace(rich, std::string(), -1);
        if (inserted) {
            // Runs left over from before the text was changed must not bring the old text back.
            const auto doc = parseXml("<si>" + rich + "</si>", "sharedStrings");
            StringItem item = stringItem(doc.document_element());
            if (item.text.string() == text) {
                it->second = {item.text.string(), static_cast<int>(items_.size())};
                items_.push_back({&it->second.first, &it->first});
            }
        }
        if (it->second.second >= 0 && it->second.first == text) return;
    }
    if (byAddress_.count(&text)) return;
    const auto [it, inserted] = plain_.try_emplace(text, static_cast<int>(items_.size()));
    if (inserted) items_.push_back({&it->first, nullptr});
    byAddress_.emplace(&text, it->second);
    pinned_.push_back(value);
}

int SharedStringTable::indexOf(const std::string& text, const std::string& rich) const
{
    if (!rich.empty()) {
        const auto it = rich_.find(rich);
        if (it != rich_.end() && it->second.second >= 0 && it->second.first == text) return it->second.second;
    }
    if (const auto it = byAddress_.find(&text); it != byAddress_.end()) return it->second;
    return plain_.at(text);
}

void SharedStringTable::appendItem(std::string& out, std::size_t i) const
{
    const Item& item = items_[i];
    if (item.rich) {
        out += *item.rich;
        return;
    }
    appendTextElement(out, "t", *item.text);
}

std::string writeSharedStrings(const SharedStringTable& table)
{
    std::string out(kXmlHeader);
    out += "<sst xmlns=\"";
    out += kMainNs;
    out += "\" count=\"" + std::to_string(table.uses()) + "\" uniqueCount=\"" + std::to_string(table.size()) +
           "\">";
    for (std::size_t i = 0; i < table.size(); ++i) {
        out += "<si>";
        table.appendItem(out, i);
        out += "</si>";
    }
    out += "</sst>";
    return out;
}

void collectStrings(const std::vector<Cell>& cells, SharedStringTable& strings)
{
    for (const auto& c : cells)
        if (c.formula.empty() && c.value.isString()) strings.add(c.value, c.richText);
}

std::string writeSheet(const Sheet& sheet, const SharedStringTable& strings, bool date1904)
{
    return writeSheet(sheet, sheet.cells, strings, date1904);
}

std::string writeSheet(const Sheet& sheet, const std::vector<Cell>& cells, const SharedStringTable& strings,
                       bool date1904)
{
    // Rows and columns must appear in order, once each, or the other office repairs the file.
    const auto strictlyBefore = [](const Cell& a, const Cell& b) {
        return CellRef{a.row, a.col} < CellRef{b.row, b.col};
    };
    const auto columnBefore = [](const ColumnInfo& a, const ColumnInfo& b) { return a.min < b.min; };
    const bool cellsInOrder =
        std::adjacent_find(cells.begin(), cells.end(), [&](const Cell& a, const Cell& b) {
            return !strictlyBefore(a, b);
        }) == cells.end();
    if (cellsInOrder && std::is_sorted(sheet.columns.begin(), sheet.columns.end(), columnBefore))
        return SheetWriter{sheet, cells, strings, date1904, {}}.write();
    Sheet ordered = sheet;
    ordered.cells = cells;
    std::stable_sort(ordered.cells.begin(), ordered.cells.end(), strictlyBefore);
    // of two cells at one address the later one wins
    std::vector<Cell> unique;
    for (auto& c : ordered.cells) {
        if (!unique.empty() && unique.back().row == c.row && unique.back().col == c.col)
            unique.back() = std::move(c);
        else
            unique.push_back(std::move(c));
    }
    ordered.cells = std::move(unique);
    std::stable_sort(ordered.columns.begin(), ordered.columns.end(), columnBefore);
    return SheetWriter{ordered, ordered.cells, strings, date1904, {}}.write();
}

} // namespace office::ooxml::detail
