#include "office/automation/vb.h"
#include "office/calc/cell_edits.h"
#include "office/calc/errors.h"
#include "office/excel/formats.h"
#include "office/excel/range_members.h"

#include <algorithm>
#include <cmath>
#include <set>

namespace office::excel {

namespace {

// Beyond this many cells a uniform read looks at the stored cells and the row and column formats
// instead of every position.
constexpr long long kExactCells = 4096;

bool rowsAxis(const Range& r)
{
    const calc::Range& a = r.area();
    if (a.wholeRows() && a.wholeCols())
        return r.kind() != Range::Kind::Columns;
    return a.wholeRows() || !a.wholeCols();
}

Variant uniformRows(const calc::Sheet& sheet, const calc::Range& a, const std::function<Variant(int)>& read)
{
    // rows without properties all read the same as one of them; look at those that have some
    Variant first = read(a.row1);
    bool blankSeen = false;
    int checked = 0;
    for (int r = a.row1; r <= a.row2; ++r) {
        if (sheet.rowProps(r).isDefault()) {
            if (blankSeen)
                continue;
            blankSeen = true;
        }
        if (!(read(r) == first))
            return Variant::null();
        if (++checked > calc::kMaxRows)
            break;
    }
    return first;
}

Variant uniformCols(const calc::Range& a, const std::function<Variant(int)>& read)
{
    Variant first = read(a.col1);
    for (int c = a.col1 + 1; c <= a.col2; ++c)
        if (!(read(c) == first))
            return Variant::null();
    return first;
}

void format(const Range& r, const std::function<void(calc::Style&)>& change)
{
    calc::formatCells(r.ref().model(), r.ref().sheet(), r.area(), change);
    r.ref().touch();
}

template <class E>
E enumArg(const Variant& v, std::initializer_list<E> allowed)
{
    const long n = argLong(v);
    for (E e : allowed)
        if (static_cast<long>(e) == n)
            return e;
    failApp("The value is not one the property takes.");
}

int rotationArg(const Variant& v)
{
    switch (argLong(v)) {
    case -4128: return 0;                         // xlHorizontal
    case -4166: return calc::kRotationVertical;   // xlVertical
    case -4171: return 90;                        // xlUpward
    case -4170: return -90;                       // xlDownward
    default: return static_cast<int>(argInRange(v, -90, 90));
    }
}

// What AutoFit measures: the text a cell shows, a CJK character counting two units.
double textUnits(const Variant& v)
{
    if (v.isEmpty())
        return 0;
    const std::string text = vb::CStr(v.isError() ? Variant(std::string(errorText(v.error()))) : v);
    double units = 0;
    for (std::size_t i = 0; i < text.size();) {
        const auto c = static_cast<unsigned char>(text[i]);
        const std::size_t n = c >= 0xF0 ? 4 : c >= 0xE0 ? 3 : c >= 0xC0 ? 2 : 1;
        units += n >= 3 ? 2 : 1;
        i += n;
    }
    return units;
}

void autoFit(const Range& r)
{
    const SheetRef& ref = r.ref();
    calc::Sheet& sheet = ref.sheet();
    const calc::Range& a = r.area();
    if (r.kind() == Range::Kind::Rows || (a.wholeRows() && !a.wholeCols()))
        return; // row heights follow the font, which the engine does not measure
    std::vector<double> widest(static_cast<std::size_t>(a.colCount()), 0);
    sheet.cells().forCells(a, [&](calc::CellPos p, const calc::Cell& c) {
        auto& w = widest[static_cast<std::size_t>(p.col - a.col1)];
        w = std::max(w, textUnits(c.value));
    });
    for (int c = a.col1; c <= a.col2; ++c) {
        const double w = widest[static_cast<std::size_t>(c - a.col1)];
        if (w > 0)
            calc::setColumnWidth(ref.model(), sheet, c, c, std::min(w + 0.75, calc::kMaxColumnWidth));
    }
    ref.touch();
}

} // namespace

Variant uniformStyle(const SheetRef& ref, const calc::Range& area,
                     const std::function<Variant(const calc::Style&)>& read)
{
    const calc::Workbook& wb = ref.model();
    const calc::Sheet& sheet = ref.sheet();
    std::set<calc::StyleId> ids;
    if (static_cast<long long>(area.rowCount()) * area.colCount() <= kExactCells) {
        for (int r = area.row1; r <= area.row2; ++r)
            for (int c = area.col1; c <= area.col2; ++c)
                ids.insert(sheet.styleAt({r, c}));
    } else {
        sheet.cells().forCells(area, [&](calc::CellPos, const calc::Cell& c) { ids.insert(c.style); });
        sheet.cells().forRows(area.row1, area.row2, [&](const calc::CellStore::Row& row) {
            if (row.props.style)
                ids.insert(*row.props.style);
        });
        for (int c = area.col1; c <= area.col2; ++c)
            ids.insert(sheet.colProps(c).style.value_or(calc::kDefaultStyle));
    }
    std::optional<Variant> value;
    for (calc::StyleId id : ids) {
        Variant v = read(wb.styles().get(id));
        if (value && !(*value == v))
            return Variant::null();
        value = std::move(v);
    }
    return value.value_or(Variant());
}

std::string fontStyleName(bool bold, bool italic)
{
    if (bold && italic)
        return "加粗 倾斜";
    if (bold)
        return "加粗";
    return italic ? "倾斜" : "常规";
}

MemberTableOf<Range>&& withFormatMembers(MemberTableOf<Range>&& table)
{
    using R = Range;
    auto style = [](R& r, std::function<Variant(const calc::Style&)> read) {
        return uniformStyle(r.ref(), r.area(), read);
    };
    return std::move(table)
        .property(
            "RowHeight",
            [](R& r, const Params&) {
                const calc::Sheet& sheet = r.ref().sheet();
                return uniformRows(sheet, r.area(), [&](int row) { return Variant(sheet.rowHeight(row)); });
            },
            [](R& r, const Params&, const Variant& v) {
                calc::setRowHeight(r.ref().model(), r.ref().sheet(), r.area().row1, r.area().row2, argDouble(v));
                r.ref().touch();
            })
        .property(
            "ColumnWidth",
            [](R& r, const Params&) {
                const calc::Sheet& sheet = r.ref().sheet();
                return uniformCols(r.area(), [&](int col) { return Variant(sheet.columnWidth(col)); });
            },
            [](R& r, const Params&, const Variant& v) {
                calc::setColumnWidth(r.ref().model(), r.ref().sheet(), r.area().col1, r.area().col2, argDouble(v));
                r.ref().touch();
            })
        .property(
            "Hidden",
            [](R& r, const Params&) {
                const calc::Sheet& sheet = r.ref().sheet();
                const calc::Range& a = r.area();
                if (!a.wholeRows() && !a.wholeCols())
                    failApp("Unable to get the Hidden property of the Range class: not whole rows or columns.");
                if (rowsAxis(r))
                    return uniformRows(sheet, a, [&](int row) { return Variant(sheet.rowHidden(row)); });
                return uniformCols(a, [&](int col) { return Variant(sheet.columnHidden(col)); });
            },
            [](R& r, const Params&, const Variant& v) {
                const calc::Range& a = r.area();
                if (!a.wholeRows() && !a.wholeCols())
                    failApp("Unable to set the Hidden property of the Range class: not whole rows or columns.");
                if (rowsAxis(r))
                    calc::setRowsHidden(r.ref().model(), r.ref().sheet(), a.row1, a.row2, argBool(v));
                else
                    calc::setColumnsHidden(r.ref().model(), r.ref().sheet(), a.col1, a.col2, argBool(v));
                r.ref().touch();
            })
        .property(
            "Locked", [style](R& r, const Params&) { return style(r, [](const calc::Style& s) { return Variant(s.locked); }); },
            [](R& r, const Params&, const Variant& v) {
                calc::setLocked(r.ref().model(), r.ref().sheet(), r.area(), argBool(v));
                r.ref().touch();
            })
        .property(
            "FormulaHidden",
            [style](R& r, const Params&) { return style(r, [](const calc::Style& s) { return Variant(s.formulaHidden); }); },
            [](R& r, const Params&, const Variant& v) {
                calc::setFormulaHidden(r.ref().model(), r.ref().sheet(), r.area(), argBool(v));
                r.ref().touch();
            })
        .property(
            "NumberFormat",
            [style](R& r, const Params&) { return style(r, [](const calc::Style& s) { return Variant(s.numberFormat); }); },
            [](R& r, const Params&, const Variant& v) {
                const std::string code = argText(v);
                format(r, [&](calc::Style& s) { s.numberFormat = code.empty() ? calc::kGeneralFormat : code; });
            })
        // this office has one locale: the local format codes are the codes
        .property(
            "NumberFormatLocal",
            [style](R& r, const Params&) { return style(r, [](const calc::Style& s) { return Variant(s.numberFormat); }); },
            [](R& r, const Params&, const Variant& v) {
                const std::string code = argText(v);
                format(r, [&](calc::Style& s) { s.numberFormat = code.empty() ? calc::kGeneralFormat : code; });
            })
        .property(
            "HorizontalAlignment",
            [style](R& r, const Params&) {
                return style(r, [](const calc::Style& s) { return Variant(static_cast<long>(s.alignment.horizontal)); });
            },
            [](R& r, const Params&, const Variant& v) {
                using H = calc::HAlign;
                const H h = enumArg<H>(v, {H::General, H::Left, H::Center, H::Right, H::Fill, H::Justify,
                                           H::CenterAcrossSelection, H::Distributed});
                format(r, [h](calc::Style& s) { s.alignment.horizontal = h; });
            })
        .property(
            "VerticalAlignment",
            [style](R& r, const Params&) {
                return style(r, [](const calc::Style& s) { return Variant(static_cast<long>(s.alignment.vertical)); });
            },
            [](R& r, const Params&, const Variant& v) {
                using V = calc::VAlign;
                const V a = enumArg<V>(v, {V::Top, V::Center, V::Bottom, V::Justify, V::Distributed});
                format(r, [a](calc::Style& s) { s.alignment.vertical = a; });
            })
        .property(
            "WrapText",
            [style](R& r, const Params&) { return style(r, [](const calc::Style& s) { return Variant(s.alignment.wrapText); }); },
            [](R& r, const Params&, const Variant& v) {
                const bool b = argBool(v);
                format(r, [b](calc::Style& s) { s.alignment.wrapText = b; });
            })
        .property(
            "ShrinkToFit",
            [style](R& r, const Params&) {
                return style(r, [](const calc::Style& s) { return Variant(s.alignment.shrinkToFit); });
            },
            [](R& r, const Params&, const Variant& v) {
                const bool b = argBool(v);
                format(r, [b](calc::Style& s) { s.alignment.shrinkToFit = b; });
            })
        .property(
            "IndentLevel",
            [style](R& r, const Params&) {
                return style(r, [](const calc::Style& s) { return Variant(static_cast<long>(s.alignment.indent)); });
            },
            [](R& r, const Params&, const Variant& v) {
                const int n = static_cast<int>(argInRange(v, 0, 15));
                format(r, [n](calc::Style& s) { s.alignment.indent = n; });
            })
        // AddIndent matters only for distributed alignment, which the commands never set: taken, not kept
        .property(
            "AddIndent", [](R& r, const Params&) { return r.ref().sheet(), Variant(false); },
            [](R& r, const Params&, const Variant& v) {
                argBool(v);
                format(r, [](calc::Style&) {});
            })
        .property(
            "Orientation",
            [style](R& r, const Params&) {
                return style(r, [](const calc::Style& s) {
                    const int rot = s.alignment.rotation;
                    return Variant(rot == calc::kRotationVertical ? -4166L : rot == 0 ? -4128L : static_cast<long>(rot));
                });
            },
            [](R& r, const Params&, const Variant& v) {
                const int rot = rotationArg(v);
                format(r, [rot](calc::Style& s) { s.alignment.rotation = rot; });
            })
        .property(
            "MergeCells",
            [](R& r, const Params&) {
                const calc::Sheet& sheet = r.ref().sheet();
                const calc::Range& a = r.area();
                if (auto m = sheet.mergeAt(a.topLeft()); m && m->contains(a))
                    return Variant(true);
                const bool any = std::any_of(sheet.merges().begin(), sheet.merges().end(),
                                             [&](const calc::Range& m) { return m.intersects(a); });
                return any ? Variant::null() : Variant(false);
            },
            [](R& r, const Params&, const Variant& v) {
                if (argBool(v))
                    calc::merge(r.ref().model(), r.ref().sheet(), r.area());
                else
                    calc::unmerge(r.ref().model(), r.ref().sheet(), r.area());
                r.ref().touch();
            })
        .method(
            "Merge",
            [](R& r, const Params& p) {
                const calc::Range& a = r.area();
                calc::Sheet& sheet = r.ref().sheet();
                if (p.has(0) && argBool(p[0])) {
                    // one merged area per row, all or none: what could refuse is checked first
                    if (!sheet.protection().mayMerge())
                        calc::fail(calc::why::ProtectedSheet);
                    for (int row = a.row1; row <= a.row2; ++row)
                        if (sheet.cutsMerge({row, a.col1, row, a.col2}))
                            calc::fail(calc::why::PartialMerge);
                    for (int row = a.row1; row <= a.row2; ++row)
                        calc::merge(r.ref().model(), sheet, {row, a.col1, row, a.col2});
                } else {
                    calc::merge(r.ref().model(), sheet, a);
                }
                r.ref().touch();
                return Variant();
            },
            {"Across"})
        .method("UnMerge",
                [](R& r, const Params&) {
                    calc::unmerge(r.ref().model(), r.ref().sheet(), r.area());
                    r.ref().touch();
                    return Variant();
                })
        .method("AutoFit",
                [](R& r, const Params&) {
                    autoFit(r);
                    return Variant(true);
                })
        .property("Font", [](R& r, const Params&) { return r.ref().sheet(), Variant(make<Font>(r.ref(), r.area())); })
        .property("Interior",
                  [](R& r, const Params&) { return r.ref().sheet(), Variant(make<Interior>(r.ref(), r.area())); })
        .property(
            "Borders",
            [](R& r, const Params& p) {
                r.ref().sheet();
                auto borders = std::make_shared<Borders>(r.ref(), r.area());
                return p.has(0) ? Variant(borders->item(p[0])) : Variant(ObjectRef(borders));
            },
            {}, {"Index"});
}

} // namespace office::excel
