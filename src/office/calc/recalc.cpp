// The dependency graph and the calculation of the formula engine (see recalc_state.h).

#include "office/calc/recalc_state.h"
#include "office/calc/workbook_provider.h"

#include <algorithm>
#include <cctype>
#include <string_view>
#include <tuple>

namespace office::calc {

namespace {

using State = FormulaEngine::State;

// Areas up to this many columns are indexed under each of their columns; wider ones per sheet.
constexpr int kColumnIndexed = 16;
// Up to this many cells an area is looked up position by position, beyond it by a scan.
constexpr std::size_t kProbeLimit = 4096;

bool intersects(const fx::Area& a, const fx::Area& b)
{
    return a.sheet == b.sheet && a.top <= b.bottom && b.top <= a.bottom && a.left <= b.right &&
           b.left <= a.right;
}

// The readers of `area` (current rows), each given once per index that holds it (duplicates are
// harmless); with `singleCells` false only those reading it through an area.
template <class F> void forReaders(State& s, const fx::Area& area, F&& f, bool singleCells = true)
{
    const State::Axes& axes = s.axesOf(area.sheet);
    auto key = [&](int row) { return axes.rows.key(row); };
    auto colKey = [&](int col) { return axes.cols.key(col); };
    auto overlaps = [&](const fx::Area& keyedArea) {
        return intersects(State::currentArea(keyedArea, axes), area);
    };
    if (!singleCells) {
        // the area indices below alone
    } else if (area.size() <= kProbeLimit) {
        for (int r = area.top; r <= area.bottom; ++r) {
            const int k = key(r);
            for (int c = area.left; c <= area.right; ++c)
                if (auto it = s.cellReaders.find({area.sheet, k, colKey(c)}); it != s.cellReaders.end())
                    for (const auto& reader : it->second)
                        f(reader);
        }
    } else if (auto cells = s.readCells.find(area.sheet); cells != s.readCells.end()) {
        auto readersOfRow = [&](int k, const State::Columns& cols) {
            for (auto c : cols)
                if (const int col = axes.cols.pos(c); col >= area.left && col <= area.right)
                    for (const auto& reader : s.cellReaders.at({area.sheet, k, c}))
                        f(reader);
        };
        // a few rows of a wide area row by row, a tall one by a scan of what is read
        if (std::size_t(area.rows()) <= kProbeLimit) {
            for (int r = area.top; r <= area.bottom; ++r)
                if (auto it = cells->second.find(key(r)); it != cells->second.end())
                    readersOfRow(it->first, it->second);
        } else {
            for (const auto& [k, cols] : cells->second)
                if (const int r = axes.rows.pos(k); r >= area.top && r <= area.bottom) readersOfRow(k, cols);
        }
    }
    if (!s.rowReaders.empty()) {
        if (std::size_t(area.rows()) <= s.rowReaders.size()) {
            for (int r = area.top; r <= area.bottom; ++r)
                if (auto it = s.rowReaders.find(rowKey(area.sheet, key(r))); it != s.rowReaders.end())
                    for (const auto& ar : it->second)
                        if (overlaps(ar.area)) f(ar.reader);
        } else {
            for (const auto& [k, readers] : s.rowReaders)
                for (const auto& ar : readers)
                    if (ar.area.sheet == area.sheet && overlaps(ar.area)) f(ar.reader);
        }
    }
    if (std::size_t(area.cols()) <= s.columnReaders.size()) {
        for (int c = area.left; c <= area.right; ++c)
            if (auto it = s.columnReaders.find(columnKey(area.sheet, colKey(c))); it != s.columnReaders.end())
                for (const auto& ar : it->second)
                    if (overlaps(ar.area)) f(ar.reader);
    } else {
        // fewer indexed columns than the area is wide (a whole row, everything below a row)
        for (const auto& [k, readers] : s.columnReaders)
            for (const auto& ar : readers)
                if (ar.area.sheet == area.sheet && overlaps(ar.area)) f(ar.reader);
    }
    if (s.wideReaders.empty()) return;
    if (auto it = s.wideReaders.find(area.sheet); it != s.wideReaders.end())
        for (const auto& ar : it->second)
            if (overlaps(ar.area)) f(ar.reader);
}

// The formula cells a node reads as written, with their keyed addresses.
template <class F> void forFormulaPrecedents(State& s, const State::Node& n, F&& f)
{
    for (const auto& k : n.precedents) {
        if (k.isCell()) {
            if (auto* node = s.node(k.topLeft())) f(k.topLeft(), *node);
            continue;
        }
        const Sheet* sheet = s.findOpen(k.sheet.book) ? s.sheet(k.sheet) : nullptr;
        if (!sheet || sheet->cells().formulaCount() == 0) continue;
        const fx::Area a = s.currentArea(k);
        if (a.top < 1) continue; // an end was deleted: the formula is being rewritten
        const State::Axes& axes = s.axesOf(a.sheet);
        sheet->cells().forRows(a.top, a.bottom, [&](const CellStore::Row& row) {
            if (row.formulas == 0) return;
            const int key = axes.rows.key(row.index);
            CellStore::forColumns(row, a.left, a.right, [&](const CellStore::Entry& e) {
                if (!e.cell.formula) return;
                if (auto it = s.nodes.find({a.sheet, key, axes.cols.key(e.col)}); it != s.nodes.end())
                    f(it->first, it->second);
            });
        });
    }
}

// Whether the formula calls a function whose result depends on where cells are, not only on what
// they hold.
bool readsPositions(const fx::Formula& f)
{
    for (const auto& n : f.nodes())
        if (n.kind == fx::NodeKind::Function) {
            const std::string& name = f.text(n);
            for (std::string_view p : {"ROW", "COLUMN", "CELL", "OFFSET"})
                if (std::equal(name.begin(), name.end(), p.begin(), p.end(), [](char a, char b) {
                        return std::toupper(static_cast<unsigned char>(a)) == b;
                    }))
                    return true;
        }
    return false;
}

bool readsNames(const fx::Formula& f)
{
    return std::any_of(f.nodes().begin(), f.nodes().end(),
                       [](const fx::Node& n) { return n.kind == fx::NodeKind::Name; });
}

// The stretches of rows and of columns where an inserted or deleted line changes how the formula
// at `at` (current) writes its references, by the sheet whose lines they are (current positions).
// A reference changes when its target moves and the formula does not move with it: an absolute one
// whenever lines before it move; a relative one when exactly one of the formula and the target
// moves. An edit at line e inserted, or lines e…l deleted, changes the reference when e ≤ hi and
// lo ≤ max(e, l + 1).
template <class Rows, class Cols>
void forCrossings(const fx::Formula& f, const fx::CellAddress& at, fx::CellProvider& cells, Rows&& addRows,
                  Cols&& addCols)
{
    for (const auto& n : f.nodes()) {
        if (n.kind != fx::NodeKind::Cell && n.kind != fx::NodeKind::Area) continue;
        const fx::SheetName* name = f.sheetOf(n);
        std::optional<fx::SheetId> target = at.sheet;
        if (name)
            target = name->book.empty() ? cells.findSheet(at.sheet, name->sheet)
                                        : cells.findExternalSheet(at.sheet, name->book, name->sheet);
        if (!target) continue; // no such sheet: nothing of it can be edited
        const bool here = *target == at.sheet;
        const int ends = n.kind == fx::NodeKind::Cell ? 1 : 2;
        auto along = [&](auto&& add, fx::Coord fx::CellRef::*coord, int base, int max) {
            for (int i = 0; i < ends; ++i) {
                const fx::Coord c = (i == 0 ? n.a : n.b).*coord;
                const int x = c.resolve(base, max);
                if (c.absolute || !here) add(*target, 1, x);
                if (c.absolute) continue;
                if (!here) {
                    add(at.sheet, 1, base); // the formula moves away from its target
                    continue;
                }
                const int raw = base + c.value;
                if (raw < 1 || raw > max)
                    add(at.sheet, 1, max); // it wraps round the grid: any edit
                else if (x < base)
                    add(at.sheet, x + 1, base);
                else if (x > base)
                    add(at.sheet, base + 1, x);
            }
        };
        // whole columns have no row ends, whole rows no column ends
        if (n.kind == fx::NodeKind::Cell || n.shape != fx::AreaShape::Cols)
            along(addRows, &fx::CellRef::row, at.row, fx::kMaxRow);
        if (n.kind == fx::NodeKind::Cell || n.shape != fx::AreaShape::Rows)
            along(addCols, &fx::CellRef::col, at.col, fx::kMaxCol);
    }
}

// Lines lo…hi (current positions) of a sheet.
struct Stretch
{
    fx::SheetId sheet;
    int lo;
    int hi;
};

// Gives `f` the stretches of `list` with those that overlap or touch joined: an edit meets the
// joined stretch exactly when it meets one of them.
template <class F> void forMerged(InlineList<Stretch, 8>& list, F&& f)
{
    std::sort(list.begin(), list.end(), [](const Stretch& x, const Stretch& y) {
        return std::tie(x.sheet, x.lo) < std::tie(y.sheet, y.lo);
    });
    if (list.empty()) return;
    Stretch joined = list[0];
    for (const auto& st : list) {
        if (st.sheet == joined.sheet && st.lo <= joined.hi + 1) {
            joined.hi = std::max(joined.hi, st.hi);
            continue;
        }
        f(joined);
        joined = st;
    }
    f(joined);
}

void eraseReader(InlineList<State::Reader, 1>& readers, const fx::CellAddress& at)
{
    readers.eraseIf([&](const State::Reader& r) { return r.at == at; });
}

void eraseReader(InlineList<State::AreaReader, 1>& readers, const fx::CellAddress& at)
{
    readers.eraseIf([&](const State::AreaReader& r) { return r.reader.at == at; });
}

void eraseReader(std::vector<State::AreaReader>& readers, const fx::CellAddress& at)
{
    std::erase_if(readers, [&](const State::AreaReader& r) { return r.reader.at == at; });
}

// Gives `f` the key of each column of a keyed area narrow enough to be indexed under its columns,
// and tells whether it was. The columns between the area's ends are those it was indexed under:
// an edit among them indexes its formula again, taken out before the columns move.
template <class F> bool forIndexedColumns(const State& s, const fx::Area& keyed, F&& f)
{
    const ColumnAxis& axis = s.axesOf(keyed.sheet).cols;
    const int left = axis.pos(keyed.left), right = axis.pos(keyed.right);
    if (left < 1 || right < left || right - left + 1 > kColumnIndexed) return false;
    for (int c = left; c <= right; ++c)
        f(axis.key(c));
    return true;
}

} // namespace

const State::Axes& State::axesOf(const fx::SheetId& sheet) const
{
    static const Axes identity; // never written: every line is its own key
    auto it = axes.find(sheet);
    return it == axes.end() ? identity : it->second;
}

fx::CellAddress State::keyed(const fx::CellAddress& at) const
{
    const Axes& a = axesOf(at.sheet);
    return {at.sheet, a.rows.key(at.row), a.cols.key(at.col)};
}

fx::CellAddress State::current(const fx::CellAddress& key) const
{
    const Axes& a = axesOf(key.sheet);
    fx::CellAddress at{key.sheet, a.rows.pos(key.row), a.cols.pos(key.col)};
    if (at.row < 1 || at.col < 1) at.row = at.col = 0; // gone
    return at;
}

fx::Area State::keyedArea(const fx::Area& area) const
{
    const Axes& a = axesOf(area.sheet);
    fx::Area k = area;
    if (area.isCell()) {
        k.top = k.bottom = a.rows.key(area.top);
        k.left = k.right = a.cols.key(area.left);
        return k;
    }
    k.top = a.rows.topKey(area.top, area.bottom);
    k.bottom = a.rows.bottomKey(area.bottom);
    k.left = a.cols.topKey(area.left, area.right);
    k.right = a.cols.bottomKey(area.right);
    return k;
}

fx::Area State::currentArea(const fx::Area& key) const
{
    return currentArea(key, axesOf(key.sheet));
}

fx::Area State::currentArea(const fx::Area& key, const Axes& a)
{
    fx::Area area = key;
    area.top = a.rows.pos(key.top);
    area.bottom = a.rows.pos(key.bottom);
    area.left = a.cols.pos(key.left);
    area.right = a.cols.pos(key.right);
    if (area.top < 1 || area.bottom < 1 || area.left < 1 || area.right < 1) // an end was deleted
        area.top = area.bottom = area.left = area.right = 0;
    return area;
}

void State::addNode(const fx::CellAddress& key, FormulaPtr formula)
{
    removeNode(key);
    const fx::CellAddress at = current(key);
    Node& n = nodes[key];
    n.formula = std::move(formula);
    n.serial = nextSerial++;
    WorkbookProvider cells(*this);
    const auto precedents = n.formula->precedents(at, cells);
    n.precedents = {precedents.begin(), precedents.end()};
    n.alwaysDirty = n.formula->isVolatile();
    // a sheet that does not exist yet may be added or named later without any edit we hear of
    for (const auto& name : n.formula->sheetNames()) {
        const auto found = name.book.empty() ? cells.findSheet(at.sheet, name.sheet)
                                             : cells.findExternalSheet(at.sheet, name.book, name.sheet);
        n.alwaysDirty = n.alwaysDirty || !found;
        if (name.book.empty()) n.named.push_back(found ? *found : fx::SheetId{at.sheet.book, 0});
    }
    for (const auto& target : n.named)
        ++naming[{at.sheet, target}];
    rowNodes[key.sheet][key.row].push_back(static_cast<std::uint16_t>(key.col));
    // The stretches of rows and of columns where an edit changes its text or its cells: those of
    // each reference's ends, and the inside of each area it reads (lines inserted or deleted there
    // change the area's cells, even where the text stays: one end absolute, the other moving with
    // the formula; a whole column; a name; and they keep the columns an area is indexed under
    // those between its ends). Stretches that overlap or touch are kept as one: an area's ends and
    // inside are one stretch.
    InlineList<Stretch, 8> stretches[2];
    auto collect = [&](bool columns) {
        return [&, columns](const fx::SheetId& sheet, int lo, int hi) {
            stretches[columns].push_back({sheet, lo, hi});
        };
    };
    forCrossings(*n.formula, at, cells, collect(false), collect(true));
    for (const auto& a : n.precedents) {
        if (a.top < a.bottom) stretches[0].push_back({a.sheet, a.top + 1, a.bottom});
        if (a.left < a.right) stretches[1].push_back({a.sheet, a.left + 1, a.right});
    }
    for (const bool columns : {false, true})
        forMerged(stretches[columns], [&](const Stretch& st) {
            const Axes& ax = axesOf(st.sheet);
            CrossingList& list = crossings[columns][st.sheet];
            compact(list);
            const int lo = st.lo == 1 ? RowAxis::kTop : columns ? ax.cols.key(st.lo) : ax.rows.key(st.lo);
            const int hi = columns ? ax.cols.bottomKey(st.hi) : ax.rows.bottomKey(st.hi);
            list.list.push_back({key, lo, hi, n.serial});
            n.crossedSheets.push_back({st.sheet, columns});
        });
    for (auto& a : n.precedents)
        a = keyedArea(a);
    if (readsPositions(*n.formula)) positional.insert(key);
    if (readsNames(*n.formula)) byName.insert(key);
    const Reader self{key, &n};
    for (const auto& a : n.precedents) {
        if (a.isCell()) {
            auto& readers = cellReaders[a.topLeft()];
            if (readers.empty()) readCells[a.sheet][a.top].push_back(static_cast<std::uint16_t>(a.left));
            readers.push_back(self);
        } else if (withinOneRow(a))
            rowReaders[rowKey(a.sheet, a.top)].push_back({a, self});
        else if (!forIndexedColumns(*this, a, [&](int col) {
                     columnReaders[columnKey(a.sheet, col)].push_back({a, self});
                 }))
            wideReaders[a.sheet].push_back({a, self});
    }
    if (n.alwaysDirty) alwaysDirty.insert(key);
}

void State::removeNode(const fx::CellAddress& at)
{
    auto it = nodes.find(at);
    if (it == nodes.end()) return;
    for (const auto& a : it->second.precedents) {
        if (a.isCell()) {
            if (auto r = cellReaders.find(a.topLeft()); r != cellReaders.end()) {
                eraseReader(r->second, at);
                if (r->second.empty()) {
                    cellReaders.erase(r);
                    if (auto k = readCells.find(a.sheet); k != readCells.end()) {
                        if (auto row = k->second.find(a.top); row != k->second.end()) {
                            row->second.erase(static_cast<std::uint16_t>(a.left));
                            if (row->second.empty()) k->second.erase(row);
                        }
                        if (k->second.empty()) readCells.erase(k);
                    }
                }
            }
        } else if (withinOneRow(a)) {
            if (auto r = rowReaders.find(rowKey(a.sheet, a.top)); r != rowReaders.end()) {
                eraseReader(r->second, at);
                if (r->second.empty()) rowReaders.erase(r);
            }
        } else if (!forIndexedColumns(*this, a, [&](int col) {
                       if (auto r = columnReaders.find(columnKey(a.sheet, col)); r != columnReaders.end())
                           eraseReader(r->second, at);
                   })) {
            if (auto r = wideReaders.find(a.sheet); r != wideReaders.end()) eraseReader(r->second, at);
        }
    }
    for (const auto& target : it->second.named)
        if (auto c = naming.find({at.sheet, target}); c != naming.end() && --c->second <= 0) naming.erase(c);
    if (auto h = rowNodes.find(at.sheet); h != rowNodes.end()) {
        if (auto r = h->second.find(at.row); r != h->second.end()) {
            r->second.erase(static_cast<std::uint16_t>(at.col));
            if (r->second.empty()) h->second.erase(r);
        }
        if (h->second.empty()) rowNodes.erase(h);
    }
    // the crossings stay behind, told apart by the serial; counted so that the lists are compacted
    for (const auto& c : it->second.crossedSheets)
        ++crossings[c.columns][c.sheet].dead;
    positional.erase(at);
    byName.erase(at);
    alwaysDirty.erase(at);
    if (lastCalculated.at == at) lastCalculated = {};
    nodes.erase(it);
}

bool State::crossingAlive(const Crossing& c) const
{
    auto n = nodes.find(c.node);
    return n != nodes.end() && n->second.serial == c.serial;
}

void State::compact(CrossingList& crossings)
{
    if (crossings.dead <= 64 || crossings.dead <= crossings.list.size() / 2) return;
    std::erase_if(crossings.list, [&](const Crossing& c) { return !crossingAlive(c); });
    crossings.dead = 0;
}

std::vector<fx::CellAddress> State::crossing(const fx::SheetId& sheet, const StructuralEdit& edit)
{
    std::vector<fx::CellAddress> out;
    const bool columns = edit.axis == Axis::Columns;
    auto it = crossings[columns].find(sheet);
    if (it == crossings[columns].end()) return out;
    compact(it->second);
    const auto& list = it->second.list;
    const Axes& ax = axesOf(sheet);
    auto pos = [&](int key) { return columns ? ax.cols.pos(key) : ax.rows.pos(key); };
    const int first = edit.first;
    const int reach = edit.insert ? first : first + edit.count; // the last line that changes
    // lines pushed off the grid by an insertion turn references to them into #REF!
    const int max = columns ? fx::kMaxCol : fx::kMaxRow;
    const int pushedOff = edit.insert ? max - edit.count + 1 : max + 1;
    for (const auto& c : list) {
        const int lo = pos(c.lo), hi = pos(c.hi);
        const bool hit = lo < 1 || hi < 1 || (first <= hi && lo <= reach) || hi >= pushedOff;
        if (hit && crossingAlive(c)) out.push_back(c.node);
    }
    std::sort(out.begin(), out.end());
    out.erase(std::unique(out.begin(), out.end()), out.end());
    return out;
}

void State::removeRows(const fx::SheetId& sheet, int first, int last)
{
    auto h = rowNodes.find(sheet);
    if (h == rowNodes.end()) return;
    const RowAxis& axis = axesOf(sheet).rows;
    std::vector<fx::CellAddress> gone;
    for (int r = first; r <= last; ++r) {
        const int key = axis.key(r);
        if (auto it = h->second.find(key); it != h->second.end())
            for (auto col : it->second)
                gone.push_back({sheet, key, col});
    }
    for (const auto& k : gone)
        removeNode(k);
}

void State::rebuild()
{
    nodes.clear();
    lastCalculated = {};
    cellReaders.clear();
    readCells.clear();
    columnReaders.clear();
    rowReaders.clear();
    wideReaders.clear();
    alwaysDirty.clear();
    rowNodes.clear();
    naming.clear();
    usedCache.clear();
    axes.clear();
    for (auto& list : crossings)
        list.clear();
    positional.clear();
    byName.clear();
    planned.reset();
    stale = false;
    std::vector<fx::CellAddress> uncertain; // results of a file that cannot be trusted
    std::size_t formulas = 0;
    for (const auto& b : open)
        for (int i = 0; i < b.wb->sheetCount(); ++i)
            formulas += b.wb->sheetAt(i).cells().formulaCount();
    nodes.reserve(formulas);
    cellReaders.reserve(formulas);
    for (const auto& b : std::vector(open)) {
        const bool trusted = b.wb->takeResultsFromFile();
        for (int i = 0; i < b.wb->sheetCount(); ++i) {
            const Sheet& sheet = b.wb->sheetAt(i);
            if (sheet.cells().formulaCount() == 0) continue;
            for (const auto& row : sheet.cells().rows())
                if (row.formulas > 0)
                    for (const auto& e : row.cells)
                        if (e.cell.formula) {
                            const fx::CellAddress at{{b.id, sheet.id()}, row.index, e.col};
                            addNode(at, e.cell.formula);
                            if (!trusted) continue;
                            Node& n = nodes.find(at)->second;
                            n.dirty = n.alwaysDirty || e.cell.value.isEmpty();
                            if (n.dirty) uncertain.push_back(at);
                        }
        }
    }
    // A file's saved results hold until something they read is calculated again: a volatile
    // formula, or one the file saved no result for.
    for (const auto& at : uncertain)
        markReaders(fx::Area::cell(at));
}

void State::reindexByName()
{
    for (const auto& k : std::vector(byName.begin(), byName.end())) {
        const fx::CellAddress at = current(k);
        const Sheet* sheet = at.row >= 1 ? this->sheet(at.sheet) : nullptr;
        const Cell* c = sheet ? sheet->cell(posOf(at)) : nullptr;
        if (c && c->formula)
            addNode(k, c->formula);
        else
            removeNode(k);
    }
}

std::vector<std::pair<fx::CellAddress, State::Node*>> State::toCalculate(bool all)
{
    std::vector<std::pair<fx::CellAddress, Node*>> out;
    if (all) out.reserve(nodes.size());
    for (auto& [key, node] : nodes) {
        node.dirty = node.dirty || all;
        if (node.dirty) out.emplace_back(key, &node);
    }
    return out;
}

void State::calculate(const std::vector<std::pair<fx::CellAddress, Node*>>& formulas)
{
    // Nothing that a calculation does adds or removes a node: the list stays valid throughout.
    calculating = true;
    try {
        for (const auto& [at, node] : formulas)
            ensure(at, *node);
    } catch (...) {
        calculating = false;
        throw;
    }
    calculating = false;
}

void State::markReaders(const fx::Area& area, bool singleCells)
{
    std::vector<fx::CellAddress> work;
    auto mark = [&](const Reader& r) {
        if (!r.node->dirty) {
            r.node->dirty = true;
            work.push_back(r.at);
        }
    };
    forReaders(*this, area, mark, singleCells);
    while (!work.empty()) {
        const fx::CellAddress at = current(work.back());
        work.pop_back();
        if (at.row >= 1) forReaders(*this, fx::Area::cell(at), mark);
    }
}

bool State::mayName(const fx::SheetId& host, const fx::SheetId& edited) const
{
    if (stale) return true;
    return naming.contains({host, edited}) || naming.contains({host, fx::SheetId{host.book, 0}});
}

void State::markDirty(const fx::CellAddress& key)
{
    if (auto it = nodes.find(key); it != nodes.end()) it->second.dirty = true;
    if (const fx::CellAddress at = current(key); at.row >= 1) markReaders(fx::Area::cell(at));
}

void State::markAlwaysDirty()
{
    for (const auto& at : std::vector(alwaysDirty.begin(), alwaysDirty.end()))
        markDirty(at);
}

void State::cellsChanged(const fx::SheetId& id, const Range& area)
{
    Sheet* sheet = openSheet(id);
    if (!sheet) return;
    forget(id);
    const fx::Area changed{id, area.row1, area.col1, area.row2, area.col2};

    // nodes whose cell no longer holds their formula
    const Axes& axes = axesOf(id);
    auto key = [&](int row) { return axes.rows.key(row); };
    std::vector<fx::CellAddress> gone;
    auto check = [&](const fx::CellAddress& k, int row, int col) {
        Node& n = nodes.at(k);
        const Cell* c = sheet->cell({row, col});
        if (!c || c->formula != n.formula) gone.push_back(k);
        // the same formula written again (a paste of a shared formula) brings the copied result
        // with it, not this cell's
        n.dirty = true;
    };
    if (auto here = rowNodes.find(id); here != rowNodes.end()) {
        auto checkRow = [&](int k, const Columns& cols, int row) {
            for (auto colKey : Columns(cols))
                if (const int col = axes.cols.pos(colKey); col >= area.col1 && col <= area.col2)
                    check({id, k, colKey}, row, col);
        };
        if (std::size_t(area.row2 - area.row1 + 1) <= kProbeLimit) {
            for (int r = area.row1; r <= area.row2; ++r)
                if (auto it = here->second.find(key(r)); it != here->second.end())
                    checkRow(it->first, it->second, r);
        } else {
            for (const auto& [k, cols] : here->second)
                if (const int r = axes.rows.pos(k); r >= area.row1 && r <= area.row2) checkRow(k, cols, r);
        }
    }
    for (const auto& k : gone)
        removeNode(k);

    // formulas written there
    std::vector<std::pair<fx::CellAddress, FormulaPtr>> added;
    sheet->cells().forRows(area.row1, area.row2, [&](const CellStore::Row& row) {
        if (row.formulas == 0) return;
        const int k = key(row.index);
        for (const auto& e : row.cells)
            if (e.col >= area.col1 && e.col <= area.col2 && e.cell.formula)
                if (const fx::CellAddress at{id, k, axes.cols.key(e.col)}; !nodes.contains(at))
                    added.emplace_back(at, e.cell.formula);
    });
    for (auto& [k, f] : added)
        addNode(k, std::move(f));
    if (mode == CalculationMode::Manual)
        for (const auto& [k, f] : added)
            if (auto it = nodes.find(k); it != nodes.end()) evaluateNode(k, it->second);

    markReaders(changed);
    markAlwaysDirty();
}

// A formula calling a function this engine lacks keeps the result it was saved with (the file
// that brought it asks the next program to calculate it afresh); one without a result shows #NAME?.
bool State::keepsSavedResult(const Sheet& sheet, const fx::CellAddress& at, const fx::Formula& formula)
{
    if (!formula.lacksFunction()) return false;
    const Cell* c = sheet.cell(posOf(at));
    return c && !c->value.isEmpty();
}

void State::evaluateNode(const fx::CellAddress& key, Node& node)
{
    Sheet* sheet = openSheet(key.sheet);
    const fx::CellAddress at = current(key);
    if (!sheet || at.row < 1) return;
    if (keepsSavedResult(*sheet, at, *node.formula)) {
        node.visit = Visit::Idle;
        node.circular = false;
        node.dirty = !computes();
        return;
    }
    WorkbookProvider cells(*this);
    node.visit = Visit::Evaluating;
    path.push_back(&node);
    Variant v;
    try {
        v = node.formula->evaluate(at, cells);
    } catch (...) {
        node.visit = Visit::Idle;
        node.inCycle = false;
        path.pop_back();
        throw;
    }
    path.pop_back();
    node.visit = Visit::Idle;
    // A circular reference shows 0, as the spreadsheet shows it without iteration.
    node.circular = node.inCycle;
    node.inCycle = false;
    if (node.circular) v = 0.0;
    // In manual mode a formula just entered is calculated from the values as they stand, and stays
    // marked for the next calculation.
    node.dirty = !computes();
    sheet->cells().setCachedValue(posOf(at), std::move(v));
    lastCalculated = {key, &node};
}

void State::ensure(const fx::CellAddress& root)
{
    if (auto it = nodes.find(root); it != nodes.end()) ensure(root, it->second);
}

void State::ensure(const fx::CellAddress& root, Node& rootNode)
{
    if (!rootNode.dirty || rootNode.visit != Visit::Idle) return;
    ++nesting;
    const std::size_t base = path.size();
    // one stack per depth of nesting, kept: most calls calculate one formula or none
    if (stacks.size() < std::size_t(nesting)) stacks.resize(std::size_t(nesting));
    auto& stack = stacks[std::size_t(nesting) - 1];
    stack.assign(1, {root, &rootNode});
    try {
        while (!stack.empty()) {
            const auto [at, node] = stack.back();
            if (!node->dirty || node->visit == Visit::Evaluating) {
                stack.pop_back();
                continue;
            }
            Node& n = *node;
            if (n.visit == Visit::Idle) {
                // its out-of-date precedents first; one already on the path closes a circle,
                // which its evaluation will meet
                n.visit = Visit::Expanding;
                path.push_back(&n);
                forFormulaPrecedents(*this, n, [&](const fx::CellAddress& p, Node& pn) {
                    if (pn.dirty && pn.visit == Visit::Idle) stack.emplace_back(p, &pn);
                });
                continue;
            }
            // everything above it on the stack is done: it is the last on the path
            stack.pop_back();
            path.pop_back();
            try {
                evaluateNode(at, n);
                if (nesting == 1 && !waiting.empty()) waiting.erase(at);
            } catch (const fx::CalculateFirst& first) {
                if (nesting > 1) throw; // the outermost calculation takes it on its stack
                // a chain found only while evaluating ran too deep: calculate it from here, then
                // this formula again
                auto it = nodes.find(keyed(first.cell));
                if (it == nodes.end()) throw; // not a formula of ours: cannot happen
                waiting.insert(at);
                stack.emplace_back(at, node);
                stack.emplace_back(it->first, &it->second);
            }
        }
    } catch (...) {
        if (nesting == 1) waiting.clear();
        for (std::size_t i = base; i < path.size(); ++i)
            path[i]->visit = Visit::Idle;
        path.resize(base);
        --nesting;
        throw;
    }
    if (nesting == 1 && !waiting.empty()) waiting.clear(); // clear() wipes every bucket
    --nesting;
}

} // namespace office::calc
