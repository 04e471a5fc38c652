#include "office/calc/workbook_provider.h"

#include "office/calc/inline_list.h"
#include "office/calc/names.h"
#include "office/formula/evaluator.h"

#include <algorithm>

namespace office::calc {

namespace {

// Values as formulas see them: every number a Double.
Variant normalized(const Variant& v)
{
    switch (v.kind()) {
    case Variant::Kind::Integer:
    case Variant::Kind::Date:
        return v.number();
    case Variant::Kind::Null:
        return {};
    default:
        return v;
    }
}

} // namespace

Variant WorkbookProvider::value(const fx::CellAddress& cell)
{
    const Sheet* sheet = s_.sheet(cell.sheet);
    if (!sheet) return CellError::Ref;
    const Cell* c = sheet->cell(posOf(cell));
    if (!c || !c->formula) return c ? normalized(c->value) : Variant(); // nothing to bring up to date
    const fx::CellAddress key = s_.keyed(cell);
    if (auto* found = s_.node(key)) {
        auto& node = *found;
        if (node.visit != FormulaEngine::State::Visit::Idle) {
            // its calculation is under way further up: every formula from it to here is in a circle
            auto& path = s_.path;
            const bool onPath = std::find(path.begin(), path.end(), &node) != path.end();
            for (auto i = path.size(); onPath && i-- > 0;) {
                path[i]->inCycle = true;
                if (path[i] == &node) break;
            }
            node.inCycle = true;
            return 0.0;
        }
        if (node.dirty && s_.waiting.contains(key)) {
            // it waits for the calculation under way, which now waits for it: a circle through
            // everything being calculated
            for (auto* n : s_.path)
                n->inCycle = true;
            node.inCycle = true;
            return 0.0;
        }
        if (node.dirty && s_.computes()) {
            if (s_.nesting >= FormulaEngine::State::kMaxNesting) throw fx::CalculateFirst{cell};
            s_.ensure(key, node);
            return normalized(sheet->value(posOf(cell))); // its result just calculated
        }
    }
    return normalized(c->value);
}

std::optional<fx::Area> WorkbookProvider::usedArea(fx::SheetId id)
{
    if (auto it = s_.usedCache.find(id); it != s_.usedCache.end()) return it->second;
    std::optional<fx::Area> out;
    if (const Sheet* sheet = s_.sheet(id))
        if (auto r = sheet->usedRange()) out = fx::Area{id, r->row1, r->col1, r->row2, r->col2};
    // closed workbooks never change; open ones are forgotten on every write
    s_.usedCache.emplace(id, out);
    return out;
}

void WorkbookProvider::forEachValue(const fx::Area& area, const Visitor& visit)
{
    const Sheet* sheet = s_.sheet(area.sheet);
    if (!sheet) return;
    // collected first: calculating a formula on the way may write results into these rows
    struct Found
    {
        fx::CellAddress at;
        const Cell* cell;
    };
    InlineList<Found, 16> found; // most areas a formula reads are a row's or a column's few cells
    sheet->cells().forCells({area.top, area.left, area.bottom, area.right}, [&](CellPos p, const Cell& c) {
        if (c.hasContent()) found.push_back({{area.sheet, p.row, p.col}, &c});
    });
    for (const auto& f : found) {
        const Variant v = f.cell->formula ? value(f.at) : normalized(f.cell->value);
        if (!v.isEmpty() && !visit(f.at, v)) return;
    }
}

std::optional<fx::SheetId> WorkbookProvider::findSheet(fx::SheetId from, std::string_view name)
{
    return s_.sheetNamed(from.book, name);
}

std::optional<fx::SheetId> WorkbookProvider::findExternalSheet(fx::SheetId from, std::string_view book,
                                                               std::string_view sheet)
{
    return s_.external(from.book, book, sheet);
}

namespace {

// Whether a name's formula can stand for a rectangle: a reference, or a function that may give one.
// Any other (a constant, a calculation) has only a value, and is evaluated once, for it.
bool mayGiveReference(const fx::Formula& f)
{
    const fx::Node* n = &f.node(f.root());
    while (n->kind == fx::NodeKind::Paren)
        n = &f.node(f.childrenOf(*n)[0]);
    switch (n->kind) {
    case fx::NodeKind::Cell:
    case fx::NodeKind::Area:
    case fx::NodeKind::Name:
    case fx::NodeKind::Union:
        return true;
    case fx::NodeKind::Binary:
        return n->op == fx::Op::Range;
    case fx::NodeKind::Function: {
        const std::string name = foldName(f.text(*n));
        return name == "offset" || name == "index" || name == "indirect" || name == "choose" || name == "if" ||
               name == "iferror";
    }
    default:
        return false;
    }
}

} // namespace

template <class F>
auto WorkbookProvider::withName(fx::SheetId from, std::string_view name, const fx::CellAddress& at, F&& use)
    -> std::optional<decltype(use(std::declval<const fx::Formula&>(), at))>
{
    const Workbook* wb = s_.book(from.book);
    if (!wb) return std::nullopt;
    const DefinedName* n = wb->findName(name, from.sheet);
    if (!n) n = wb->findName(name, std::nullopt);
    if (!n || !n->formula) return std::nullopt;
    // a name that reads itself, at any remove, gives nothing (an error) there
    for (const DefinedName* open : namesOpen_)
        if (open == n) return std::nullopt;
    namesOpen_.push_back(n);
    struct Leave
    {
        std::vector<const DefinedName*>& open;
        ~Leave() { open.pop_back(); }
    } leave{namesOpen_};
    // the name was read as if used from A1: its relative parts move with the cell using it
    return use(*n->formula, fx::CellAddress{from, at.row, at.col});
}

std::optional<fx::Area> WorkbookProvider::findName(fx::SheetId from, std::string_view name,
                                                   const fx::CellAddress& at)
{
    auto area = withName(from, name, at, [&](const fx::Formula& f, const fx::CellAddress& pos) -> std::optional<fx::Area> {
        if (!mayGiveReference(f)) return std::nullopt;
        fx::Evaluator ev(f, pos, *this);
        const fx::Operand op = ev.operand(f.root());
        return op.isReference() && op.reference().areas.size() == 1 ? std::optional(op.reference().areas.front())
                                                                    : std::nullopt;
    });
    return area ? *area : std::nullopt;
}

std::optional<Variant> WorkbookProvider::nameValue(fx::SheetId from, std::string_view name, const fx::CellAddress& at)
{
    return withName(from, name, at,
                    [&](const fx::Formula& f, const fx::CellAddress& pos) { return f.evaluate(pos, *this); });
}

std::vector<fx::Area> WorkbookProvider::namePrecedents(fx::SheetId from, std::string_view name,
                                                       const fx::CellAddress& at)
{
    auto read = withName(from, name, at,
                         [&](const fx::Formula& f, const fx::CellAddress& pos) { return f.precedents(pos, *this); });
    return read ? std::move(*read) : std::vector<fx::Area>{};
}

double WorkbookProvider::now()
{
    return s_.clock ? s_.clock() : CellProvider::now();
}

bool WorkbookProvider::holdsSubtotal(const fx::CellAddress& cell)
{
    const Sheet* sheet = s_.sheet(cell.sheet);
    const Cell* c = sheet ? sheet->cell(posOf(cell)) : nullptr;
    if (c && c->formula) return c->formula->calls("SUBTOTAL");
    // a subtotal of the file that the engine could not read, holding the result it was saved with
    return c && sheet->carried() && sheet->carried()->holdsSubtotal(posOf(cell), c->value);
}

bool WorkbookProvider::rowFiltered(fx::SheetId id, int row)
{
    const Sheet* sheet = s_.sheet(id);
    return sheet && sheet->rowHidden(row) && sheet->carried() && sheet->carried()->filters(row);
}

bool WorkbookProvider::rowHidden(fx::SheetId id, int row)
{
    const Sheet* sheet = s_.sheet(id);
    return sheet && sheet->rowHidden(row);
}

} // namespace office::calc
