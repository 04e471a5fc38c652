#include "office/calc/formula_engine.h"

#include "office/automation/error.h"
#include "office/automation/numfmt.h"
#include "office/calc/recalc_state.h"
#include "office/formula/adjust.h"

#include <algorithm>
#include <memory>

namespace office::calc {

namespace {

fx::EditKind kindOf(const StructuralEdit& e)
{
    if (e.axis == Axis::Rows) return e.insert ? fx::EditKind::InsertRows : fx::EditKind::DeleteRows;
    return e.insert ? fx::EditKind::InsertCols : fx::EditKind::DeleteCols;
}

FormulaPtr share(std::optional<fx::Formula> f)
{
    return f ? std::make_shared<const fx::Formula>(std::move(*f)) : nullptr;
}

// A sheet name no formula can hold (it would need a "[" or ":"), for a site that is on no sheet.
constexpr std::string_view kNowhere = "[:]";

// Every formula cell of the workbook, with its sheet.
template <class F> void forEachFormula(Workbook& wb, F&& f)
{
    for (int i = 0; i < wb.sheetCount(); ++i) {
        Sheet& s = wb.sheetAt(i);
        if (s.cells().formulaCount() == 0) continue;
        std::vector<std::pair<CellPos, FormulaPtr>> found;
        for (const auto& row : s.cells().rows())
            if (row.formulas > 0)
                for (const auto& e : row.cells)
                    if (e.cell.formula) found.emplace_back(CellPos{row.index, e.col}, e.cell.formula);
        for (auto& [pos, formula] : found)
            f(s, pos, formula);
    }
}

// Whether the formula names `sheet` of its own workbook: a formula elsewhere that does not is left
// as it is by an edit of that sheet.
bool namesSheet(const fx::Formula& f, std::string_view sheet)
{
    return std::any_of(f.sheetNames().begin(), f.sheetNames().end(), [&](const fx::SheetName& n) {
        return n.book.empty() && fx::sameSheetName(n.sheet, sheet);
    });
}

// References of another workbook to the edited sheet of `book`, adjusted like references to a sheet
// of its own: the formula is looked at with those sheet names made local and every other name
// (its own sheets, other books) put out of reach, then given its names back.
std::optional<fx::Formula> adjustExternal(const fx::Formula& f, std::string_view book, std::string_view sheet,
                                          fx::GridPos at, const fx::GridEdit& edit)
{
    if (std::none_of(f.sheetNames().begin(), f.sheetNames().end(), [&](const fx::SheetName& n) {
            return n.book == book && fx::sameSheetName(n.sheet, sheet);
        }))
        return std::nullopt;
    fx::Formula probe = f;
    for (std::size_t i = 0; i < f.sheetNames().size(); ++i) {
        const auto& n = f.sheetNames()[i];
        fx::SheetName& m = probe.mutableSheet(static_cast<std::int32_t>(i));
        if (n.book == book && fx::sameSheetName(n.sheet, sheet))
            m = {"", std::string(sheet)};
        else
            m = {"", std::string(kNowhere)};
    }
    auto out = fx::adjustForEdit(probe, {kNowhere, at}, edit);
    if (!out) return std::nullopt;
    for (std::size_t i = 0; i < f.sheetNames().size(); ++i)
        out->mutableSheet(static_cast<std::int32_t>(i)) = f.sheetNames()[i];
    return out;
}

// Which of the formula's sheet names name `edited`, told by the sheets its node found when it was
// indexed (comparing identities, not names); null when that is not known: no node for the cell,
// another formula, a name that found no sheet.
std::unique_ptr<bool[]> namesByIdentity(const FormulaEngine::State& s, const fx::CellAddress& key,
                                        const fx::Formula& formula, const fx::SheetId& edited)
{
    auto it = s.nodes.find(key);
    if (it == s.nodes.end() || it->second.formula.get() != &formula) return nullptr;
    const auto& named = it->second.named;
    const auto& names = formula.sheetNames();
    auto flags = std::make_unique<bool[]>(names.size());
    std::size_t j = 0;
    for (std::size_t i = 0; i < names.size(); ++i) {
        if (!names[i].book.empty()) continue;
        if (j >= named.size() || named[j].sheet == 0) return nullptr;
        flags[i] = named[j++] == edited;
    }
    return flags;
}

} // namespace

// --- registry

FormulaEngine::State::OpenBook* FormulaEngine::State::findOpen(const Workbook& wb)
{
    for (auto& b : open)
        if (b.wb == &wb) return &b;
    return nullptr;
}

const FormulaEngine::State::OpenBook* FormulaEngine::State::findOpen(std::uint32_t id) const
{
    for (const auto& b : open)
        if (b.id == id) return &b;
    return nullptr;
}

std::uint32_t FormulaEngine::State::idOf(Workbook& wb)
{
    if (const auto* b = findOpen(wb)) return b->id;
    open.push_back({&wb, {}, nextBookId++});
    stale = true;
    return open.back().id;
}

const Workbook* FormulaEngine::State::book(std::uint32_t id) const
{
    if (const auto* b = findOpen(id)) return b->wb;
    for (const auto& c : closed)
        if (c.id == id) return c.wb.get();
    return nullptr;
}

const Sheet* FormulaEngine::State::sheet(const fx::SheetId& id) const
{
    const Workbook* wb = book(id.book);
    if (!wb || wb->indexOf(id.sheet) < 0) return nullptr;
    return &wb->sheet(id.sheet);
}

Sheet* FormulaEngine::State::openSheet(const fx::SheetId& id)
{
    const auto* b = findOpen(id.book);
    if (!b || b->wb->indexOf(id.sheet) < 0) return nullptr;
    return &b->wb->sheet(id.sheet);
}

std::string FormulaEngine::State::nameOf(const Workbook& wb) const
{
    for (const auto& b : open)
        if (b.wb == &wb) return b.fullName;
    return {};
}

std::optional<fx::SheetId> FormulaEngine::State::sheetNamed(std::uint32_t id, std::string_view name)
{
    const Sheet* s = nullptr;
    if (const auto* b = findOpen(id)) {
        s = b->wb->findSheet(name);
    } else {
        const auto c = std::find_if(closed.begin(), closed.end(), [&](const ClosedBook& c) { return c.id == id; });
        // a closed file's sheet is read the first time anything names it, its own names included
        if (c != closed.end() && c->wb) s = c->file ? c->file->sheet(name) : c->wb->findSheet(name);
    }
    if (!s) return std::nullopt;
    return fx::SheetId{id, s->id()};
}

std::optional<fx::SheetId> FormulaEngine::State::external(std::uint32_t from, std::string_view bookName,
                                                          std::string_view sheetName)
{
    const bool hasFolder = bookName.find('/') != std::string_view::npos;
    for (const auto& b : open) {
        std::string_view full = b.fullName;
        if (full.empty()) continue;
        // a bare file name matches an open workbook of that name, wherever it was saved
        std::string_view file =
            full.substr(full.rfind('/') == std::string_view::npos ? 0 : full.rfind('/') + 1);
        if (full == bookName || (!hasFolder && file == bookName)) return sheetNamed(b.id, sheetName);
    }
    if (!hasFolder) return std::nullopt;
    // A held workbook reads no file: a link reads the values saved with it, anything else nothing.
    const auto* host = findOpen(from);
    const bool held = host && host->wb->links().blocks(bookName);
    const std::uint32_t owner = held ? from : 0;
    auto it = std::find_if(closed.begin(), closed.end(),
                           [&](const ClosedBook& c) { return c.path == bookName && c.heldBy == owner; });
    if (it == closed.end()) {
        ClosedBook c{std::string(bookName), nullptr, nullptr, nextBookId++, owner};
        if (held)
            c.wb = host->wb->links().savedValues(bookName);
        else if (files && (c.file = files->load(c.path)))
            c.wb = std::shared_ptr<const Workbook>(c.file, &c.file->workbook());
        closed.push_back(std::move(c));
        it = closed.end() - 1;
    }
    if (!it->wb) return std::nullopt;
    return sheetNamed(it->id, sheetName);
}

FormulaEngine::FormulaEngine() : s_(std::make_unique<State>()) {}
FormulaEngine::~FormulaEngine() = default;

void FormulaEngine::attach(Workbook& wb, std::string fullName)
{
    s_->idOf(wb);
    s_->findOpen(wb)->fullName = std::move(fullName);
    s_->stale = true;
}

void FormulaEngine::detach(const Workbook& wb)
{
    const auto* b = s_->findOpen(wb);
    if (!b) return;
    // what was read of its file before it was opened is older than what it may have saved since
    const std::string name = b->fullName;
    const std::uint32_t id = b->id;
    std::erase_if(s_->closed, [&](const State::ClosedBook& c) {
        return (!name.empty() && c.path == name) || c.heldBy == id;
    });
    std::erase_if(s_->open, [&](const State::OpenBook& o) { return o.wb == &wb; });
    s_->stale = true;
}

void FormulaEngine::setFullName(const Workbook& wb, std::string fullName)
{
    if (auto* b = s_->findOpen(wb)) {
        b->fullName = std::move(fullName);
        s_->stale = true;
    }
}

void FormulaEngine::setExternalFiles(std::shared_ptr<ExternalFiles> files)
{
    s_->files = std::move(files);
    s_->closed.clear();
    s_->stale = true;
}

// --- calculation

void FormulaEngine::setMode(CalculationMode mode)
{
    // Automatic results are only calculated when read: whatever was written before the switch to
    // manual is calculated now, so that manual mode starts from current values.
    if (mode == CalculationMode::Manual && s_->mode == CalculationMode::Automatic) calculate();
    s_->mode = mode;
    if (mode == CalculationMode::Automatic) {
        s_->ensureFresh();
        s_->markAlwaysDirty();
    }
}

CalculationMode FormulaEngine::mode() const
{
    return s_->mode;
}

void FormulaEngine::calculate()
{
    State& s = *s_;
    s.ensureFresh();
    s.markAlwaysDirty();
    s.calculate(s.toCalculate(false));
}

void FormulaEngine::calculateFull()
{
    State& s = *s_;
    for (auto& b : s.open)
        b.wb->takeResultsFromFile(); // nothing saved is trusted
    if (s.stale || !s.closed.empty()) {
        // closed files are read again under new ids, which the graph holds: it is indexed anew
        s.closed.clear();
        s.rebuild();
    } else {
        // The graph matches the cells (every write, edit and name change kept it so): indexing it
        // again would give the same graph. The formulas reading through names are indexed again
        // all the same: Workbook::names() lets a name's reference be changed in place, unheard.
        s.usedCache.clear();
        s.reindexByName();
    }
    s.calculate(s.toCalculate(true));
}

void FormulaEngine::refresh(const Workbook& wb, SheetId sheet, const Range& area)
{
    State& s = *s_;
    if (!s.computes()) return;
    const auto* b = s.findOpen(wb);
    if (!b || wb.indexOf(sheet) < 0) return;
    s.ensureFresh();
    const fx::SheetId id{b->id, sheet};
    std::vector<fx::CellAddress> wanted;
    wb.sheet(sheet).cells().forRows(area.row1, area.row2, [&](const CellStore::Row& row) {
        if (row.formulas == 0) return;
        for (const auto& e : row.cells)
            if (e.col >= area.col1 && e.col <= area.col2 && e.cell.formula)
                wanted.push_back(s.keyed({id, row.index, e.col}));
    });
    for (const auto& at : wanted)
        s.ensure(at);
}

Variant FormulaEngine::value(const Workbook& wb, SheetId sheet, CellPos pos)
{
    refresh(wb, sheet, Range::cell(pos));
    return wb.sheet(sheet).value(pos);
}

std::vector<CircularCell> FormulaEngine::circularReferences() const
{
    std::vector<CircularCell> out;
    for (const auto& [at, node] : s_->nodes)
        if (node.circular)
            if (const auto* b = s_->findOpen(at.sheet.book))
                out.push_back({b->wb, at.sheet.sheet, posOf(s_->current(at))});
    return out;
}

void FormulaEngine::setClock(std::function<double()> now)
{
    s_->clock = std::move(now);
}

double FormulaEngine::now()
{
    return s_->clock ? s_->clock() : FormulaHooks::now();
}

// --- hooks

FormulaPtr FormulaEngine::parse(const Workbook& wb, SheetId, CellPos at, std::string_view text,
                                Notation notation)
{
    auto r = fx::parseFormula(text, notation == Notation::A1 ? fx::Notation::A1 : fx::Notation::R1C1,
                              {at.row, at.col});
    if (!r) raise(err::ApplicationDefined, "The formula you typed contains an error: " + r.error().message);
    auto f = std::make_shared<const fx::Formula>(std::move(r).formula());
    // A file that a written formula names is read, even in a workbook whose links wait for an update.
    for (const auto& name : f->sheetNames())
        if (!name.book.empty() && wb.links().blocks(name.book)) {
            wb.links().trust(name.book);
            s_->stale = true;
        }
    return f;
}

FormulaPtr FormulaEngine::adjust(const Workbook& wb, const fx::Formula& formula, SheetId host, CellPos before,
                                 CellPos after, const StructuralEdit& edit)
{
    if (host != edit.sheet && formula.sheetNames().empty()) return nullptr;
    const auto* b = s_->findOpen(wb);
    const std::string& edited = wb.sheet(edit.sheet).name();
    const fx::GridEdit e{kindOf(edit), edited, edit.first, edit.count};
    std::optional<fx::Formula> adjusted;
    const auto names = b ? namesByIdentity(*s_, s_->keyed({{b->id, host}, before.row, before.col}), formula,
                                           {b->id, edit.sheet})
                         : nullptr;
    const std::size_t count = formula.sheetNames().size();
    if (names) {
        if (host != edit.sheet && std::none_of(names.get(), names.get() + count, [](bool x) { return x; }))
            return nullptr;
        adjusted =
            fx::adjustForEdit(formula, {before.row, before.col}, host == edit.sheet, {names.get(), count}, e);
    } else {
        if (host != edit.sheet && !namesSheet(formula, edited)) return nullptr;
        const std::string& site = host == edit.sheet ? edited : wb.sheet(host).name();
        adjusted = fx::adjustForEdit(formula, {site, {before.row, before.col}}, e);
    }
    auto out = share(std::move(adjusted));
    if (out && b) s_->adjustedAt.push_back({{b->id, host}, after.row, after.col});
    return out;
}

FormulaPtr FormulaEngine::adjustName(const Workbook& wb, const fx::Formula& formula,
                                     const StructuralEdit& edit)
{
    if (formula.sheetNames().empty()) return nullptr;
    const fx::GridEdit e{kindOf(edit), wb.sheet(edit.sheet).name(), edit.first, edit.count};
    if (!namesSheet(formula, e.sheet)) return nullptr;
    return share(fx::adjustForEdit(formula, {kNowhere, {1, 1}}, e));
}

bool FormulaEngine::mayReach(const Workbook& wb, SheetId host, SheetId edited)
{
    const auto* b = s_->findOpen(wb);
    return !b || s_->mayName({b->id, host}, {b->id, edited});
}

FormulaPtr FormulaEngine::rebase(const FormulaPtr& formula, const PasteSource& from, const Workbook& dest,
                                 SheetId, CellPos to)
{
    if (!formula) return formula;
    auto moved = fx::adjustForPaste(*formula, {from.pos.row, from.pos.col}, {to.row, to.col});
    // A pasted cell of an array formula is a formula of its own: the array's range stays behind.
    if (formula->arrayPlace()) {
        if (!moved) moved = *formula;
        moved->setArrayPlace(std::nullopt);
    }
    const std::string source =
        from.workbook && from.workbook != &dest ? s_->nameOf(*from.workbook) : std::string();
    if (source.empty()) return moved ? share(std::move(moved)) : formula;
    // Into another workbook: what named a sheet of the source now names it in the source file.
    fx::Formula f = moved ? std::move(*moved) : *formula;
    for (std::size_t i = 0; i < f.sheetNames().size(); ++i) {
        auto& n = f.mutableSheet(static_cast<std::int32_t>(i));
        if (n.book.empty()) n.book = source;
    }
    return std::make_shared<const fx::Formula>(std::move(f));
}

void FormulaEngine::cellsChanged(Workbook& wb, SheetId sheet, const Range& area)
{
    State& s = *s_;
    const std::uint32_t id = s.idOf(wb);
    if (s.stale) {
        s.rebuild();
        s.markAlwaysDirty();
        // results a file saved were trusted by the rebuild: the cells just written change them
        s.cellsChanged({id, sheet}, area);
        return;
    }
    s.cellsChanged({id, sheet}, area);
}

std::optional<std::vector<std::pair<SheetId, CellPos>>>
FormulaEngine::formulasToAdjust(const Workbook& wb, const StructuralEdit& edit)
{
    State& s = *s_;
    s.planned.reset();
    const auto* b = s.findOpen(wb);
    if (!b || s.stale) return std::nullopt;
    auto keys = s.crossing({b->id, edit.sheet}, edit);
    // formulas naming a sheet that did not exist when they were indexed may name this one now
    for (const auto& k : s.alwaysDirty)
        if (k.sheet.book == b->id) keys.push_back(k);
    std::sort(keys.begin(), keys.end());
    keys.erase(std::unique(keys.begin(), keys.end()), keys.end());
    std::vector<std::pair<SheetId, CellPos>> out;
    for (const auto& k : keys)
        if (const fx::CellAddress at = s.current(k); k.sheet.book == b->id && at.row >= 1)
            out.emplace_back(k.sheet.sheet, posOf(at));
    // The formulas of deleted columns leave the graph with them: found here, while their cells are
    // still there, rather than by a look at every formula of the sheet afterwards.
    if (edit.axis == Axis::Columns && !edit.insert) {
        const int last = edit.first + edit.count - 1;
        for (const auto& row : wb.sheet(edit.sheet).cells().rows()) {
            if (row.formulas == 0) continue;
            auto e = std::lower_bound(row.cells.begin(), row.cells.end(), edit.first,
                                      [](const CellStore::Entry& e, int c) { return e.col < c; });
            for (; e != row.cells.end() && e->col <= last; ++e)
                if (e->cell.formula) keys.push_back(s.keyed({{b->id, edit.sheet}, row.index, e->col}));
        }
    }
    s.planned = State::PlannedEdit{&wb, edit, std::move(keys)};
    return out;
}

void FormulaEngine::structureChanged(Workbook& wb, const StructuralEdit& edit)
{
    State& s = *s_;
    const bool wasStale = s.stale;
    const std::uint32_t id = s.idOf(wb);
    const fx::SheetId edited{id, edit.sheet};
    const bool rows = edit.axis == Axis::Rows;
    // what the plan of this edit found through the crossings
    std::optional<std::vector<fx::CellAddress>> candidates;
    if (s.planned && s.planned->wb == &wb && s.planned->edit.sheet == edit.sheet &&
        s.planned->edit.axis == edit.axis && s.planned->edit.insert == edit.insert &&
        s.planned->edit.first == edit.first && s.planned->edit.count == edit.count)
        candidates = std::move(s.planned->candidates);
    s.planned.reset();
    // the graph's lists hold column keys in 16 bits: past them the graph is built afresh
    const bool outgrows = !rows && s.axesOf(edited).cols.nextKey() + edit.count > State::kMaxColumnKey;
    const bool onlyCandidates = candidates && !wasStale && !s.stale && !outgrows;

    // formulas of other open workbooks that name the edited sheet
    const std::string bookName = s.nameOf(wb);
    if (!bookName.empty()) {
        const fx::GridEdit e{kindOf(edit), wb.sheet(edit.sheet).name(), edit.first, edit.count};
        auto adjustOne = [&](std::uint32_t book, Sheet& sh, CellPos pos, const FormulaPtr& f) {
            if (auto out = share(adjustExternal(*f, bookName, e.sheet, {pos.row, pos.col}, e))) {
                sh.cells().replaceFormula(pos, out);
                s.adjustedAt.push_back({{book, sh.id()}, pos.row, pos.col});
            }
        };
        if (onlyCandidates) {
            for (const auto& k : *candidates) {
                Sheet* sh = k.sheet.book == id ? nullptr : s.openSheet(k.sheet);
                const fx::CellAddress at = s.current(k);
                if (!sh || at.row < 1) continue;
                if (const Cell* c = sh->cell(posOf(at)); c && c->formula)
                    adjustOne(k.sheet.book, *sh, posOf(at), c->formula);
            }
        } else {
            for (auto& other : s.open) {
                if (other.wb == &wb) continue;
                forEachFormula(*other.wb, [&](Sheet& sh, CellPos pos, const FormulaPtr& f) {
                    adjustOne(other.id, sh, pos, f);
                });
            }
        }
    }
    std::vector<fx::CellAddress> changed = std::move(s.adjustedAt);
    s.adjustedAt.clear();
    if (!onlyCandidates) {
        s.rebuild();
        for (const auto& [at, node] : s.nodes)
            s.markDirty(at);
        s.markAlwaysDirty();
        return;
    }

    // The lines that move keep their keys: what the graph holds about them stays as it is. The
    // formulas of the lines that leave go (the plan found those of deleted columns; an insertion
    // pushes only blank columns off the grid), and those whose text or cells may have changed
    // (found by the plan through their crossings) and those reading through names are indexed
    // again: taken out while their areas still span the columns they were indexed under, put back
    // once the lines have moved.
    if (rows && edit.insert)
        s.removeRows(edited, fx::kMaxRow - edit.count + 1, fx::kMaxRow);
    else if (rows)
        s.removeRows(edited, edit.first, edit.first + edit.count - 1);
    std::vector<fx::CellAddress> keys = std::move(*candidates);
    keys.insert(keys.end(), s.byName.begin(), s.byName.end());
    for (const auto& k : keys)
        s.removeNode(k);
    State::Axes& axes = s.axes[edited];
    if (rows && edit.insert)
        axes.rows.insert(edit.first, edit.count);
    else if (rows)
        axes.rows.erase(edit.first, edit.count);
    else if (edit.insert)
        axes.cols.insert(edit.first, edit.count);
    else
        axes.cols.erase(edit.first, edit.count);
    for (const auto& at : changed)
        keys.push_back(s.keyed(at));
    std::sort(keys.begin(), keys.end());
    keys.erase(std::unique(keys.begin(), keys.end()), keys.end());
    for (const auto& k : keys) {
        s.removeNode(k);
        const fx::CellAddress at = s.current(k);
        if (const Sheet* sheet = at.row >= 1 ? s.sheet(at.sheet) : nullptr)
            if (const Cell* c = sheet->cell(posOf(at)); c && c->formula) s.addNode(k, c->formula);
    }
    s.forget(edited);
    // Results that may change: the formulas just indexed (those reading through names among them)
    // and those whose result depends on where cells are (ROW() and the like). A reference to one
    // cell that moved changed its text, or moved with it; an area whose cells changed holds the
    // edit among its crossings: either way it was indexed again.
    for (const auto& k : keys)
        s.markDirty(k);
    for (const auto& k : std::vector(s.positional.begin(), s.positional.end()))
        s.markDirty(k);
    s.markAlwaysDirty();
}

void FormulaEngine::sheetRenamed(Workbook& wb, SheetId sheet, std::string_view oldName)
{
    wb.takeResultsFromFile(); // what formulas read changes: no saved result holds
    const std::string newName = wb.sheet(sheet).name();
    forEachFormula(wb, [&](Sheet& sh, CellPos pos, const FormulaPtr& f) {
        if (auto out = share(fx::adjustForRename(*f, oldName, newName))) sh.cells().replaceFormula(pos, out);
    });
    for (auto& n : wb.names())
        if (n.formula)
            if (auto out = share(fx::adjustForRename(*n.formula, oldName, newName))) n.formula = out;
    s_->idOf(wb);
    s_->rebuild();
    s_->markAlwaysDirty();
}

void FormulaEngine::namesChanged(Workbook& wb)
{
    State& s = *s_;
    if (!s.findOpen(wb) || s.stale) return; // a workbook being read, or a graph to be built anew
    const std::vector<fx::CellAddress> readers(s.byName.begin(), s.byName.end());
    s.reindexByName();
    for (const auto& k : readers)
        s.markDirty(k);
    s.markAlwaysDirty(); // INDIRECT("Rate") reads the name without a link in the graph
}

void FormulaEngine::sheetRemoving(Workbook& wb, SheetId sheet)
{
    wb.takeResultsFromFile(); // what formulas read changes: no saved result holds
    // Every reference into the sheet becomes #REF!: as if all its rows, then all its columns,
    // were deleted (whole-column references survive the first and not the second).
    const std::string name = wb.sheet(sheet).name();
    const fx::GridEdit rows{fx::EditKind::DeleteRows, name, 1, fx::kMaxRow};
    const fx::GridEdit cols{fx::EditKind::DeleteCols, name, 1, fx::kMaxCol};
    auto gone = [&](const fx::Formula& f, std::string_view host, CellPos pos) -> FormulaPtr {
        const fx::FormulaSite site{host, {pos.row, pos.col}};
        auto a = fx::adjustForEdit(f, site, rows);
        auto b = fx::adjustForEdit(a ? *a : f, site, cols);
        if (b) return share(std::move(b));
        return share(std::move(a));
    };
    forEachFormula(wb, [&](Sheet& sh, CellPos pos, const FormulaPtr& f) {
        if (sh.id() == sheet) return;
        if (auto out = gone(*f, sh.name(), pos)) sh.cells().replaceFormula(pos, out);
    });
    for (auto& n : wb.names())
        if (n.formula && n.scope != sheet)
            if (auto out = gone(*n.formula, kNowhere, {1, 1})) n.formula = out;
    s_->idOf(wb);
    s_->stale = true;
}

void FormulaEngine::sheetCopied(Workbook& wb, SheetId original, SheetId copy)
{
    wb.takeResultsFromFile(); // what formulas read changes: no saved result holds
    const std::string from = wb.sheet(original).name();
    const std::string to = wb.sheet(copy).name();
    Sheet& sh = wb.sheet(copy);
    std::vector<std::pair<CellPos, FormulaPtr>> changed;
    for (const auto& row : sh.cells().rows())
        if (row.formulas > 0)
            for (const auto& e : row.cells)
                if (e.cell.formula)
                    if (auto out = share(fx::adjustForRename(*e.cell.formula, from, to)))
                        changed.emplace_back(CellPos{row.index, e.col}, out);
    for (auto& [pos, f] : changed)
        sh.cells().replaceFormula(pos, f);
    s_->idOf(wb);
    s_->rebuild();
    s_->markAlwaysDirty();
}

// --- text

std::string formulaText(const Workbook&, const Sheet& sheet, CellPos pos, Notation notation)
{
    const Cell* c = sheet.cell(pos);
    if (!c) return {};
    if (c->formula)
        return notation == Notation::A1 ? c->formula->toA1({pos.row, pos.col}) : c->formula->toR1C1();
    const Variant& v = c->value;
    switch (v.kind()) {
    case Variant::Kind::String:
        return v.string();
    case Variant::Kind::Boolean:
        return v.boolean() ? "TRUE" : "FALSE";
    case Variant::Kind::Error:
        return std::string(errorText(v.error()));
    case Variant::Kind::Integer:
    case Variant::Kind::Double:
    case Variant::Kind::Date:
        return numfmt::general(v.number());
    default:
        return {};
    }
}

} // namespace office::calc
