// The engine's workbook as the file model.
#include "office/files/carried.h"
#include "office/files/header_footer.h"
#include "office/files/style_map.h"
#include "office/files/workbook_file.h"

#include "office/automation/error.h"
#include "office/calc/errors.h"
#include "office/calc/names.h"
#include "office/formula/formula.h"
#include "office/ooxml/xlsx.h"

#include <cstdio>
#include <filesystem>
#include <map>
#include <set>

namespace office::files {
namespace {

using namespace office::calc;

ooxml::CellRange fileRange(const Range& r)
{
    return {{r.row1, r.col1}, {r.row2, r.col2}};
}

std::string quotedSheet(const std::string& name)
{
    std::string out = "'";
    for (char c : name) {
        out += c;
        if (c == '\'') out += '\'';
    }
    return out + "'";
}

std::string hash4(std::optional<std::uint16_t> h)
{
    if (!h) return {};
    char buf[8];
    std::snprintf(buf, sizeof buf, "%04X", static_cast<unsigned>(*h));
    return buf;
}

Variant fileValue(const Variant& v)
{
    if (v.kind() == Variant::Kind::Integer) return Variant(v.number());
    return v;
}

// The workbooks external references name, in order of first use: link N of the file is
// "[N]" in its formulas.
class Links
{
  public:
    explicit Links(const ExternalValues& values) : values_(values) {}

    // The formula's A1 text (no "=") with each other workbook replaced by its link number.
    std::string text(const formula::Formula& f, CellPos at)
    {
        use(f, at);
        return print(f, at);
    }

    // Registers the workbooks and cells a formula reads elsewhere.
    void use(const formula::Formula& f, CellPos at)
    {
        const auto& names = f.sheetNames();
        for (const auto& node : f.nodes())
            if (node.sheet >= 0 && !names[static_cast<std::size_t>(node.sheet)].book.empty())
                remember(names[static_cast<std::size_t>(node.sheet)], node, at);
        for (const auto& n : names)
            if (!n.book.empty()) linkOf(n.book);
    }

    // The text of a formula whose other workbooks were all registered (use); safe on several
    // threads at once.
    std::string print(const formula::Formula& f, CellPos at) const
    {
        const auto& names = f.sheetNames();
        bool external = false;
        for (const auto& n : names)
            external = external || !n.book.empty();
        if (!external) return f.toFileA1({at.row, at.col});
        // The printer quotes "[1]Sheet" for the digit; a placeholder that is a plain word keeps the
        // quotes to the sheet names that need them, as other programs write link references.
        formula::Formula copy = f;
        std::set<int> used;
        for (std::size_t i = 0; i < names.size(); ++i)
            if (!names[i].book.empty()) {
                const int link = registeredLink(names[i].book);
                used.insert(link + 1);
                copy.mutableSheet(static_cast<std::int32_t>(i)).book = placeholder(link + 1);
            }
        std::string text = copy.toFileA1({at.row, at.col});
        for (int n : used) {
            const std::string from = "[" + placeholder(n) + "]", to = "[" + std::to_string(n) + "]";
            for (auto p = text.find(from); p != std::string::npos; p = text.find(from, p + to.size()))
                text.replace(p, from.size(), to);
        }
        return text;
    }

    std::vector<ooxml::ExternalLink> take()
    {
        std::vector<ooxml::ExternalLink> out;
        for (auto& link : links_) {
            ooxml::ExternalLink l;
            l.target = link.book;
            for (auto& [sheet, cells] : link.sheets) {
                ooxml::ExternalLink::SheetCache cache{sheet, {}};
                for (const auto& [row, col] : cells) {
                    Variant v = values_ ? values_(link.book, sheet, row, col) : Variant{};
                    if (!v.isEmpty()) cache.cells.push_back({row, col, fileValue(v)});
                }
                l.sheets.push_back(std::move(cache));
            }
            out.push_back(std::move(l));
        }
        return out;
    }

