// The file model as an engine workbook.
#include "office/files/carried.h"
#include "office/files/header_footer.h"
#include "office/files/style_map.h"
#include "office/files/workbook_file.h"

#include "office/automation/error.h"
#include "office/automation/numfmt.h"
#include "office/formula/formula.h"
#include "office/ooxml/failure.h"
#include "office/ooxml/xlsx.h"

#include <algorithm>
#include <atomic>
#include <cstdlib>
#include <map>
#include <set>
#include <tuple>

namespace office::files {
namespace {

using namespace office::calc;

std::optional<std::uint16_t> hashOf(const std::string& hex)
{
    if (hex.empty()) return std::nullopt;
    char* end = nullptr;
    const unsigned long v = std::strtoul(hex.c_str(), &end, 16);
    if (*end != '\0' || v > 0xFFFF) return std::nullopt;
    return static_cast<std::uint16_t>(v);
}

bool onGrid(int row, int col)
{
    return row >= 1 && row <= kMaxRows && col >= 1 && col <= kMaxCols;
}

// An area of the file cut to the engine's grid; none when it lies wholly beyond it. Whole rows
// and columns of the larger file grid become the engine's whole rows and columns.
std::optional<Range> gridRange(const ooxml::CellRange& r)
{
    if (r.first.row > kMaxRows || r.first.col > kMaxCols) return std::nullopt;
    return Range{r.first.row, r.first.col, std::min(r.last.row, kMaxRows), std::min(r.last.col, kMaxCols)};
}

std::optional<Range> gridRange(std::string_view a1)
{
    const auto r = ooxml::parseRange(a1);
    return r ? gridRange(*r) : std::nullopt;
}

StyleId styleOf(const std::vector<StyleId>& ids, int index)
{
    return index >= 0 && index < static_cast<int>(ids.size()) ? ids[static_cast<std::size_t>(index)]
                                                              : kDefaultStyle;
}

// Fills an engine workbook from the file model: begin() with everything but the sheets' content,
// then each sheet (several at once, each on its own engine sheet), then finish().
class Reader final : public ooxml::SheetConsumer
{
  public:
    // `formulas` false: formula cells keep only the values saved with them.
    Reader(Workbook& wb, const std::string& folder, bool takeCells,
           const ooxml::LoadLimits& limits = {}, bool formulas = true)
        : wb_(wb), folder_(folder), takeCells_(takeCells), limits_(limits), formulas_(formulas)
    {
    }

    void begin(const ooxml::Workbook& file) override
    {
        date1904_ = file.date1904;
        // cells without a format of their own show the file's first one (its Normal font), not ours
        styles_ = readStyles(file.styles, wb_.styles(), true, themeOf(file));
        if (date1904_)
            for (StyleId id : styles_)
                if (const auto kind = numfmt::dateKind(wb_.styles().get(id).numberFormat);
                    kind == numfmt::DateKind::Calendar || kind == numfmt::DateKind::TimeOfDay)
                    dateStyles_[id] = kind;
        for (const auto& link : file.externalLinks) {
            books_.push_back(bookName(link.target));
            wb_.links().add({books_.back(), link.target, savedValues(link)});
        }
        // Nothing a file's formulas name is read before the user agrees to update its links.
        wb_.links().hold();
        // a workbook shows at least one sheet: a file that hides them all shows its first
        const bool anyVisible =
            std::any_of(file.sheets.begin(), file.sheets.end(),
                        [](const ooxml::Sheet& s) { return s.state == ooxml::Sheet::State::Visible; });
        for (std::size_t i = 0; i < file.sheets.size(); ++i) {
            const auto& s = file.sheets[i];
            const Visibility v = !anyVisible && i == 0                        ? Visibility::Visible
                                 : s.state == ooxml::Sheet::State::Hidden     ? Visibility::Hidden
                                 : s.state == ooxml::Sheet::State::VeryHidden ? Visibility::VeryHidden
                                                                              : Visibility::Visible;
            sheets_.push_back(&wb_.appendSheetAsLoaded(s.name, v));
        }
        progress_.resize(sheets_.size());
    }

