// The dependency graph and the calculation of the formula engine (see recalc_state.h).

#include "office/calc/recalc_state.h"
#include "office/calc/workbook_provider.h"

#include <algorithm>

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

// The readers of `area`, each given once per index that holds it (duplicates are harmless).
template <class F> void forReaders(State& s, const fx::Area& area, F&& f)
{
    if (area.size() <= kProbeLimit) {
        for (int r = area.top; r <= area.bottom; ++r)
            for (int c = area.left; c <= area.right; ++c)
                if (auto it = s.cellReaders.find({area.sheet, r, c}); it != s.cellReaders.end())
                    for (const auto& reader : it->second)
                        f(reader);
    } else if (auto cells = s.readCells.find(area.sheet); cells != s.readCells.end()) {
        for (const auto& cell : cells->second)
            if (area.contains(cell))
                for (const auto& reader : s.cellReaders.at(cell))
                    f(reader);
    }
    if (std::size_t(area.cols()) <= s.columnReaders.size()) {
        for (int c = area.left; c <= area.right; ++c)
            if (auto it = s.columnReaders.find(columnKey(area.sheet, c)); it != s.columnReaders.end())
                for (const auto& ar : it->second)
                    if (intersects(ar.area, area)) f(ar.reader);
    } else {
        // fewer indexed columns than the area is wide (a whole row, everything below a row)
        for (const auto& [key, readers] : s.columnReaders)
            for (const auto& ar : readers)
                if (intersects(ar.area, area)) f(ar.reader);
    }
    if (s.wideReaders.empty()) return;
    if (auto it = s.wideReaders.find(area.sheet); it != s.wideReaders.end())
        for (const auto& ar : it->second)
            if (intersects(ar.area, area)) f(ar.reader);
}

// The formula cells a node reads as written.
template <class F> void forFormulaPrecedents(State& s, const State::Node& n, F&& f)
{
    for (const auto& a : n.precedents) {
        if (a.isCell()) {
            if (auto it = s.nodes.find(a.topLeft()); it != s.nodes.end()) f(it->first, it->second);
            continue;
        }
        const Sheet* sheet = s.findOpen(a.sheet.book) ? s.sheet(a.sheet) : nullptr;
        if (!sheet || sheet->cells().formulaCount() == 0) continue;
        sheet->cells().forRows(a.top, a.bottom, [&](const CellStore::Row& row) {
            if (row.formulas == 0) return;
            for (const auto& e : row.cells)
                if (e.col >= a.left && e.col <= a.right && e.cell.formula)
                    if (auto it = s.nodes.find({a.sheet, row.index, e.col}); it != s.nodes.end())
                        f(it->first, it->second);
        });
    }
}

template <class V> void eraseReader(V& readers, const fx::CellAddress& at)
{
    std::erase_if(readers, [&](const auto& r) {
        if constexpr (std::is_same_v<std::decay_t<decltype(r)>, State::Reader>)
            return r.at == at;
        else
            return r.reader.at == at;
    });
}

} // namespace

void State::addNode(const fx::CellAddress& at, FormulaPtr formula)
{
    removeNode(at);
    Node& n = nodes[at];
    n.formula = std::move(formula);
    WorkbookProvider cells(*this);
    n.precedents = n.formula->precedents(at, cells);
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
    sheetNodes[at.sheet].insert(at);
    const Reader self{at, &n};
    for (const auto& a : n.precedents) {
        if (a.isCell()) {
            auto& readers = cellReaders[a.topLeft()];
            if (readers.empty()) readCells[a.sheet].insert(a.topLeft());
            readers.push_back(self);
        }
        else if (a.cols() <= kColumnIndexed)
            for (int c = a.left; c <= a.right; ++c)
                columnReaders[columnKey(a.sheet, c)].push_back({a, self});
        else
            wideReaders[a.sheet].push_back({a, self});
    }
    if (n.alwaysDirty) alwaysDirty.insert(at);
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
                        k->second.erase(a.topLeft());
                        if (k->second.empty()) readCells.erase(k);
                    }
                }
            }
        } else if (a.cols() <= kColumnIndexed) {
            for (int c = a.left; c <= a.right; ++c)
                if (auto r = columnReaders.find(columnKey(a.sheet, c)); r != columnReaders.end())
                    eraseReader(r->second, at);
        } else if (auto r = wideReaders.find(a.sheet); r != wideReaders.end()) {
            eraseReader(r->second, at);
        }
    }
    for (const auto& target : it->second.named)
        if (auto c = naming.find({at.sheet, target}); c != naming.end() && --c->second <= 0) naming.erase(c);
    if (auto h = sheetNodes.find(at.sheet); h != sheetNodes.end()) {
        h->second.erase(at);
        if (h->second.empty()) sheetNodes.erase(h);
    }
    alwaysDirty.erase(at);
    nodes.erase(it);
}

