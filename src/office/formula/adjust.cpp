#include "office/formula/adjust.h"

#include "office/formula/text_units.h"

#include <algorithm>
#include <memory>

namespace office::formula {
namespace {

bool isRowEdit(EditKind k) { return k == EditKind::InsertRows || k == EditKind::DeleteRows; }
bool isInsert(EditKind k) { return k == EditKind::InsertRows || k == EditKind::InsertCols; }

// One coordinate of a single cell after the edit; nullopt when deleted or pushed off the grid.
std::optional<int> moveOne(int x, const GridEdit& e, int max)
{
    if (isInsert(e.kind)) {
        if (x < e.first)
            return x;
        return x + e.count <= max ? std::optional<int>(x + e.count) : std::nullopt;
    }
    const int last = e.first + e.count - 1;
    if (x < e.first)
        return x;
    if (x <= last)
        return std::nullopt;
    return x - e.count;
}

// A span lo..hi after the edit; nullopt when wholly deleted or pushed off the grid.
std::optional<std::pair<int, int>> moveSpan(int lo, int hi, const GridEdit& e, int max)
{
    if (isInsert(e.kind)) {
        if (hi < e.first) // ends above the insertion: stays, even when it ends just above it
            return std::pair{lo, hi};
        if (lo >= e.first) {
            if (lo + e.count > max)
                return std::nullopt;
            return std::pair{lo + e.count, std::min(hi + e.count, max)};
        }
        return std::pair{lo, std::min(hi + e.count, max)}; // spans the insertion: grows
    }
    const int last = e.first + e.count - 1;
    if (lo >= e.first && hi <= last)
        return std::nullopt;
    const int nlo = lo < e.first ? lo : (lo > last ? lo - e.count : e.first);
    const int nhi = hi < e.first ? hi : (hi > last ? hi - e.count : e.first - 1);
    return std::pair{nlo, nhi};
}

void makeRefError(Node& n)
{
    n.kind = NodeKind::Error;
    n.number = static_cast<double>(CellError::Ref);
    n.shape = AreaShape::Cells;
    n.a = n.b = {};
}

// A coordinate written the same way (absolute or relative) for its new target seen from `base`.
Coord rewrite(Coord old, int target, int base)
{
    return old.absolute ? Coord{target, true} : Coord{target - base, false};
}

bool referenceNode(const Node& n) { return n.kind == NodeKind::Cell || n.kind == NodeKind::Area; }

} // namespace

bool sameSheetName(std::string_view a, std::string_view b)
{
    return compareTextIgnoringCase(a, b) == 0;
}

std::optional<GridPos> positionAfterEdit(std::string_view sheet, GridPos at, const GridEdit& edit)
{
    if (!sameSheetName(sheet, edit.sheet))
        return at;
    if (isRowEdit(edit.kind)) {
        const auto r = moveOne(at.row, edit, kMaxRow);
        return r ? std::optional<GridPos>({*r, at.col}) : std::nullopt;
    }
    const auto c = moveOne(at.col, edit, kMaxCol);
    return c ? std::optional<GridPos>({at.row, *c}) : std::nullopt;
}

std::optional<Formula> adjustForEdit(const Formula& f, const FormulaSite& site, const GridEdit& edit)
{
    // Sheet names are compared once each, not once per reference.
    const std::size_t count = f.sheetNames().size();
    const auto namesEdited = std::make_unique<bool[]>(count);
    for (std::size_t i = 0; i < count; ++i) {
        const SheetName& s = f.sheetNames()[i];
        namesEdited[i] = s.book.empty() && sameSheetName(s.sheet, edit.sheet);
    }
    return adjustForEdit(f, site.at, sameSheetName(site.sheet, edit.sheet), {namesEdited.get(), count}, edit);
}

std::optional<Formula> adjustForEdit(const Formula& f, GridPos at, bool siteEdited,
                                     std::span<const bool> namesEdited, const GridEdit& edit)
{
    const GridPos from = at;
    const bool rows = isRowEdit(edit.kind);
    const int max = rows ? kMaxRow : kMaxCol;
    // A formula in a deleted cell goes with it; its references are then read from where it was.
    GridPos to = from;
    if (siteEdited) {
        int& x = rows ? to.row : to.col;
        x = moveOne(x, edit, max).value_or(x);
    }

    std::optional<Formula> out; // copied at the first change only: most formulas do not change
    for (std::uint32_t i = 0; i < f.nodes().size(); ++i) {
        const Node& n = f.node(i);
        if (!referenceNode(n))
            continue;
        const SheetName* s = f.sheetOf(n);
        if (s && !s->book.empty() && from == to)
            continue; // another workbook, and the formula stays put
        const bool edited = s ? namesEdited[static_cast<std::size_t>(n.sheet)] : siteEdited;

        // Absolute targets from the old cell.
        int r1 = n.a.row.resolve(from.row, kMaxRow), c1 = n.a.col.resolve(from.col, kMaxCol);
        int r2 = n.b.row.resolve(from.row, kMaxRow), c2 = n.b.col.resolve(from.col, kMaxCol);
        Node m = n;
        bool gone = false;
        const bool moves = n.kind == NodeKind::Cell || n.shape == AreaShape::Cells ||
                           (rows ? n.shape == AreaShape::Rows : n.shape == AreaShape::Cols);
        if (edited && moves) {
            int& x1 = rows ? r1 : c1;
            int& x2 = rows ? r2 : c2;
            if (n.kind == NodeKind::Cell) {
                const auto x = moveOne(x1, edit, max);
                gone = !x;
                x1 = x2 = x.value_or(x1);
            } else {
                const bool ordered = x1 <= x2;
                const auto span = moveSpan(std::min(x1, x2), std::max(x1, x2), edit, max);
                gone = !span;
                if (span) {
                    x1 = ordered ? span->first : span->second;
                    x2 = ordered ? span->second : span->first;
                }
            }
        }
        if (gone) {
            makeRefError(m);
        } else {
            m.a = {rewrite(n.a.row, r1, to.row), rewrite(n.a.col, c1, to.col)};
            m.b = {rewrite(n.b.row, r2, to.row), rewrite(n.b.col, c2, to.col)};
        }
        if (m.kind != n.kind || !(m.a == n.a) || !(m.b == n.b)) {
            if (!out)
                out = f;
            out->mutableNode(i) = m;
        }
    }
    return out;
}

std::optional<Formula> adjustForPaste(const Formula& f, GridPos from, GridPos to)
{
    std::optional<Formula> out;
    auto offGrid = [&](const Coord& c, int fromBase, int toBase, int max) {
        if (c.absolute)
            return false;
        const int target = c.resolve(fromBase, max) + (toBase - fromBase);
        return target < 1 || target > max;
    };
    for (std::uint32_t i = 0; i < f.nodes().size(); ++i) {
        const Node& n = f.node(i);
        if (!referenceNode(n))
            continue;
        bool bad = false;
        const bool rowsMatter = n.kind == NodeKind::Cell || n.shape != AreaShape::Cols;
        const bool colsMatter = n.kind == NodeKind::Cell || n.shape != AreaShape::Rows;
        for (const CellRef* r : {&n.a, &n.b}) {
            if (rowsMatter)
                bad = bad || offGrid(r->row, from.row, to.row, kMaxRow);
            if (colsMatter)
                bad = bad || offGrid(r->col, from.col, to.col, kMaxCol);
        }
        Node m = n;
        if (bad) {
            makeRefError(m);
        } else {
            // A relative offset that reached its cell by wrapping round is written out plainly.
            auto plain = [](Coord c, int fromBase, int toBase, int max) {
                if (c.absolute)
                    return c;
                return Coord{c.resolve(fromBase, max) + (toBase - fromBase) - toBase, false};
            };
            if (rowsMatter) {
                m.a.row = plain(n.a.row, from.row, to.row, kMaxRow);
                m.b.row = plain(n.b.row, from.row, to.row, kMaxRow);
            }
            if (colsMatter) {
                m.a.col = plain(n.a.col, from.col, to.col, kMaxCol);
                m.b.col = plain(n.b.col, from.col, to.col, kMaxCol);
            }
        }
        if (m.kind != n.kind || !(m.a == n.a) || !(m.b == n.b)) {
            if (!out)
                out = f;
            out->mutableNode(i) = m;
        }
    }
    return out;
}

std::optional<Formula> adjustForRename(const Formula& f, std::string_view oldName, std::string_view newName)
{
    std::optional<Formula> out;
    for (std::size_t i = 0; i < f.sheetNames().size(); ++i) {
        const SheetName& s = f.sheetNames()[i];
        if (s.book.empty() && sameSheetName(s.sheet, oldName)) {
            if (!out)
                out = f;
            out->mutableSheet(static_cast<std::int32_t>(i)).sheet = std::string(newName);
        }
    }
    return out;
}

} // namespace office::formula