    // A piece of rows that comes after everything taken before goes into the engine at once.
    bool rowsRead(std::size_t index, ooxml::Sheet& s, std::map<int, ooxml::RowInfo>& rows) override
    {
        if (!takeCells_) return false;
        Progress& p = progress_[index];
        if (!inOrder(s.cells) || (!s.cells.empty() && s.cells.front().row <= p.lastRow) ||
            (!rows.empty() && rows.begin()->first <= p.lastRow))
            return false;
        if (!s.cells.empty()) p.lastRow = s.cells.back().row;
        if (!rows.empty()) p.lastRow = std::max(p.lastRow, rows.rbegin()->first);
        sheets_[index]->cells().putBlankStretch(engineRows(index, s, s.cells, rows));
        s.cells.clear();
        rows.clear();
        return true;
    }

    void sheetRead(std::size_t index, ooxml::Sheet& s) override
    {
        readSheet(index, s);
        if (takeCells_) std::vector<ooxml::Cell>().swap(s.cells);
    }

    void finish(const ooxml::Workbook& file)
    {
        const int active = file.activeSheet;
        if (active >= 0 && active < wb_.sheetCount() && wb_.sheetAt(active).visible())
            wb_.setActiveAsLoaded(wb_.sheetAt(active).id());
        auto carried = std::make_shared<CarriedBook>();
        readNames(file, *carried);
        wb_.protection().restore(file.protection.structure, hashOf(file.protection.password));
        carried->parts = file.carriedParts;
        carried->links = file.carriedLinks;
        carried->dxfsXml = file.styles.dxfsXml;
        carried->tableStylesXml = file.styles.tableStylesXml;
        carried->colorsXml = file.styles.colorsXml;
        carried->palette = readPalette(file.styles.colorsXml);
        carried->fullCalcOnLoad = file.fullCalcOnLoad;
        carried->codeName = file.codeName;
        wb_.setCarried(std::move(carried));
        // The producer's results stand until something they read changes, unless the file asks to
        // be calculated when opened: generated workbooks save 0 for every formula and ask so. A
        // formula calling a function we lack keeps its saved result either way.
        wb_.setResultsFromFile(!file.fullCalcOnLoad);
    }

    // Fills engine sheet `index` from the file's sheet (what rowsRead did not take); safe on several
    // sheets at once.
    void readSheet(std::size_t index, const ooxml::Sheet& s)
    {
        Sheet& sheet = *sheets_[index];
        Progress& progress = progress_[index];
        sheet.setDefaultRowHeight(s.defaultRowHeight);
        if (s.defaultColumnWidth) sheet.setDefaultColumnWidth(*s.defaultColumnWidth);
        for (const auto& c : s.columns)
            for (int col = c.min; col <= std::min(c.max, kMaxCols); ++col) {
                ColProps p;
                if (c.customWidth || (c.width > 0 && c.width != sheet.defaultColumnWidth()))
                    p.width = c.width;
                p.hidden = c.hidden;
                if (c.style != 0) p.style = styleOf(styles_, c.style);
                if (!p.isDefault()) sheet.setColProps(col, p);
            }
        const bool after = (s.cells.empty() || s.cells.front().row > progress.lastRow) &&
                           (s.rows.empty() || s.rows.begin()->first > progress.lastRow);
        if (progress.lastRow == 0 || after) {
            if (inOrder(s.cells)) {
                sheet.cells().putBlankStretch(engineRows(index, s, s.cells, s.rows));
            } else {
                for (const auto& [row, info] : s.rows)
                    if (row <= kMaxRows) sheet.setRowProps(row, rowProps(s, info));
                for (const auto& c : s.cells) {
                    if (!onGrid(c.row, c.col)) {
                        refuseBeyondGrid(s, c);
                        continue;
                    }
                    Cell cell = engineCell(index, c);
                    if (cell.value.isEmpty() && !cell.formula && cell.style == kDefaultStyle &&
                        sheet.styleAt({c.row, c.col}) == kDefaultStyle)
                        continue;
                    sheet.cells().put({c.row, c.col}, std::move(cell));
                }
            }
        } else {
            mergeRows(index, s);
        }
        placeArrays(index);
        auto& carried = progress.carried;
        for (const auto& m : s.merges)
            if (auto r = gridRange(m); r && !r->isCell()) sheet.merges().push_back(*r);
        for (int b : s.rowBreaks)
            if (b + 1 <= kMaxRows) sheet.addRowBreak(b + 1);
        readView(s, sheet);
        readProtection(s.protection, sheet);
        readPage(s, sheet.pageSetup());
        carried->tabColor = s.tabColor;
        carried->paneXml = s.view.paneXml;
        carried->codeName = s.codeName;
        carried->elements = s.carriedElements;
        carried->relationships = s.carriedRelationships;
        carried->parts = s.carriedParts;
        sheet.setCarried(std::move(carried));
    }