void State::rebuild()
{
    nodes.clear();
    cellReaders.clear();
    readCells.clear();
    columnReaders.clear();
    wideReaders.clear();
    alwaysDirty.clear();
    sheetNodes.clear();
    naming.clear();
    usedCache.clear();
    stale = false;
    std::vector<fx::CellAddress> uncertain; // results of a file that cannot be trusted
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

void State::markReaders(const fx::Area& area)
{
    std::vector<fx::CellAddress> work;
    auto mark = [&](const Reader& r) {
        if (!r.node->dirty) {
            r.node->dirty = true;
            work.push_back(r.at);
        }
    };
    forReaders(*this, area, mark);
    while (!work.empty()) {
        const fx::CellAddress at = work.back();
        work.pop_back();
        forReaders(*this, fx::Area::cell(at), mark);
    }
}

bool State::mayName(const fx::SheetId& host, const fx::SheetId& edited) const
{
    if (stale) return true;
    return naming.contains({host, edited}) || naming.contains({host, fx::SheetId{host.book, 0}});
}

void State::markDirty(const fx::CellAddress& at)
{
    if (auto it = nodes.find(at); it != nodes.end()) it->second.dirty = true;
    markReaders(fx::Area::cell(at));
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
    std::vector<fx::CellAddress> gone;
    auto check = [&](const fx::CellAddress& at, Node& n) {
        const Cell* c = sheet->cell(posOf(at));
        if (!c || c->formula != n.formula) gone.push_back(at);
        // the same formula written again (a paste of a shared formula) brings the copied result
        // with it, not this cell's
        n.dirty = true;
    };
    if (changed.size() <= kProbeLimit) {
        for (int r = area.row1; r <= area.row2; ++r)
            for (int c = area.col1; c <= area.col2; ++c)
                if (auto it = nodes.find({id, r, c}); it != nodes.end()) check(it->first, it->second);
    } else if (auto here = sheetNodes.find(id); here != sheetNodes.end()) {
        for (const auto& at : here->second)
            if (changed.contains(at)) check(at, nodes.at(at));
    }
    for (const auto& at : gone)
        removeNode(at);

    // formulas written there
    std::vector<std::pair<fx::CellAddress, FormulaPtr>> added;
    sheet->cells().forRows(area.row1, area.row2, [&](const CellStore::Row& row) {
        if (row.formulas == 0) return;
        for (const auto& e : row.cells)
            if (e.col >= area.col1 && e.col <= area.col2 && e.cell.formula &&
                !nodes.contains({id, row.index, e.col}))
                added.emplace_back(fx::CellAddress{id, row.index, e.col}, e.cell.formula);
    });
    for (auto& [at, f] : added)
        addNode(at, std::move(f));
    if (mode == CalculationMode::Manual)
        for (const auto& [at, f] : added)
            if (auto it = nodes.find(at); it != nodes.end()) evaluateNode(at, it->second);

    markReaders(changed);
    markAlwaysDirty();
}

void State::evaluateNode(const fx::CellAddress& at, Node& node)
{
    Sheet* sheet = openSheet(at.sheet);
    if (!sheet) return;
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
}

void State::ensure(const fx::CellAddress& root)
{
    auto first = nodes.find(root);
    if (first == nodes.end() || !first->second.dirty || first->second.visit != Visit::Idle) return;
    ++nesting;
    const std::size_t base = path.size();
    std::vector<std::pair<fx::CellAddress, Node*>> stack{{root, &first->second}};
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
                if (nesting == 1) waiting.erase(at);
            } catch (const fx::CalculateFirst& first) {
                if (nesting > 1) throw; // the outermost calculation takes it on its stack
                // a chain found only while evaluating ran too deep: calculate it from here, then
                // this formula again
                auto it = nodes.find(first.cell);
                if (it == nodes.end()) throw; // not a formula of ours: cannot happen
                waiting.insert(at);
                stack.emplace_back(at, node);
                stack.emplace_back(first.cell, &it->second);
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
    if (nesting == 1) waiting.clear();
    --nesting;
}

} // namespace office::calc