  private:
    static std::string placeholder(int n) { return "wzLinkPlaceholder" + std::to_string(n) + "x"; }

    struct Link
    {
        std::string book;
        std::map<std::string, std::set<std::pair<int, int>>> sheets;
    };
    // Cells cached per link sheet; a whole-column reference would name the grid, so areas are cut.
    static constexpr long kMaxCachedCells = 100000;

    int registeredLink(const std::string& book) const
    {
        for (std::size_t i = 0; i < links_.size(); ++i)
            if (links_[i].book == book) return static_cast<int>(i);
        fail(std::string(why::BadValue)); // every link is registered before printing
    }

    int linkOf(const std::string& book)
    {
        for (std::size_t i = 0; i < links_.size(); ++i)
            if (links_[i].book == book) return static_cast<int>(i);
        links_.push_back({book, {}});
        return static_cast<int>(links_.size()) - 1;
    }

    void remember(const formula::SheetName& name, const formula::Node& node, CellPos at)
    {
        if (node.kind != formula::NodeKind::Cell && node.kind != formula::NodeKind::Area) return;
        auto& cells = links_[static_cast<std::size_t>(linkOf(name.book))].sheets[name.sheet];
        int r1 = node.a.row.resolve(at.row, kMaxRows), c1 = node.a.col.resolve(at.col, kMaxCols);
        int r2 = r1, c2 = c1;
        if (node.kind == formula::NodeKind::Area) {
            if (node.shape != formula::AreaShape::Cells) return;
            r2 = node.b.row.resolve(at.row, kMaxRows);
            c2 = node.b.col.resolve(at.col, kMaxCols);
        }
        if (r1 > r2) std::swap(r1, r2);
        if (c1 > c2) std::swap(c1, c2);
        for (int r = r1; r <= r2; ++r)
            for (int c = c1; c <= c2; ++c) {
                if (static_cast<long>(cells.size()) >= kMaxCachedCells) return;
                cells.emplace(r, c);
            }
    }