  private:
    // What the reading of a sheet has put into the engine so far.
    struct Progress
    {
        int lastRow = 0; // of the pieces taken
        std::shared_ptr<CarriedSheet> carried = std::make_shared<CarriedSheet>();
        std::vector<FormulaPtr> lastInColumn; // the formula read last in each column
        // Array formulas whose ranges the rest of the sheet fills: text, top left, bottom right.
        std::vector<std::tuple<std::string, CellPos, CellPos>> arrays;
    };

    // A column filled with one formula holds it once, as filling it by typing does: its cells share
    // the formula read above them when it is the same (its references as far from each cell).
    static void shareWithAbove(Progress& p, int col, FormulaPtr& formula)
    {
        if (p.lastInColumn.empty()) p.lastInColumn.resize(std::size_t(kMaxCols) + 1);
        FormulaPtr& above = p.lastInColumn[std::size_t(col)];
        if (above && *above == *formula)
            formula = above;
        else
            above = formula;
    }

    // The format each column gives its cells (by column number), as the engine will hold it.
    std::vector<StyleId> columnStyles(const ooxml::Sheet& s) const
    {
        std::vector<StyleId> out(std::size_t(kMaxCols) + 1, kDefaultStyle);
        for (const auto& c : s.columns)
            if (c.style != 0)
                for (int col = std::max(c.min, 1); col <= std::min(c.max, kMaxCols); ++col)
                    out[std::size_t(col)] = styleOf(styles_, c.style);
        return out;
    }

    static bool inOrder(const std::vector<ooxml::Cell>& cells)
    {
        return std::adjacent_find(cells.begin(), cells.end(), [](const auto& a, const auto& b) {
                   return !(ooxml::CellRef{a.row, a.col} < ooxml::CellRef{b.row, b.col});
               }) == cells.end();
    }

    RowProps rowProps(const ooxml::Sheet& s, const ooxml::RowInfo& info) const
    {
        RowProps p;
        if (info.customHeight || (info.height > 0 && info.height != s.defaultRowHeight))
            p.height = info.height;
        p.hidden = info.hidden;
        if (info.style >= 0) p.style = styleOf(styles_, info.style);
        return p;
    }

    Cell engineCell(std::size_t index, const ooxml::Cell& c)
    {
        CarriedSheet& carried = *progress_[index].carried;
        Cell cell;
        cell.style = styleOf(styles_, c.style);
        cell.value = c.value;
        if (date1904_ && cell.value.isNumber()) cell.value = Variant(from1904(cell.style, cell.value.number()));
        if (!c.formula.empty() && formulas_) {
            cell.formula = parse(c.formula, {c.row, c.col});
            if (cell.formula && !c.arrayRange.empty())
                cell.formula = arrayFormula(index, c, std::move(cell.formula));
            else if (cell.formula)
                shareWithAbove(progress_[index], c.col, cell.formula);
            if (!cell.formula) { // keeps the file's result; saved back as read while it does
                if (cell.value.isEmpty()) cell.value = Variant(CellError::Name);
                carried.unreadFormulas.emplace(std::pair{c.row, c.col},
                                               CarriedSheet::UnreadFormula{c.formula, cell.value});
            }
        }
        if (!c.richText.empty()) carried.richText.emplace(std::pair{c.row, c.col}, c.richText);
        return cell;
    }

