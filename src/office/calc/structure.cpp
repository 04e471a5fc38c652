#include "office/calc/structure.h"

#include "office/calc/errors.h"
#include "office/calc/structure_engine.h"

#include <algorithm>

namespace office::calc {

std::optional<std::pair<int, int>> adjustSpan(int first, int last, const StructuralEdit& edit)
{
    const int limit = edit.axis == Axis::Rows ? kMaxRows : kMaxCols;
    if (edit.insert) {
        if (first >= edit.first) first += edit.count;
        if (last >= edit.first) last += edit.count;
        if (first > limit) return std::nullopt;
        return std::pair{first, std::min(last, limit)};
    }
    const int d1 = edit.first, d2 = edit.first + edit.count - 1;
    const int a = first < d1 ? first : first > d2 ? first - edit.count : d1;
    const int b = last < d1 ? last : last > d2 ? last - edit.count : d1 - 1;
    if (b < a) return std::nullopt;
    return std::pair{a, b};
}

std::optional<Range> adjustRange(const Range& r, const StructuralEdit& edit)
{
    Range out = r;
    // a span that covers the whole axis stays whole (a whole column keeps all its rows)
    if (edit.axis == Axis::Rows) {
        if (r.wholeCols()) return out;
        auto s = adjustSpan(r.row1, r.row2, edit);
        if (!s) return std::nullopt;
        out.row1 = s->first;
        out.row2 = s->second;
    } else {
        if (r.wholeRows()) return out;
        auto s = adjustSpan(r.col1, r.col2, edit);
        if (!s) return std::nullopt;
        out.col1 = s->first;
        out.col2 = s->second;
    }
    return out;
}

void checkStructuralEdit(const Workbook& wb, const Sheet& sheet, const StructuralEdit& e)
{
    const bool rows = e.axis == Axis::Rows;
    const int limit = rows ? kMaxRows : kMaxCols;
    if (e.count < 1 || e.first < 1 || e.first + e.count - 1 > limit) fail(why::BadArea);
    const auto& prot = sheet.protection();
    const Range moved =
        rows ? Range::rows(e.first, e.first + e.count - 1) : Range::cols(e.first, e.first + e.count - 1);
    if (e.insert) {
        if (!(rows ? prot.mayInsertRows() : prot.mayInsertColumns())) fail(why::ProtectedSheet);
        // what would be pushed off the grid must be blank
        const int from = std::max(e.first, limit - e.count + 1);
        const Range tail = rows ? Range::rows(from, kMaxRows) : Range::cols(from, kMaxCols);
        if (sheet.cells().anyContent(tail) || std::any_of(sheet.merges().begin(), sheet.merges().end(),
                                                          [&](const Range& m) { return m.intersects(tail); }))
            fail(why::OffGrid);
    } else {
        const bool locked = !prot.mayWriteCell(true) && sheet.anyLocked(moved, wb.styles());
        if (!(rows ? prot.mayDeleteRows(locked) : prot.mayDeleteColumns(locked))) fail(why::ProtectedSheet);
    }
}

EditPlan planStructuralEdit(const Workbook& wb, const StructuralEdit& edit)
{
    EditPlan plan{edit, {}, {}, {}};
    auto& hooks = wb.hooks();
    auto plan1 = [&](const Sheet& s, CellPos before, const FormulaPtr& formula) {
        CellPos after = before;
        if (s.id() == edit.sheet) {
            const auto moved = edit.map(edit.axis == Axis::Rows ? before.row : before.col);
            if (!moved) return; // the cell goes with the deleted rows
            (edit.axis == Axis::Rows ? after.row : after.col) = *moved;
            if (!validPos(after)) return;
        }
        if (auto f = hooks.adjust(wb, *formula, s.id(), before, after, edit))
            plan.formulas.push_back({s.id(), after, std::move(f)});
    };
    if (const auto cells = hooks.formulasToAdjust(wb, edit)) {
        for (const auto& [sheet, pos] : *cells)
            if (wb.indexOf(sheet) >= 0)
                if (const Cell* c = wb.sheet(sheet).cell(pos); c && c->formula)
                    plan1(wb.sheet(sheet), pos, c->formula);
    } else {
        for (int i = 0; i < wb.sheetCount(); ++i) {
            const Sheet& s = wb.sheetAt(i);
            if (s.cells().formulaCount() == 0) continue;
            if (s.id() != edit.sheet && !hooks.mayReach(wb, s.id(), edit.sheet)) continue;
            for (const auto& row : s.cells().rows()) {
                if (row.formulas == 0) continue;
                for (const auto& e : row.cells)
                    if (e.cell.hasFormula()) plan1(s, {row.index, e.col}, e.cell.formula);
            }
        }
    }
    const auto& names = wb.names();
    for (std::size_t i = 0; i < names.size(); ++i)
        if (names[i].formula)
            if (auto f = hooks.adjustName(wb, *names[i].formula, edit))
                plan.names.push_back({i, std::move(f)});
    return plan;
}

namespace {

void moveRanges(std::vector<Range>& ranges, const StructuralEdit& e, bool dropSingleCells)
{
    std::vector<Range> out;
    for (const auto& r : ranges)
        if (auto moved = adjustRange(r, e); moved && !(dropSingleCells && moved->isCell()))
            out.push_back(*moved);
    ranges = std::move(out);
}

void moveSpan(std::optional<std::pair<int, int>>& span, const StructuralEdit& e)
{
    if (span) span = adjustSpan(span->first, span->second, e);
}

void moveColumnProps(Sheet& sheet, const StructuralEdit& e)
{
    std::vector<std::pair<int, ColProps>> moved;
    for (const auto& [col, props] : sheet.columns())
        if (auto c = e.map(col); c && *c <= kMaxCols) moved.emplace_back(*c, props);
    for (const auto& [col, props] : std::vector(sheet.columns()))
        sheet.setColProps(col, ColProps{});
    for (const auto& [col, props] : moved)
        sheet.setColProps(col, props);
}

} // namespace

void applyStructuralEdit(Workbook& wb, Sheet& sheet, const EditPlan& plan)
{
    const StructuralEdit& e = plan.edit;
    const bool rows = e.axis == Axis::Rows;
    if (rows) {
        if (e.insert)
            sheet.cells().insertRows(e.first, e.count);
        else
            sheet.cells().deleteRows(e.first, e.count);
        std::vector<int> breaks;
        for (int b : sheet.rowBreaks())
            if (auto m = e.map(b); m && *m <= kMaxRows) breaks.push_back(*m);
        sheet.rowBreaks() = std::move(breaks);
    } else {
        if (e.insert)
            sheet.cells().insertCols(e.first, e.count, plan.formatFromLeft);
        else
            sheet.cells().deleteCols(e.first, e.count);
        moveColumnProps(sheet, e);
    }
    moveRanges(sheet.merges(), e, true);
    if (sheet.carried())
        if (auto moved = sheet.carried()->moved(e)) sheet.setCarried(std::move(moved));
    PageSetup& ps = sheet.pageSetup();
    moveRanges(ps.printArea, e, false);
    if (rows)
        moveSpan(ps.titleRows, e);
    else
        moveSpan(ps.titleCols, e);

    for (const auto& f : plan.formulas)
        wb.sheet(f.sheet).cells().replaceFormula(f.pos, f.formula);
    for (const auto& n : plan.names)
        if (n.index < wb.names().size()) wb.names()[n.index].formula = n.formula;
    wb.hooks().structureChanged(wb, e);
}

namespace {

void run(Workbook& wb, Sheet& sheet, const StructuralEdit& edit)
{
    checkStructuralEdit(wb, sheet, edit);
    applyStructuralEdit(wb, sheet, planStructuralEdit(wb, edit));
}

} // namespace

void insertRows(Workbook& wb, Sheet& sheet, int at, int count)
{
    const StructuralEdit edit{sheet.id(), Axis::Rows, true, at, count};
    checkStructuralEdit(wb, sheet, edit);
    EditPlan plan = planStructuralEdit(wb, edit);
    // the format of the row above, read before anything moves
    RowProps props;
    std::vector<std::pair<int, StyleId>> styles;
    if (at > 1) {
        props = sheet.rowProps(at - 1);
        props.hidden = false;
        if (const auto* above = sheet.cells().row(at - 1))
            for (const auto& c : above->cells)
                if (c.cell.style != props.style.value_or(kDefaultStyle))
                    styles.emplace_back(c.col, c.cell.style);
    }
    applyStructuralEdit(wb, sheet, plan);
    for (int r = at; r < at + count; ++r) {
        sheet.setRowProps(r, props);
        for (const auto& [col, style] : styles)
            sheet.cells().setStyle({r, col}, style);
    }
}

void deleteRows(Workbook& wb, Sheet& sheet, int first, int count)
{
    run(wb, sheet, {sheet.id(), Axis::Rows, false, first, count});
}

void insertColumns(Workbook& wb, Sheet& sheet, int at, int count)
{
    const StructuralEdit edit{sheet.id(), Axis::Columns, true, at, count};
    checkStructuralEdit(wb, sheet, edit);
    EditPlan plan = planStructuralEdit(wb, edit);
    // the format of the column left, its cells' formats given as the cells move
    ColProps props;
    if (at > 1) {
        props = sheet.colProps(at - 1);
        props.hidden = false;
        plan.formatFromLeft = props.style.value_or(kDefaultStyle);
    }
    applyStructuralEdit(wb, sheet, plan);
    for (int c = at; c < at + count; ++c)
        sheet.setColProps(c, props);
}

void deleteColumns(Workbook& wb, Sheet& sheet, int first, int count)
{
    run(wb, sheet, {sheet.id(), Axis::Columns, false, first, count});
}

} // namespace office::calc