    const ExternalValues& values_;
    std::vector<Link> links_;
};

void writeRows(const Sheet& sheet, ooxml::Sheet& out)
{
    for (const auto& row : sheet.cells().rows()) {
        const RowProps& p = row.props;
        if (p.isDefault()) continue;
        ooxml::RowInfo info;
        info.height = p.height.value_or(0);
        info.customHeight = p.height.has_value();
        info.hidden = p.hidden;
        info.style = p.style ? static_cast<int>(*p.style) : -1;
        out.rows[row.index] = info;
    }
}

// Registers what the sheet's formulas read in other workbooks.
void useLinks(const Sheet& sheet, Links& links)
{
    for (const auto& row : sheet.cells().rows())
        if (row.formulas > 0)
            for (const auto& e : row.cells)
                if (e.cell.formula) links.use(*e.cell.formula, {row.index, e.col});
}

// The formula of the file that the engine could not read at a cell, while the cell still holds
// the result the file saved with it.
const CarriedSheet::UnreadFormula* unreadFormula(const CarriedSheet* carried, int row, int col, const Variant& value)
{
    if (!carried || carried->unreadFormulas.empty()) return nullptr;
    const auto it = carried->unreadFormulas.find({row, col});
    return it != carried->unreadFormulas.end() && it->second.value == value ? &it->second : nullptr;
}

// Whether the next program must calculate the workbook afresh: its file asked for it, or a formula
// holds a result the engine did not calculate (a function it lacks, a formula it cannot read).
bool needsFullCalculation(const calc::Workbook& wb)
{
    if (auto* c = dynamic_cast<const CarriedBook*>(wb.carried().get()); c && c->fullCalcOnLoad) return true;
    for (int i = 0; i < wb.sheetCount(); ++i) {
        const Sheet& s = wb.sheetAt(i);
        if (auto* c = dynamic_cast<const CarriedSheet*>(s.carried().get()); c && !c->unreadFormulas.empty())
            return true;
        const formula::Formula* last = nullptr; // a filled column shares one formula
        for (const auto& row : s.cells().rows())
            if (row.formulas > 0)
                for (const auto& e : row.cells)
                    if (e.cell.formula && e.cell.formula.get() != last) {
                        last = e.cell.formula.get();
                        if (last->lacksFunction()) return true;
                    }
    }
    return false;
}

// The sheet's cells as the file holds them, once useLinks has seen the sheet; safe on several
// sheets at once.
void fileCells(const Sheet& sheet, const Links& links, std::vector<ooxml::Cell>& out)
{
    const auto* carried = dynamic_cast<const CarriedSheet*>(sheet.carried().get());
    out.reserve(sheet.cells().cellCount());
    for (const auto& row : sheet.cells().rows()) {
        for (const auto& e : row.cells) {
            ooxml::Cell c;
            c.row = row.index;
            c.col = e.col;
            c.style = static_cast<int>(e.cell.style);
            c.value = fileValue(e.cell.value);
            if (const auto& place = e.cell.formula ? e.cell.formula->arrayPlace() : std::nullopt; place) {
                // an array formula is written once, in its range's top left cell, with the range
                if (place->row == 0 && place->col == 0) {
                    c.formula = links.print(*e.cell.formula, {row.index, e.col});
                    c.arrayRange = ooxml::rangeName({{row.index, e.col},
                                                     {row.index + place->rows - 1, e.col + place->cols - 1}});
                }
            } else if (e.cell.formula) {
                c.formula = links.print(*e.cell.formula, {row.index, e.col});
            } else if (const auto* unread = unreadFormula(carried, row.index, e.col, e.cell.value)) {
                c.formula = unread->text;
            } else if (carried && c.value.isString()) {
                if (auto it = carried->richText.find({row.index, e.col}); it != carried->richText.end())
                    c.richText = it->second;
            }
            // a blank cell is written where its format differs from what its row or column gives
            if (c.value.isEmpty() && c.formula.empty() && c.style == 0 &&
                row.props.style.value_or(sheet.colProps(e.col).style.value_or(kDefaultStyle)) ==
                    kDefaultStyle)
                continue;
            out.push_back(std::move(c));
        }
    }
}

void writeColumns(const Sheet& sheet, ooxml::Sheet& out)
{
    for (const auto& [col, p] : sheet.columns()) {
        if (p.isDefault()) continue;
        ooxml::ColumnInfo info;
        info.min = info.max = col;
        info.width = p.width.value_or(sheet.defaultColumnWidth());
        info.customWidth = p.width.has_value();
        info.hidden = p.hidden;
        info.style = p.style ? static_cast<int>(*p.style) : 0;
        if (!out.columns.empty()) {
            auto& last = out.columns.back();
            ooxml::ColumnInfo probe = last;
            probe.min = info.min;
            probe.max = info.max;
            if (last.max + 1 == col && probe == info) {
                last.max = col;
                continue;
            }
        }
        out.columns.push_back(info);
    }
}

void writeProtection(const calc::SheetProtection& p, ooxml::SheetProtection& out)
{
    out.sheet = p.isProtected();
    if (!out.sheet) return;
    const auto& o = p.options();
    out.password = hash4(p.lock().hash());
    out.objects = o.drawingObjects;
    out.scenarios = o.scenarios;
    out.formatCells = !o.allowFormattingCells;
    out.formatColumns = !o.allowFormattingColumns;
    out.formatRows = !o.allowFormattingRows;
    out.insertColumns = !o.allowInsertingColumns;
    out.insertRows = !o.allowInsertingRows;
    out.insertHyperlinks = !o.allowInsertingHyperlinks;
    out.deleteColumns = !o.allowDeletingColumns;
    out.deleteRows = !o.allowDeletingRows;
    out.sort = !o.allowSorting;
    out.autoFilter = !o.allowFiltering;
    out.pivotTables = !o.allowUsingPivotTables;
    out.selectLockedCells = p.selectable() != calc::Selectable::All;
    out.selectUnlockedCells = p.selectable() == calc::Selectable::None;
}

void writePage(const calc::PageSetup& p, ooxml::Sheet& out)
{
    auto& ps = out.pageSetup;
    ps.orientation = p.orientation == Orientation::Landscape ? "landscape" : "portrait";
    ps.paperSize = p.paperSize;
    ps.fitToPage = !p.zoom.has_value();
    ps.scale = p.zoom.value_or(100);
    ps.fitToWidth = p.fitToPagesWide;
    ps.fitToHeight = p.fitToPagesTall;
    ps.firstPageNumber = p.firstPageNumber;
    ps.blackAndWhite = p.blackAndWhite;
    out.margins = {p.leftMargin, p.rightMargin, p.topMargin, p.bottomMargin, p.headerMargin, p.footerMargin};
    out.printOptions.gridLines = p.printGridlines;
    out.printOptions.horizontalCentered = p.centerHorizontally;
    out.printOptions.verticalCentered = p.centerVertically;
    auto& hf = out.headerFooter;
    hf.oddHeader = joinSections(p.leftHeader, p.centerHeader, p.rightHeader);
    hf.oddFooter = joinSections(p.leftFooter, p.centerFooter, p.rightFooter);
    hf.scaleWithDoc = p.scaleWithDocHeaderFooter;
    hf.alignWithMargins = p.alignMarginsHeaderFooter;
}

void writeView(const calc::SheetView& v, ooxml::Sheet& out)
{
    auto& view = out.view;
    view.showGridLines = v.displayGridlines;
    view.showZeros = v.displayZeros;
    view.zoomScale = v.zoom;
    view.topLeftCell = v.topLeft == CellPos{1, 1} ? "" : ooxml::cellName({v.topLeft.row, v.topLeft.col});
    view.activeCell = ooxml::cellName({v.activeCell.row, v.activeCell.col});
    view.selection.clear();
    for (const auto& r : v.selection) {
        if (!view.selection.empty()) view.selection += ' ';
        view.selection += ooxml::rangeName(fileRange(r));
    }
    if (view.selection.empty()) view.selection = view.activeCell;
}

// Print_Area and Print_Titles of a sheet as the file's built-in names.
void writePrintNames(const Sheet& sheet, int index, std::vector<ooxml::DefinedName>& names)
{
    const auto& p = sheet.pageSetup();
    const std::string prefix = quotedSheet(sheet.name()) + "!";
    if (!p.printArea.empty()) {
        std::string text;
        for (const auto& r : p.printArea) {
            if (!text.empty()) text += ',';
            text += prefix + formatA1(r, true);
        }
        names.push_back({"_xlnm.Print_Area", index, text, false});
    }
    if (p.titleRows || p.titleCols) {
        std::string text;
        if (p.titleCols)
            text += prefix + formatA1(Range::cols(p.titleCols->first, p.titleCols->second), true);
        if (p.titleRows) {
            if (!text.empty()) text += ',';
            text += prefix + formatA1(Range::rows(p.titleRows->first, p.titleRows->second), true);
        }
        names.push_back({"_xlnm.Print_Titles", index, text, false});
    }
}

std::string freeName(const std::string& name, const std::set<std::string>& taken)
{
    const auto dot = name.rfind('.');
    const auto slash = name.rfind('/');
    const bool ext = dot != std::string::npos && (slash == std::string::npos || dot > slash);
    const std::string stem = ext ? name.substr(0, dot) : name, tail = ext ? name.substr(dot) : "";
    for (int n = 2;; ++n) {
        std::string candidate = stem + "_" + std::to_string(n) + tail;
        if (!taken.count(candidate)) return candidate;
    }
}

// A copied sheet carries the parts of its original under the same names; comments, drawings and
// tables belong to one sheet each, so a later sheet's copies get names of their own (in the same
// folder, so that their own relative links still hold). Pictures may be shared and keep theirs.
void separateCarriedParts(std::vector<ooxml::Sheet>& sheets)
{
    std::set<std::string> taken;
    for (auto& sheet : sheets) {
        std::map<std::string, std::string> renamed;
        std::vector<std::string> oldNames;
        for (auto& part : sheet.carriedParts) {
            oldNames.push_back(part.name);
            if (taken.count(part.name) && part.name.rfind("xl/media/", 0) != 0) {
                const std::string fresh = freeName(part.name, taken);
                renamed[part.name] = fresh;
                part.name = fresh;
                taken.insert(fresh);
            }
        }
        for (auto& r : sheet.carriedRelationships)
            if (!r.external)
                if (auto it = renamed.find(r.target); it != renamed.end()) r.target = it->second;
        if (!renamed.empty())
            for (std::size_t i = 0; i < sheet.carriedParts.size(); ++i)
                for (auto& r : sheet.carriedParts[i].relationships) {
                    if (r.external) continue;
                    try {
                        const std::string target = ooxml::resolveTarget(oldNames[i], r.target);
                        if (auto it = renamed.find(target); it != renamed.end())
                            r.target = ooxml::relativeTarget(sheet.carriedParts[i].name, it->second);
                    } catch (const office::Error&) {
                    }
                }
        for (const auto& part : sheet.carriedParts)
            taken.insert(part.name);
    }
}

// A copied sheet carries its original's code name; macros know each name once, so copies go
// without it (the other program names them when it opens the file).
void keepCodeNamesApart(std::vector<ooxml::Sheet>& sheets)
{
    std::set<std::string> seen;
    for (auto& sheet : sheets)
        if (!sheet.codeName.empty() && !seen.insert(calc::foldName(sheet.codeName)).second) sheet.codeName.clear();
}

ooxml::Sheet::State fileState(Visibility v)
{
    switch (v) {
    case Visibility::Hidden:
        return ooxml::Sheet::State::Hidden;
    case Visibility::VeryHidden:
        return ooxml::Sheet::State::VeryHidden;
    default:
        return ooxml::Sheet::State::Visible;
    }
}

// The file model of the workbook; its sheets hold their cells only `withCells` (else fileCells
// gives them).
ooxml::Workbook fileModel(const calc::Workbook& wb, const SaveOptions& options, Links& links, bool withCells)
{
    ooxml::Workbook out;
    out.isTemplate = options.asTemplate;
    writeStyles(wb.styles(), out.styles);
    const SheetId active = wb.activeSheet().id();
    for (int i = 0; i < wb.sheetCount(); ++i) {
        const Sheet& s = wb.sheetAt(i);
        // a formula layer that calculates lazily brings every result up to date first, so that the
        // values saved with the formulas are current (closed-file references read them)
        wb.hooks().refresh(wb, s.id(), calc::Range::rows(1, calc::kMaxRows));
        ooxml::Sheet sheet;
        sheet.name = s.name();
        sheet.state = fileState(s.visibility());
        writeRows(s, sheet);
        useLinks(s, links);
        if (withCells) fileCells(s, links, sheet.cells);
        writeColumns(s, sheet);
        sheet.defaultRowHeight = s.defaultRowHeight();
        sheet.customDefaultRowHeight = s.defaultRowHeight() != kDefaultRowHeight;
        sheet.defaultColumnWidth = s.defaultColumnWidth();
        for (const auto& m : s.merges())
            sheet.merges.push_back(fileRange(m));
        for (int b : s.rowBreaks()) // the engine breaks before a row, the file after one
            if (b > 1) sheet.rowBreaks.push_back(b - 1);
        writeView(s.view(), sheet);
        sheet.view.tabSelected = s.id() == active;
        writeProtection(s.protection(), sheet.protection);
        writePage(s.pageSetup(), sheet);
        writePrintNames(s, i, out.definedNames);
        if (auto* c = dynamic_cast<const CarriedSheet*>(s.carried().get())) {
            sheet.tabColor = c->tabColor;
            sheet.view.paneXml = c->paneXml;
            sheet.codeName = c->codeName;
            sheet.carriedElements = c->elements;
            sheet.carriedRelationships = c->relationships;
            sheet.carriedParts = c->parts;
        }
        if (s.id() == active) out.activeSheet = i;
        out.sheets.push_back(std::move(sheet));
    }
    separateCarriedParts(out.sheets);
    keepCodeNamesApart(out.sheets);
    for (const auto& n : wb.names()) {
        ooxml::DefinedName name;
        name.name = n.name;
        if (n.scope) name.sheet = wb.indexOf(*n.scope);
        name.formula = n.formula ? links.text(*n.formula, {1, 1}) : n.refersTo;
        if (!name.formula.empty() && name.formula.front() == '=') name.formula.erase(0, 1);
        name.hidden = !n.visible;
        out.definedNames.push_back(std::move(name));
    }
    out.protection.structure = wb.protection().structureLocked();
    out.protection.password = out.protection.structure ? hash4(wb.protection().lock().hash()) : "";
    out.externalLinks = links.take();
    // A link the opened file wrote relative to its folder stays relative, so that saving shows no
    // folder of the user's and the files still find each other when moved together.
    for (auto& l : out.externalLinks)
        if (wb.links().relativeTarget(l.target) && !options.folder.empty()) {
            const auto relative = std::filesystem::path(l.target).lexically_normal().lexically_relative(
                std::filesystem::path(options.folder).lexically_normal());
            if (!relative.empty()) l.target = relative.generic_string();
        }
    if (auto* c = dynamic_cast<const CarriedBook*>(wb.carried().get())) {
        out.carriedParts = c->parts;
        out.carriedLinks = c->links;
        out.styles.dxfsXml = c->dxfsXml;
        out.styles.tableStylesXml = c->tableStylesXml;
        out.styles.colorsXml = c->colorsXml;
        for (const auto& lost : c->lostNames) {
            std::optional<int> sheet;
            if (lost.scope) sheet = wb.indexOf(*lost.scope);
            if (sheet && *sheet < 0) continue; // its sheet is gone
            const auto same = [&](const ooxml::DefinedName& d) {
                return d.sheet == sheet && calc::sameName(d.name, lost.name);
            };
            if (std::none_of(out.definedNames.begin(), out.definedNames.end(), same))
                out.definedNames.push_back({lost.name, sheet, lost.formula, lost.hidden});
        }
        out.codeName = c->codeName;
    }
    out.macroEnabled = options.macroEnabled;
    out.fullCalcOnLoad = needsFullCalculation(wb);
    return out;
}

} // namespace

ooxml::Workbook toFileModel(const calc::Workbook& wb, const SaveOptions& options)
{
    Links links(options.externalValues);
    return fileModel(wb, options, links, true);
}

void saveWorkbookFile(const calc::Workbook& wb, const std::string& path, const SaveOptions& options)
{
    // Cells go from the engine to the file a few sheets at a time, never as a whole workbook.
    SaveOptions withFolder = options;
    if (withFolder.folder.empty()) withFolder.folder = std::filesystem::path(path).parent_path().string();
    withFolder.macroEnabled = withFolder.macroEnabled || isMacroEnabledName(path);
    Links links(withFolder.externalValues);
    const ooxml::Workbook model = fileModel(wb, withFolder, links, false);
    ooxml::saveWorkbook(model, path, [&](std::size_t index, std::vector<ooxml::Cell>& cells) {
        fileCells(wb.sheetAt(static_cast<int>(index)), links, cells);
    });
}

} // namespace office::files