    // The top left cell of an array formula entered over a range (a range the file does not
    // give, or that starts elsewhere, makes it an array formula of its own cell). The other cells
    // of the range get their copies once the whole sheet is read.
    FormulaPtr arrayFormula(std::size_t index, const ooxml::Cell& c, FormulaPtr formula)
    {
        auto range = gridRange(c.arrayRange);
        if (!range || range->row1 != c.row || range->col1 != c.col) range = Range::cell(c.row, c.col);
        if (!range->isCell())
            progress_[index].arrays.emplace_back(c.formula, CellPos{range->row1, range->col1},
                                                 CellPos{range->row2, range->col2});
        return placedInArray(*formula, *range, c.row, c.col);
    }

    static FormulaPtr placedInArray(formula::Formula f, const Range& range, int row, int col)
    {
        f.setArrayPlace(formula::Formula::ArrayPlace{range.row2 - range.row1 + 1, range.col2 - range.col1 + 1,
                                                     row - range.row1, col - range.col1});
        return std::make_shared<const formula::Formula>(std::move(f));
    }

    // Every cell of an array formula's range holds the formula, read as seen from that cell, and
    // keeps the result and format the file gave it.
    void placeArrays(std::size_t index)
    {
        CellStore& store = sheets_[index]->cells();
        for (const auto& [text, first, last] : progress_[index].arrays) {
            const Range range{first.row, first.col, last.row, last.col};
            for (int row = first.row; row <= last.row; ++row)
                for (int col = first.col; col <= last.col; ++col) {
                    if (row == first.row && col == first.col) continue;
                    const FormulaPtr f = parse(text, {row, col});
                    if (!f) continue;
                    const Cell* had = store.find({row, col});
                    Cell cell = had ? *had : Cell{};
                    cell.formula = placedInArray(*f, range, row, col);
                    store.put({row, col}, std::move(cell));
                }
        }
        progress_[index].arrays.clear();
    }

    // A value or formula beyond the engine's grid would be lost on saving: the workbook is refused
    // (when opened; the saved values other workbooks' links read keep what lies on the grid). A
    // format alone there is left out.
    void refuseBeyondGrid(const ooxml::Sheet& s, const ooxml::Cell& c) const
    {
        if (!formulas_ || (c.value.isEmpty() && c.formula.empty())) return;
        ooxml::fail("The file is refused: sheet \"" + s.name + "\" has " +
                    (c.formula.empty() ? "a value" : "a formula") + " in cell " + ooxml::cellName({c.row, c.col}) +
                    ", beyond the office's grid of 65,536 rows and 256 columns (A to IV).");
    }

    // The colours of the theme the workbook links to, none without one.
    static std::vector<std::string> themeOf(const ooxml::Workbook& file)
    {
        for (const auto& link : file.carriedLinks)
            if (link.fromWorkbook && link.type.ends_with("/theme"))
                for (const auto& part : file.carriedParts)
                    if (part.name == link.partName) return themeColours(part.data);
        return {};
    }

    // The engine counts dates from 1900: a 1904-based file's dates move by the 1,462 days between
    // the two systems, so that they show the same day. Durations do not: an elapsed time ([h]:mm)
    // or a time of day alone is the same number in both.
    double from1904(StyleId style, double value) const
    {
        const auto it = dateStyles_.find(style);
        if (it == dateStyles_.end()) return value;
        if (it->second == numfmt::DateKind::TimeOfDay && value < 1) return value;
        return value + 1462;
    }

