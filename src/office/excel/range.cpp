#include "office/excel/range.h"

#include "office/automation/dates.h"
#include "office/automation/numfmt.h"
#include "office/automation/vb.h"
#include "office/calc/cell_edits.h"
#include "office/calc/clipboard.h"
#include "office/calc/structure.h"
#include "office/excel/application.h"
#include "office/excel/constants.h"
#include "office/excel/paste.h"
#include "office/excel/range_members.h"
#include "office/excel/workbook.h"
#include "office/excel/worksheet.h"

namespace office::excel {

namespace {

// A block read whole (Value of a huge area) would not fit in memory; the grid has 16.7 million
// cells, and no command reads more than a few thousand at once.
constexpr long long kMaxBlockCells = 1LL << 22;

calc::Range requireArea(const calc::Range& r)
{
    if (!calc::validRange(r))
        failApp("Application-defined or object-defined error: the address lies outside the worksheet.");
    return r;
}

calc::Range shifted(const calc::Range& r, int dr, int dc)
{
    return {r.row1 + dr, r.col1 + dc, r.row2 + dr, r.col2 + dc};
}

calc::Range parseAddress(const std::string& text)
{
    auto r = calc::parseA1(text);
    if (!r)
        failApp("Method 'Range' of object '_Worksheet' failed: '" + text + "' is not an address.");
    return *r;
}

// A text relative to `base`, as Range.Range("A1") counts from the range's top-left cell. A whole
// row or column stays whole.
calc::Range relative(const calc::Range& base, const calc::Range& r)
{
    calc::Range out = r;
    if (!r.wholeCols()) {
        out.row1 += base.row1 - 1;
        out.row2 += base.row1 - 1;
    }
    if (!r.wholeRows()) {
        out.col1 += base.col1 - 1;
        out.col2 += base.col1 - 1;
    }
    return requireArea(out);
}

calc::Range areaArg(const SheetRef& ref, const calc::Range& base, const Variant& v)
{
    if (auto* r = objectArgOrNull<Range>(v)) {
        if (r->ref().book != ref.book || r->ref().id != ref.id)
            failApp("Method 'Range' failed: the cells lie on another sheet.");
        return r->area();
    }
    return relative(base, parseAddress(argText(v)));
}

long blockSize(const calc::Range& a)
{
    const long long n = static_cast<long long>(a.rowCount()) * a.colCount();
    if (n > kMaxBlockCells)
        failApp("The area is too large to be read as a block.");
    return static_cast<long>(n);
}

std::string constantText(const Variant& v)
{
    switch (v.kind()) {
    case Variant::Kind::Empty: return {};
    case Variant::Kind::Boolean: return v.boolean() ? "TRUE" : "FALSE";
    case Variant::Kind::Error: return std::string(errorText(v.error()));
    default: return vb::CStr(v);
    }
}

// Formula or FormulaR1C1 of one cell: the formula text, or the constant as it would be typed.
Variant formulaOf(const SheetRef& ref, calc::CellPos p, calc::Notation notation)
{
    const calc::Workbook& wb = ref.model();
    const calc::Sheet& sheet = ref.sheet();
    const calc::Cell* c = sheet.cell(p);
    if (c && c->hasFormula())
        return ref.app().services().engine->formulaText(wb, ref.id, p, *c, notation);
    return constantText(cellValue(wb, sheet, p));
}

template <class F>
Variant perCell(const calc::Range& a, F&& one)
{
    if (a.isCell())
        return one(a.topLeft());
    blockSize(a);
    Array block(a.rowCount(), a.colCount());
    for (int r = a.row1; r <= a.row2; ++r)
        for (int c = a.col1; c <= a.col2; ++c)
            block(r - a.row1 + 1, c - a.col1 + 1) = one(calc::CellPos{r, c});
    return Variant(std::move(block));
}

void writeContent(const Range& r, const Variant& v, calc::Notation notation)
{
    const SheetRef& ref = r.ref();
    calc::Workbook& wb = ref.model();
    calc::Sheet& sheet = ref.sheet();
    if (v.isArray()) {
        if (notation == calc::Notation::R1C1)
            failApp("A block of R1C1 formulas cannot be written at once.");
        calc::writeValues(wb, sheet, r.area(), v.array());
    } else if (auto* other = objectArgOrNull<Range>(v)) {
        // VB reads the default member of an object on the right: another range's Value
        const Variant value = perCell(other->area(), [&](calc::CellPos p) {
            return cellValue(other->ref().model(), other->ref().sheet(), p);
        });
        writeContent(r, value, notation);
        return;
    } else {
        calc::writeValue(wb, sheet, r.area(), v, notation);
    }
    ref.touch();
}

bool hasContentAt(const calc::Sheet& sheet, int row, int col)
{
    const calc::Cell* c = sheet.cell({row, col});
    return c && c->hasContent();
}

// Range.End: from a filled cell whose neighbour is filled, to the last filled cell of that run;
// otherwise to the next filled cell, or the edge of the grid.
calc::CellPos endFrom(const calc::Sheet& sheet, calc::CellPos p, int direction)
{
    int dr = 0, dc = 0;
    switch (direction) {
    case xl::Up: dr = -1; break;
    case xl::Down: dr = 1; break;
    case xl::ToLeft: dc = -1; break;
    case xl::ToRight: dc = 1; break;
    default: failApp("End: the direction is not one of xlUp, xlDown, xlToLeft, xlToRight.");
    }
    auto inside = [](int r, int c) { return r >= 1 && r <= calc::kMaxRows && c >= 1 && c <= calc::kMaxCols; };
    int r = p.row, c = p.col;
    if (!inside(r + dr, c + dc))
        return p;
    if (dr == -1 && !hasContentAt(sheet, r, c)) {
        // upwards through blank cells: the nearest filled row above, found from the stored rows
        int found = 1;
        const auto& rows = sheet.cells().rows();
        for (auto it = rows.rbegin(); it != rows.rend(); ++it)
            if (it->index < r && hasContentAt(sheet, it->index, c)) {
                found = it->index;
                break;
            }
        return {found, c};
    }
    const bool filled = hasContentAt(sheet, r, c) && hasContentAt(sheet, r + dr, c + dc);
    while (inside(r + dr, c + dc)) {
        const bool next = hasContentAt(sheet, r + dr, c + dc);
        if (filled && !next)
            break;
        r += dr;
        c += dc;
        if (!filled && next)
            break;
    }
    return {r, c};
}

std::string addressText(const calc::Range& a, bool rowAbs, bool colAbs)
{
    auto part = [&](int row, int col) {
        std::string s;
        if (!a.wholeRows())
            s += (colAbs ? "$" : "") + calc::columnLetters(col);
        if (!a.wholeCols() || a.wholeRows())
            s += (rowAbs ? "$" : "") + std::to_string(row);
        return s;
    };
    if (a.isCell())
        return part(a.row1, a.col1);
    return part(a.row1, a.col1) + ":" + part(a.row2, a.col2);
}

void select(const Range& r)
{
    const SheetRef& ref = r.ref();
    if (!ref.isActive())
        failApp("Select method of Range class failed: the sheet is not the active sheet.");
    auto& view = ref.sheet().view();
    view.selection = {r.area()};
    view.activeCell = r.area().topLeft();
}

void insert(const Range& r)
{
    const SheetRef& ref = r.ref();
    calc::Workbook& wb = ref.model();
    calc::Sheet& sheet = ref.sheet();
    const calc::Range& a = r.area();
    const bool columns = r.kind() == Range::Kind::Columns || (a.wholeCols() && !a.wholeRows());
    if (a.wholeRows() && !columns) {
        // while whole rows are copied, inserting rows inserts the copies
        const calc::CopySnapshot* pending = ref.app().clipboard();
        if (pending && pending->wholeRows)
            calc::insertCopiedRows(wb, sheet, a.row1, *pending);
        else
            calc::insertRows(wb, sheet, a.row1, a.rowCount());
    } else if (a.wholeCols()) {
        calc::insertColumns(wb, sheet, a.col1, a.colCount());
    } else {
        failApp("Insert method of Range class failed: only whole rows or columns can be inserted.");
    }
    ref.touch();
}

void remove(const Range& r)
{
    const SheetRef& ref = r.ref();
    const calc::Range& a = r.area();
    const bool columns = r.kind() == Range::Kind::Columns || (a.wholeCols() && !a.wholeRows());
    if (a.wholeRows() && !columns)
        calc::deleteRows(ref.model(), ref.sheet(), a.row1, a.rowCount());
    else if (a.wholeCols())
        calc::deleteColumns(ref.model(), ref.sheet(), a.col1, a.colCount());
    else
        failApp("Delete method of Range class failed: only whole rows or columns can be deleted.");
    ref.touch();
}

ObjectRef itemOf(const Range& r, const Params& p)
{
    const calc::Range& a = r.area();
    if (r.kind() == Range::Kind::Rows && !p.has(1)) {
        const long i = argLong(p[0]);
        return make<Range>(r.ref(), requireArea({a.row1 + static_cast<int>(i) - 1, a.col1, a.row1 + static_cast<int>(i) - 1, a.col2}),
                           Range::Kind::Rows);
    }
    if (r.kind() == Range::Kind::Columns && !p.has(1)) {
        const long i = argLong(p[0]);
        return make<Range>(r.ref(), requireArea({a.row1, a.col1 + static_cast<int>(i) - 1, a.row2, a.col1 + static_cast<int>(i) - 1}),
                           Range::Kind::Columns);
    }
    return cellsOf(r.ref(), a, p);
}

} // namespace

Variant cellValue(const calc::Workbook& wb, const calc::Sheet& sheet, calc::CellPos p)
{
    const calc::Cell* c = sheet.cell(p);
    if (!c)
        return {};
    if (c->formula) {
        // the engine calculates lazily: a read after any change must see the result brought up to date
        wb.hooks().refresh(wb, sheet.id(), calc::Range{p.row, p.col, p.row, p.col});
        c = sheet.cell(p);
        if (!c)
            return {};
    }
    if (c->value.kind() == Variant::Kind::Double && numfmt::isDateFormat(wb.styles().get(c->style).numberFormat))
        return Variant::date(oleFromExcel(c->value.number()));
    return c->value;
}

ObjectRef rangeOf(const SheetRef& ref, const calc::Range& base, const Params& p)
{
    ref.sheet();
    calc::Range a = areaArg(ref, base, p[0]);
    if (p.has(1)) {
        const calc::Range b = areaArg(ref, base, p[1]);
        a = {std::min(a.row1, b.row1), std::min(a.col1, b.col1), std::max(a.row2, b.row2), std::max(a.col2, b.col2)};
    }
    return make<Range>(ref, a);
}

ObjectRef cellsOf(const SheetRef& ref, const calc::Range& base, const Params& p)
{
    ref.sheet();
    if (!p.has(0) && !p.has(1))
        return make<Range>(ref, base);
    if (!p.has(1)) {
        // Cells(i): the i-th cell, counted along the rows of the area
        const long i = argLong(p[0]) - 1;
        const long cols = base.colCount();
        const long row = i >= 0 ? i / cols : -1;
        const int r = base.row1 + static_cast<int>(row), c = base.col1 + static_cast<int>(i - row * cols);
        return make<Range>(ref, requireArea(calc::Range::cell(r, c)));
    }
    const long row = p.has(0) ? argLong(p[0]) : 1;
    long col = 0;
    if (p[1].isString()) {
        auto letters = calc::parseColumnLetters(p[1].string());
        if (!letters)
            failApp("Cells: '" + p[1].string() + "' is not a column.");
        col = *letters;
    } else {
        col = argLong(p[1]);
    }
    if (row < -calc::kMaxRows || row > calc::kMaxRows || col < -calc::kMaxCols || col > calc::kMaxCols)
        requireArea(calc::Range::cell(0, 0));
    return make<Range>(ref, requireArea(calc::Range::cell(base.row1 + static_cast<int>(row) - 1,
                                                          base.col1 + static_cast<int>(col) - 1)));
}

// The first and last row (or column) that Rows(...) or Columns(...) names: a number, "3", "2:7",
// "L" or "L:CY".
std::pair<int, int> lineSpan(const Variant& arg, bool rows)
{
    const std::string member = rows ? "Rows" : "Columns";
    const std::string line = rows ? "row" : "column";
    if (arg.isString()) {
        std::string text = arg.string();
        if (text.find(':') == std::string::npos)
            text += ":" + text;
        const calc::Range r = parseAddress(text);
        if (rows ? !r.wholeRows() : !r.wholeCols())
            failApp(member + ": '" + arg.string() + "' is not a " + line + " range.");
        return rows ? std::pair{r.row1, r.row2} : std::pair{r.col1, r.col2};
    }
    const long n = argLong(arg);
    if (n < 1 || n > (rows ? calc::kMaxRows : calc::kMaxCols))
        failApp(member + ": the " + line + " is outside the worksheet.");
    return {static_cast<int>(n), static_cast<int>(n)};
}

ObjectRef rowsOf(const SheetRef& ref, const calc::Range& base, const Params& p)
{
    ref.sheet();
    if (!p.has(0))
        return make<Range>(ref, base, Range::Kind::Rows);
    const auto [first, last] = lineSpan(p[0], true);
    return make<Range>(ref, requireArea({base.row1 + first - 1, base.col1, base.row1 + last - 1, base.col2}),
                       Range::Kind::Rows);
}

ObjectRef columnsOf(const SheetRef& ref, const calc::Range& base, const Params& p)
{
    ref.sheet();
    if (!p.has(0))
        return make<Range>(ref, base, Range::Kind::Columns);
    const auto [first, last] = lineSpan(p[0], false);
    return make<Range>(ref, requireArea({base.row1, base.col1 + first - 1, base.row2, base.col1 + last - 1}),
                       Range::Kind::Columns);
}

const MemberTable& Range::members() const
{
    using R = Range;
    static const auto table = withFormatMembers(
        MemberTableOf<R>("Range")
            .property("Application", [](R& r, const Params&) { return Variant(r.ref_.app().self()); })
            .property("Parent", [](R& r, const Params&) { return r.ref_.sheet(), Variant(make<Worksheet>(r.ref_)); })
            .property("Worksheet", [](R& r, const Params&) { return r.ref_.sheet(), Variant(make<Worksheet>(r.ref_)); })
            .property("Row", [](R& r, const Params&) { return r.ref_.sheet(), Variant(static_cast<long>(r.area_.row1)); })
            .property("Column", [](R& r, const Params&) { return r.ref_.sheet(), Variant(static_cast<long>(r.area_.col1)); })
            .property("Count",
                      [](R& r, const Params&) {
                          r.ref_.sheet();
                          switch (r.kind_) {
                          case Kind::Rows: return Variant(static_cast<long>(r.area_.rowCount()));
                          case Kind::Columns: return Variant(static_cast<long>(r.area_.colCount()));
                          case Kind::Cells: break;
                          }
                          return Variant(static_cast<long>(r.area_.rowCount()) * r.area_.colCount());
                      })
            .property(
                "Address",
                [](R& r, const Params& p) {
                    r.ref_.sheet();
                    return Variant(addressText(r.area_, p.has(0) ? argBool(p[0]) : true, p.has(1) ? argBool(p[1]) : true));
                },
                {}, {"RowAbsolute", "ColumnAbsolute", "ReferenceStyle", "External", "RelativeTo"})
            .property(
                "Item", [](R& r, const Params& p) { return Variant(itemOf(r, p)); }, {}, {"RowIndex", "ColumnIndex"})
            .property(
                "Range", [](R& r, const Params& p) { return Variant(rangeOf(r.ref_, r.area_, p)); }, {}, {"Cell1", "Cell2"})
            .property(
                "Cells", [](R& r, const Params& p) { return Variant(cellsOf(r.ref_, r.area_, p)); }, {},
                {"RowIndex", "ColumnIndex"})
            .property(
                "Rows", [](R& r, const Params& p) { return Variant(rowsOf(r.ref_, r.area_, p)); }, {}, {"Index"})
            .property(
                "Columns", [](R& r, const Params& p) { return Variant(columnsOf(r.ref_, r.area_, p)); }, {}, {"Index"})
            .property("EntireRow",
                      [](R& r, const Params&) {
                          r.ref_.sheet();
                          return Variant(make<Range>(r.ref_, calc::Range::rows(r.area_.row1, r.area_.row2), Kind::Rows));
                      })
            .property("EntireColumn",
                      [](R& r, const Params&) {
                          r.ref_.sheet();
                          return Variant(make<Range>(r.ref_, calc::Range::cols(r.area_.col1, r.area_.col2), Kind::Columns));
                      })
            .property(
                "Offset",
                [](R& r, const Params& p) {
                    r.ref_.sheet();
                    const long dr = p.has(0) ? argInRange(p[0], -calc::kMaxRows, calc::kMaxRows) : 0;
                    const long dc = p.has(1) ? argInRange(p[1], -calc::kMaxCols, calc::kMaxCols) : 0;
                    return Variant(make<Range>(r.ref_, requireArea(shifted(r.area_, static_cast<int>(dr), static_cast<int>(dc)))));
                },
                {}, {"RowOffset", "ColumnOffset"})
            .property(
                "Resize",
                [](R& r, const Params& p) {
                    r.ref_.sheet();
                    const long rows = p.has(0) ? argInRange(p[0], 1, calc::kMaxRows) : r.area_.rowCount();
                    const long cols = p.has(1) ? argInRange(p[1], 1, calc::kMaxCols) : r.area_.colCount();
                    const calc::Range a{r.area_.row1, r.area_.col1, r.area_.row1 + static_cast<int>(rows) - 1,
                                        r.area_.col1 + static_cast<int>(cols) - 1};
                    return Variant(make<Range>(r.ref_, requireArea(a)));
                },
                {}, {"RowSize", "ColumnSize"})
            .property(
                "End",
                [](R& r, const Params& p) {
                    const calc::CellPos at = endFrom(r.ref_.sheet(), r.area_.topLeft(), static_cast<int>(argLong(p[0])));
                    return Variant(make<Range>(r.ref_, calc::Range::cell(at)));
                },
                {}, {"Direction"})
            .property("MergeArea",
                      [](R& r, const Params&) {
                          const auto m = r.ref_.sheet().mergeAt(r.area_.topLeft());
                          return Variant(make<Range>(r.ref_, m ? *m : calc::Range::cell(r.area_.topLeft())));
                      })
            .property(
                "Value",
                [](R& r, const Params&) {
                    const calc::Workbook& wb = r.ref_.model();
                    const calc::Sheet& sheet = r.ref_.sheet();
                    return perCell(r.area_, [&](calc::CellPos p) { return cellValue(wb, sheet, p); });
                },
                [](R& r, const Params&, const Variant& v) { writeContent(r, v, calc::Notation::A1); },
                {"RangeValueDataType"})
            .property(
                "Value2",
                [](R& r, const Params&) {
                    const calc::Sheet& sheet = r.ref_.sheet();
                    // a lazily calculating engine brings the formulas read here up to date
                    r.ref_.model().hooks().refresh(r.ref_.model(), sheet.id(), r.area_);
                    return perCell(r.area_, [&](calc::CellPos p) { return sheet.value(p); });
                },
                [](R& r, const Params&, const Variant& v) { writeContent(r, v, calc::Notation::A1); })
            .property(
                "Formula",
                [](R& r, const Params&) {
                    return perCell(r.area_, [&](calc::CellPos p) { return formulaOf(r.ref_, p, calc::Notation::A1); });
                },
                [](R& r, const Params&, const Variant& v) { writeContent(r, v, calc::Notation::A1); })
            .property(
                "Text",
                [](R& r, const Params&) {
                    // the text the cells show; Null when they show different texts
                    const calc::Workbook& wb = r.ref_.model();
                    const calc::Sheet& sheet = r.ref_.sheet();
                    blockSize(r.area_);
                    std::optional<std::string> shown;
                    for (int row = r.area_.row1; row <= r.area_.row2; ++row)
                        for (int col = r.area_.col1; col <= r.area_.col2; ++col) {
                            const calc::CellPos p{row, col};
                            std::string t = numfmt::format(cellValue(wb, sheet, p),
                                                           wb.styles().get(sheet.styleAt(p)).numberFormat);
                            if (shown && *shown != t)
                                return Variant::null();
                            shown = std::move(t);
                        }
                    return Variant(std::move(*shown));
                })
            .property(
                "FormulaR1C1",
                [](R& r, const Params&) {
                    return perCell(r.area_, [&](calc::CellPos p) { return formulaOf(r.ref_, p, calc::Notation::R1C1); });
                },
                [](R& r, const Params&, const Variant& v) { writeContent(r, v, calc::Notation::R1C1); })
            .property("PrefixCharacter",
                      [](R& r, const Params&) {
                          // the top-left cell's: "'" for a text entered behind an apostrophe
                          const calc::Workbook& wb = r.ref_.model();
                          const calc::Sheet& sheet = r.ref_.sheet();
                          return Variant(wb.styles().get(sheet.styleAt(r.area_.topLeft())).quotePrefix ? "'" : "");
                      })
            .property("HasFormula",
                      [](R& r, const Params&) {
                          const calc::Sheet& sheet = r.ref_.sheet();
                          blockSize(r.area_);
                          int with = 0, without = 0;
                          for (int row = r.area_.row1; row <= r.area_.row2; ++row)
                              for (int col = r.area_.col1; col <= r.area_.col2; ++col) {
                                  const calc::Cell* c = sheet.cell({row, col});
                                  (c && c->hasFormula() ? with : without)++;
                              }
                          return with && without ? Variant::null() : Variant(with > 0);
                      })
            .method("ClearContents",
                    [](R& r, const Params&) {
                        calc::clearContents(r.ref_.model(), r.ref_.sheet(), r.area_);
                        r.ref_.touch();
                        return Variant(true);
                    })
            .method("Select",
                    [](R& r, const Params&) {
                        select(r);
                        return Variant(true);
                    })
            .method("Activate",
                    [](R& r, const Params&) {
                        auto& view = r.ref_.sheet().view();
                        const bool inside = r.area_.isCell() && !view.selection.empty() &&
                                            view.selection.front().contains(r.area_.topLeft());
                        if (inside && r.ref_.isActive())
                            view.activeCell = r.area_.topLeft();
                        else
                            select(r);
                        return Variant(true);
                    })
            .method(
                "Insert",
                [](R& r, const Params&) {
                    insert(r);
                    return Variant(true);
                },
                {"Shift", "CopyOrigin"})
            .method(
                "Delete",
                [](R& r, const Params&) {
                    remove(r);
                    return Variant(true);
                },
                {"Shift"})
            .method(
                "Copy",
                [](R& r, const Params& p) {
                    copyRange(r, p.has(0) ? p[0] : Variant());
                    return Variant(true);
                },
                {"Destination"})
            .method(
                "PasteSpecial",
                [](R& r, const Params& p) {
                    pasteSpecial(r, p.has(0) ? static_cast<int>(argLong(p[0])) : xl::PasteAll);
                    return Variant(true);
                },
                {"Paste", "Operation", "SkipBlanks", "Transpose"}));
    return table;
}

} // namespace office::excel