    // A file whose rows go back to rows taken before: what the engine holds and what followed are
    // put again in order, the later of two cells at one address (and of two row formats) winning.
    void mergeRows(std::size_t index, const ooxml::Sheet& s)
    {
        CellStore& store = sheets_[index]->cells();
        std::vector<CellStore::Row> before(store.rows().begin(), store.rows().end());
        store.clearRows(1, kMaxRows);
        std::vector<CellStore::Row> later = engineRows(index, s, s.cells, s.rows);
        std::vector<CellStore::Row> merged;
        merged.reserve(before.size() + later.size());
        auto b = before.begin();
        for (auto& row : later) {
            for (; b != before.end() && b->index < row.index; ++b)
                merged.push_back(std::move(*b));
            if (b != before.end() && b->index == row.index) {
                if (row.props.isDefault() && !s.rows.count(row.index)) row.props = b->props;
                std::vector<CellStore::Entry> cells;
                auto x = b->cells.begin();
                for (auto& e : row.cells) {
                    for (; x != b->cells.end() && x->col < e.col; ++x)
                        cells.push_back(std::move(*x));
                    if (x != b->cells.end() && x->col == e.col) ++x;
                    cells.push_back(std::move(e));
                }
                for (; x != b->cells.end(); ++x)
                    cells.push_back(std::move(*x));
                row.cells = std::move(cells);
                ++b;
            }
            merged.push_back(std::move(row));
        }
        for (; b != before.end(); ++b)
            merged.push_back(std::move(*b));
        store.putBlankStretch(std::move(merged));
    }

    // The rows of `cells` and `rows` (both in order) as the engine stores them, each row's cells
    // allocated once at their number (a row grown a cell at a time takes half as much again and
    // leaves holes in memory).
    std::vector<CellStore::Row> engineRows(std::size_t index, const ooxml::Sheet& s,
                                           const std::vector<ooxml::Cell>& cells,
                                           const std::map<int, ooxml::RowInfo>& rows)
    {
        std::vector<CellStore::Row> out;
        const auto columns = columnStyles(s);
        auto props = rows.begin();
        const auto propsOnlyBefore = [&](int row) {
            for (; props != rows.end() && props->first < row && props->first <= kMaxRows; ++props) {
                CellStore::Row r;
                r.index = props->first;
                r.props = rowProps(s, props->second);
                if (!r.props.isDefault()) out.push_back(std::move(r));
            }
        };
        for (std::size_t i = 0; i < cells.size();) {
            const int row = cells[i].row;
            std::size_t end = i;
            while (end < cells.size() && cells[end].row == row)
                ++end;
            if (row > kMaxRows) {
                for (; i < cells.size(); ++i)
                    refuseBeyondGrid(s, cells[i]);
                break;
            }
            propsOnlyBefore(row);
            CellStore::Row r;
            r.index = row;
            if (props != rows.end() && props->first == row) r.props = rowProps(s, (props++)->second);
            r.cells.reserve(end - i);
            for (; i < end; ++i) {
                const ooxml::Cell& c = cells[i];
                if (c.col > kMaxCols) {
                    refuseBeyondGrid(s, c);
                    continue;
                }
                Cell cell = engineCell(index, c);
                // a blank cell without a format is kept where its row or column has one
                if (cell.value.isEmpty() && !cell.formula && cell.style == kDefaultStyle &&
                    r.props.style.value_or(columns[std::size_t(c.col)]) == kDefaultStyle)
                    continue;
                r.cells.push_back({std::move(cell), static_cast<std::uint16_t>(c.col)});
            }
            out.push_back(std::move(r));
        }
        propsOnlyBefore(kMaxRows + 1);
        return out;
    }

    // The values the file saved for a link, as a workbook of values that formulas can read. A sheet
    // whose last refresh failed is left out, so what reads it gives #REF! as in the program that
    // saved it, rather than the blanks of its empty cache.
    static std::shared_ptr<const Workbook> savedValues(const ooxml::ExternalLink& link)
    {
        auto book = std::make_shared<Workbook>();
        for (const auto& cache : link.sheets) {
            if (cache.refreshError || book->findSheet(cache.name)) continue;
            Sheet& sheet = book->appendSheetAsLoaded(cache.name);
            for (const auto& c : cache.cells)
                if (onGrid(c.row, c.col) && !c.value.isEmpty())
                    sheet.cells().put({c.row, c.col}, Cell{c.value, nullptr});
        }
        return book;
    }

    // How formulas name a linked workbook: its path, made absolute against the file's folder.
    std::string bookName(std::string target) const
    {
        if (target.rfind("file://", 0) == 0) target.erase(0, 7);
        for (char& c : target)
            if (c == '\\') c = '/';
        if (!target.empty() && target.front() != '/' && !folder_.empty()) target = folder_ + "/" + target;
        return target;
    }

    // Parses formula text of the file at `at`; link numbers ("[1]") become the linked paths.
    FormulaPtr parse(const std::string& text, CellPos at) const
    {
        // The limits of text the engine wrote, not of typing: what it accepted once reads back
        // after any edit made it longer.
        auto result = formula::parseA1(text, {at.row, at.col}, formula::kStoredLimits);
        if (!result) return nullptr;
        formula::Formula f = std::move(result).formula();
        if ((formulaParts_ += f.nodes().size()) > limits_.maxFormulaParts)
            ooxml::fail("The file is refused: its formulas hold more than " +
                        std::to_string(limits_.maxFormulaParts) +
                        " parts (operands and operators, a shared formula's at every cell it covers).");
        for (std::size_t i = 0; i < f.sheetNames().size(); ++i) {
            auto& name = f.mutableSheet(static_cast<std::int32_t>(i));
            if (name.book.empty()) continue;
            char* end = nullptr;
            const long n = std::strtol(name.book.c_str(), &end, 10);
            if (*end == '\0' && n >= 1 && n <= static_cast<long>(books_.size()))
                name.book = books_[static_cast<std::size_t>(n - 1)];
        }
        return std::make_shared<const formula::Formula>(std::move(f));
    }

    static void readView(const ooxml::Sheet& s, Sheet& sheet)
    {
        auto& v = sheet.view();
        v.displayGridlines = s.view.showGridLines;
        v.displayZeros = s.view.showZeros;
        v.zoom = s.view.zoomScale;
        if (auto tl = ooxml::parseCellRef(s.view.topLeftCell); tl && onGrid(tl->row, tl->col))
            v.topLeft = {tl->row, tl->col};
        if (auto ac = ooxml::parseCellRef(s.view.activeCell); ac && onGrid(ac->row, ac->col))
            v.activeCell = {ac->row, ac->col};
        std::vector<Range> selection;
        std::string_view rest = s.view.selection;
        while (!rest.empty()) {
            const auto space = rest.find(' ');
            if (auto r = gridRange(rest.substr(0, space))) selection.push_back(*r);
            if (space == std::string_view::npos) break;
            rest.remove_prefix(space + 1);
        }
        if (selection.empty()) selection.push_back(Range::cell(v.activeCell));
        v.selection = std::move(selection);
    }

    static void readProtection(const ooxml::SheetProtection& p, Sheet& sheet)
    {
        SheetProtectionOptions o;
        o.drawingObjects = p.objects;
        o.scenarios = p.scenarios;
        o.allowFormattingCells = !p.formatCells;
        o.allowFormattingColumns = !p.formatColumns;
        o.allowFormattingRows = !p.formatRows;
        o.allowInsertingColumns = !p.insertColumns;
        o.allowInsertingRows = !p.insertRows;
        o.allowInsertingHyperlinks = !p.insertHyperlinks;
        o.allowDeletingColumns = !p.deleteColumns;
        o.allowDeletingRows = !p.deleteRows;
        o.allowSorting = !p.sort;
        o.allowFiltering = !p.autoFilter;
        o.allowUsingPivotTables = !p.pivotTables;
        sheet.protection().restore(p.sheet, p.sheet ? hashOf(p.password) : std::nullopt, o);
        sheet.protection().setSelectable(p.selectUnlockedCells ? Selectable::None
                                         : p.selectLockedCells ? Selectable::Unlocked
                                                               : Selectable::All);
    }

    static void readPage(const ooxml::Sheet& s, calc::PageSetup& p)
    {
        const auto& ps = s.pageSetup;
        p.orientation = ps.orientation == "landscape" ? Orientation::Landscape : Orientation::Portrait;
        if (ps.paperSize > 0) p.paperSize = ps.paperSize;
        if (ps.fitToPage)
            p.zoom.reset();
        else
            p.zoom = ps.scale;
        p.fitToPagesWide = ps.fitToWidth;
        p.fitToPagesTall = ps.fitToHeight;
        p.firstPageNumber = ps.firstPageNumber;
        p.blackAndWhite = ps.blackAndWhite;
        const auto& m = s.margins;
        p.leftMargin = m.left;
        p.rightMargin = m.right;
        p.topMargin = m.top;
        p.bottomMargin = m.bottom;
        p.headerMargin = m.header;
        p.footerMargin = m.footer;
        p.printGridlines = s.printOptions.gridLines;
        p.centerHorizontally = s.printOptions.horizontalCentered;
        p.centerVertically = s.printOptions.verticalCentered;
        auto header = splitSections(s.headerFooter.oddHeader);
        p.leftHeader = header[0];
        p.centerHeader = header[1];
        p.rightHeader = header[2];
        auto footer = splitSections(s.headerFooter.oddFooter);
        p.leftFooter = footer[0];
        p.centerFooter = footer[1];
        p.rightFooter = footer[2];
        p.scaleWithDocHeaderFooter = s.headerFooter.scaleWithDoc;
        p.alignMarginsHeaderFooter = s.headerFooter.alignWithMargins;
    }

    // A print area or titles as the engine reads them: each area cut to the grid ("$A$1:$C$1048576"
    // of the larger file grid is the engine's whole columns A:C).
    static std::string gridAreas(std::string_view text)
    {
        std::string out = "=";
        while (!text.empty()) {
            const auto comma = text.find(',');
            std::string_view part = text.substr(0, comma);
            if (const auto bang = part.rfind('!'); bang != std::string_view::npos)
                part.remove_prefix(bang + 1);
            std::optional<Range> r = parseA1(part);
            if (!r) r = gridRange(part);
            if (r) {
                if (out.size() > 1) out += ',';
                out += formatA1(*r, true);
            }
            if (comma == std::string_view::npos) break;
            text.remove_prefix(comma + 1);
        }
        return out;
    }

    static bool lostReference(const std::string& formula)
    {
        return formula.find("#REF!") != std::string::npos;
    }

    void readNames(const ooxml::Workbook& file, CarriedBook& carried)
    {
        for (const auto& n : file.definedNames) {
            std::optional<SheetId> scope;
            if (n.sheet) {
                if (*n.sheet < 0 || *n.sheet >= wb_.sheetCount()) continue;
                scope = wb_.sheetAt(*n.sheet).id();
            }
            // The print area and titles are the sheet's; another built-in name keeps its prefix,
            // so that it is saved as the built-in name it is (_xlnm._FilterDatabase).
            std::string name = n.name;
            if (name == "_xlnm." + std::string(kPrintArea) || name == "_xlnm." + std::string(kPrintTitles))
                name.erase(0, 6);
            const bool builtin = name == kPrintArea || name == kPrintTitles;
            if (builtin && !scope) continue;
            try {
                if (builtin) {
                    const std::string areas = gridAreas(n.formula);
                    if (areas == "=" && lostReference(n.formula))
                        carried.lostNames.push_back({n.name, scope, n.formula, n.hidden});
                    else
                        wb_.defineName(name, scope, areas);
                    continue;
                }
                wb_.defineName(name, scope, "=" + n.formula, parse(n.formula, {1, 1}));
                for (auto& defined : wb_.names())
                    if (defined.scope == scope && defined.name == name) defined.visible = !n.hidden;
            } catch (const office::Error&) {
                // a name the engine cannot hold is left out (an area beyond the grid), unless its
                // reference is lost already: then it goes back as it came
                if (lostReference(n.formula))
                    carried.lostNames.push_back({n.name, scope, n.formula, n.hidden});
            }
        }
    }

    Workbook& wb_;
    std::string folder_;
    bool takeCells_;
    ooxml::LoadLimits limits_;
    mutable std::atomic<std::size_t> formulaParts_{0}; // sheets are read side by side
    bool formulas_;
    bool date1904_ = false;
    std::vector<StyleId> styles_;
    std::map<StyleId, numfmt::DateKind> dateStyles_; // only for a 1904-based file
    std::vector<std::string> books_;
    std::vector<Sheet*> sheets_;
    std::vector<Progress> progress_;
};

} // namespace

std::unique_ptr<calc::Workbook> fromFileModel(const ooxml::Workbook& file,
                                              std::shared_ptr<calc::FormulaHooks> hooks,
                                              const std::string& folder)
{
    auto wb = std::make_unique<Workbook>(std::move(hooks));
    Reader reader(*wb, folder, false);
    reader.begin(file);
    for (std::size_t i = 0; i < file.sheets.size(); ++i)
        reader.readSheet(i, file.sheets[i]);
    reader.finish(file);
    return wb;
}

namespace {

std::string folderOf(const std::string& path)
{
    const auto slash = path.rfind('/');
    return slash == std::string::npos ? std::string() : path.substr(0, slash);
}

// A closed workbook whose sheets are read as they are asked for.
class SavedValues final : public calc::ClosedWorkbook
{
  public:
    SavedValues(ooxml::Package package, const std::string& folder, const ooxml::LoadLimits& limits)
        : book_(std::make_unique<Workbook>(std::make_shared<calc::FormulaHooks>())),
          reader_(*book_, folder, true, limits, false),
          file_(std::make_unique<ooxml::WorkbookOnDemand>(std::move(package), limits, reader_)),
          state_(file_->workbook().sheets.size(), State::Unread)
    {
        reader_.finish(file_->workbook());
    }

    const Workbook& workbook() const override { return *book_; }

    const Sheet* sheet(std::string_view name) override
    {
        const Sheet* found = book_->findSheet(name);
        if (!found) return nullptr;
        const auto index = static_cast<std::size_t>(book_->indexOf(found->id()));
        if (state_[index] == State::Unread) {
            try {
                file_->readSheet(index);
                state_[index] = State::Read;
            } catch (const office::Error&) {
                state_[index] = State::Failed;
                book_->sheetAt(static_cast<int>(index)).cells().clearRows(1, kMaxRows);
            }
            // every sheet read: the file's bytes are no longer needed
            if (std::find(state_.begin(), state_.end(), State::Unread) == state_.end()) file_.reset();
        }
        return state_[index] == State::Read ? found : nullptr;
    }

  private:
    enum class State : std::uint8_t { Unread, Read, Failed };
    std::unique_ptr<Workbook> book_;
    Reader reader_;
    std::unique_ptr<ooxml::WorkbookOnDemand> file_;
    std::vector<State> state_; // by sheet index, which the engine workbook shares with the file's
};

} // namespace

LoadedFile loadWorkbookFile(const std::string& path, std::shared_ptr<calc::FormulaHooks> hooks,
                            const ooxml::LoadLimits& limits)
{
    LoadedFile out;
    out.book = std::make_unique<Workbook>(std::move(hooks));
    // Each sheet goes into the engine as soon as it is read and its cells leave the file model:
    // the workbook's cells are never held twice.
    Reader reader(*out.book, folderOf(path), true, limits);
    const ooxml::Workbook file = ooxml::loadWorkbook(path, {}, limits, &reader);
    reader.finish(file);
    out.isTemplate = file.isTemplate;
    out.notKept = notKeptNotice(file.notKept);
    return out;
}

std::shared_ptr<calc::ClosedWorkbook> openSavedValues(ooxml::Package package, const std::string& folder,
                                                      const ooxml::LoadLimits& limits)
{
    return std::make_shared<SavedValues>(std::move(package), folder, limits);
}

std::shared_ptr<calc::ClosedWorkbook> openSavedValues(const std::string& path, const ooxml::ZipLimits& zipLimits,
                                                      const ooxml::LoadLimits& limits)
{
    return openSavedValues(ooxml::Package::fromFile(path, zipLimits, ooxml::Package::Inflate::WhenAsked),
                           folderOf(path), limits);
}

} // namespace office::files
