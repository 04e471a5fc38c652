#include "office/formula/evaluator.h"

#include "office/formula/coerce.h"
#include "office/formula/compare.h"
#include "office/formula/functions.h"

#include <algorithm>
#include <cmath>

namespace office::formula {
namespace {

// Values from the provider as formulas see them: every number a Double.
Variant normalized(Variant v)
{
    switch (v.kind()) {
    case Variant::Kind::Integer:
    case Variant::Kind::Date: return v.number();
    case Variant::Kind::Null: return {};
    default: return v;
    }
}

class CallArgs final : public ArgList {
public:
    CallArgs(Evaluator& ev, std::span<const std::uint32_t> kids) : ev_(ev), kids_(kids) {}
    std::size_t size() const override { return kids_.size(); }
    bool isMissing(std::size_t i) const override { return ev_.isMissingNode(kids_[i]); }
    Operand eval(std::size_t i) override { return ev_.operand(kids_[i]); }
    Operand evalArray(std::size_t i) override { return ev_.arrayOperand(kids_[i]); }

private:
    Evaluator& ev_;
    std::span<const std::uint32_t> kids_;
};

bool isComparison(Op op) { return op >= Op::Eq && op <= Op::Ge; }

// A reference to one area of more than one cell: what an array context reads as an array.
bool isMultiCellRange(const Operand& o)
{
    return o.isReference() && o.reference().areas.size() == 1 && !o.reference().areas.front().isCell();
}

// The arguments of a call that may meet arrays, each evaluated once, when first asked for. In an
// array context a range given where the function wants one value is read as an array.
class KeptArgs final : public ArgList {
public:
    KeptArgs(Evaluator& ev, const FunctionInfo& fn, std::span<const std::uint32_t> kids)
        : ev_(ev), fn_(fn), kids_(kids), kept_(kids.size())
    {
    }
    std::size_t size() const override { return kids_.size(); }
    bool isMissing(std::size_t i) const override { return ev_.isMissingNode(kids_[i]); }
    Operand eval(std::size_t i) override { return kept(i); }
    // The argument, evaluated on first use and kept: the elements of a call read it without a copy.
    const Operand& kept(std::size_t i)
    {
        auto& k = kept_[i];
        if (!k) {
            Operand o = ev_.operand(kids_[i]);
            if (wantsValue(i) && ev_.rangesAsArrays() && isMultiCellRange(o))
                if (auto a = ev_.asArray(o)) o = std::move(*a);
            k = std::move(o);
        }
        return *k;
    }
    Operand evalArray(std::size_t i) override { return ev_.arrayOperand(kids_[i]); }

    bool wantsValue(std::size_t i) const { return !fn_.takesReference(i); }
    // The size of the arrays given so far where one value is wanted; nullopt when none was.
    std::optional<std::pair<long, long>> arrayShape() const
    {
        std::optional<std::pair<long, long>> shape;
        for (std::size_t i = 0; i < kept_.size(); ++i)
            if (wantsValue(i) && kept_[i] && kept_[i]->isArray()) {
                const Array& a = kept_[i]->array();
                if (!shape) shape = std::pair{1L, 1L};
                shape->first = std::max(shape->first, a.rows());
                shape->second = std::max(shape->second, a.cols());
            }
        return shape;
    }

private:
    Evaluator& ev_;
    const FunctionInfo& fn_;
    std::span<const std::uint32_t> kids_;
    std::vector<std::optional<Operand>> kept_;
};

// One element of a call spread over its arrays: where the function wants one value and was given
// an array, the array's element at (row, col).
class ElementArgs final : public ArgList {
public:
    ElementArgs(KeptArgs& all, long row, long col) : all_(all), row_(row), col_(col) {}
    std::size_t size() const override { return all_.size(); }
    bool isMissing(std::size_t i) const override { return all_.isMissing(i); }
    Operand eval(std::size_t i) override
    {
        const Operand& o = all_.kept(i);
        if (all_.wantsValue(i) && o.isArray()) return elementAt(o.array(), row_, col_);
        return o;
    }
    Operand evalArray(std::size_t i) override { return all_.evalArray(i); }

private:
    KeptArgs& all_;
    long row_, col_;
};

Variant unary(const Node& n, const Variant& v)
{
    if (v.isError() || (n.kind == NodeKind::Unary && n.op == Op::Plus))
        return v;
    const auto x = toNumber(v);
    if (!x)
        return x.error();
    return n.kind == NodeKind::Percent ? *x / 100.0 : -*x;
}

} // namespace

Variant elementAt(const Array& a, long row, long col)
{
    const long r = a.rows() == 1 ? 1 : row, c = a.cols() == 1 ? 1 : col;
    if (r > a.rows() || c > a.cols())
        return CellError::NA;
    return a(a.lowerRow() + r - 1, a.lowerCol() + c - 1);
}

std::optional<SheetId> Evaluator::sheetOf(const Node& n)
{
    if (n.sheet < 0)
        return at_.sheet;
    const auto i = static_cast<std::size_t>(n.sheet);
    if (sheetCache_.empty())
        sheetCache_.resize(f_.sheetNames().size());
    auto& slot = sheetCache_[i];
    if (!slot) {
        const SheetName& s = f_.sheetNames()[i];
        slot = s.book.empty() ? cells_.findSheet(at_.sheet, s.sheet)
                              : cells_.findExternalSheet(at_.sheet, s.book, s.sheet);
    }
    return *slot;
}

std::optional<Area> Evaluator::areaOf(const Node& n)
{
    const auto sheet = sheetOf(n);
    if (!sheet)
        return std::nullopt;
    Area a;
    a.sheet = *sheet;
    const int r1 = n.a.row.resolve(at_.row, kMaxRow), c1 = n.a.col.resolve(at_.col, kMaxCol);
    if (n.kind == NodeKind::Cell) {
        a.top = a.bottom = r1;
        a.left = a.right = c1;
        return a;
    }
    const int r2 = n.b.row.resolve(at_.row, kMaxRow), c2 = n.b.col.resolve(at_.col, kMaxCol);
    switch (n.shape) {
    case AreaShape::Cells:
        a.top = std::min(r1, r2), a.bottom = std::max(r1, r2);
        a.left = std::min(c1, c2), a.right = std::max(c1, c2);
        break;
    case AreaShape::Rows:
        a.top = std::min(r1, r2), a.bottom = std::max(r1, r2);
        a.left = 1, a.right = kMaxCol;
        break;
    case AreaShape::Cols:
        a.top = 1, a.bottom = kMaxRow;
        a.left = std::min(c1, c2), a.right = std::max(c1, c2);
        break;
    }
    return a;
}

Variant Evaluator::result()
{
    Variant v = value(f_.root());
    if (v.isEmpty())
        return 0.0;
    return v;
}

Operand Evaluator::operand(std::uint32_t id)
{
    const Node& n = f_.node(id);
    switch (n.kind) {
    case NodeKind::Cell:
    case NodeKind::Area: {
        auto a = areaOf(n);
        if (!a)
            return CellError::Ref;
        return *a;
    }
    case NodeKind::Name: {
        const auto from = sheetOf(n);
        if (!from)
            return CellError::Ref;
        auto a = cells_.findName(*from, f_.text(n), at_);
        if (a)
            return *a;
        if (auto v = cells_.nameValue(*from, f_.text(n), at_))
            return *v;
        return CellError::Name;
    }
    case NodeKind::Missing: return Missing{};
    case NodeKind::Array: {
        const auto kids = f_.childrenOf(n);
        const long cols = static_cast<long>(n.number), rows = static_cast<long>(kids.size()) / cols;
        Array a(rows, cols);
        for (long i = 0; i < rows * cols; ++i)
            a(i / cols + 1, i % cols + 1) = value(kids[static_cast<std::size_t>(i)]);
        return a;
    }
    case NodeKind::Paren: return operand(f_.childrenOf(n)[0]);
    case NodeKind::Function: return call(n);
    case NodeKind::Union: {
        Reference u;
        for (std::uint32_t k : f_.childrenOf(n)) {
            Operand part = operand(k);
            if (part.isScalar() && part.scalar().isError())
                return part;
            if (!part.isReference())
                return CellError::Value;
            const auto& areas = part.reference().areas;
            u.areas.insert(u.areas.end(), areas.begin(), areas.end());
        }
        return u;
    }
    case NodeKind::Binary:
        if (n.op == Op::Range) {
            const auto kids = f_.childrenOf(n);
            Operand l = operand(kids[0]);
            if (l.isScalar() && l.scalar().isError())
                return l;
            Operand r = operand(kids[1]);
            if (r.isScalar() && r.scalar().isError())
                return r;
            if (!l.isReference() || !r.isReference())
                return CellError::Value;
            if (l.reference().areas.empty() || r.reference().areas.empty())
                return CellError::Ref;
            // The smallest rectangle holding both sides, on one sheet.
            Area box = l.reference().areas.front();
            for (const auto* side : {&l.reference().areas, &r.reference().areas})
                for (const Area& a : *side) {
                    if (a.sheet != box.sheet)
                        return CellError::Value;
                    box.top = std::min(box.top, a.top), box.left = std::min(box.left, a.left);
                    box.bottom = std::max(box.bottom, a.bottom), box.right = std::max(box.right, a.right);
                }
            return box;
        }
        return arrays() ? elementwise(n) : value(id);
    case NodeKind::Unary:
    case NodeKind::Percent: return arrays() ? elementwise(n) : value(id);
    default: return value(id);
    }
}

Variant Evaluator::value(std::uint32_t id)
{
    const Node& n = f_.node(id);
    switch (n.kind) {
    case NodeKind::Number: return n.number;
    case NodeKind::Text: return f_.text(n);
    case NodeKind::Logical: return n.number != 0;
    case NodeKind::Error: return static_cast<CellError>(static_cast<int>(n.number));
    case NodeKind::Missing: return {};
    case NodeKind::Cell: {
        // The common case, read without building a Reference.
        const auto sheet = sheetOf(n);
        if (!sheet)
            return CellError::Ref;
        return cell(*sheet, n.a.row.resolve(at_.row, kMaxRow), n.a.col.resolve(at_.col, kMaxCol));
    }
    case NodeKind::Paren: return value(f_.childrenOf(n)[0]);
    case NodeKind::Unary:
    case NodeKind::Percent:
        if (arrays())
            break;
        return unary(n, value(f_.childrenOf(n)[0]));
    case NodeKind::Binary: {
        if (n.op == Op::Range || arrays())
            break;
        const auto kids = f_.childrenOf(n);
        const Variant l = value(kids[0]);
        const Variant r = value(kids[1]);
        return arithmetic(n.op, l, r);
    }
    default: break;
    }
    return normalized(scalarOf(operand(id), *this));
}

Variant Evaluator::arithmetic(Op op, const Variant& l, const Variant& r)
{
    if (l.isError())
        return l;
    if (r.isError())
        return r;
    if (isComparison(op)) {
        const int c = compareValues(l, r);
        switch (op) {
        case Op::Eq: return c == 0;
        case Op::Ne: return c != 0;
        case Op::Lt: return c < 0;
        case Op::Gt: return c > 0;
        case Op::Le: return c <= 0;
        default: return c >= 0;
        }
    }
    if (op == Op::Concat) {
        const auto a = toText(l);
        if (!a)
            return a.error();
        const auto b = toText(r);
        if (!b)
            return b.error();
        return *a + *b;
    }
    const auto a = toNumber(l);
    if (!a)
        return a.error();
    const auto b = toNumber(r);
    if (!b)
        return b.error();
    switch (op) {
    case Op::Add: return numberResult(*a + *b);
    case Op::Sub: return numberResult(*a - *b);
    case Op::Mul: return numberResult(*a * *b);
    case Op::Div:
        if (*b == 0)
            return CellError::Div0;
        return numberResult(*a / *b);
    case Op::Pow:
        if (*a == 0 && *b == 0)
            return CellError::Num;
        if (*a == 0 && *b < 0)
            return CellError::Div0;
        return numberResult(std::pow(*a, *b));
    default: return CellError::Value;
    }
}

// The most cells an array context reads from one range: whole columns of our grid fit.
constexpr std::size_t kMaxArrayCells = std::size_t{1} << 20;

std::optional<Array> Evaluator::asArray(const Operand& op)
{
    if (op.isArray()) return op.array();
    if (!op.isReference()) return std::nullopt;
    const auto& areas = op.reference().areas;
    if (areas.size() != 1 || areas.front().size() > kMaxArrayCells) return std::nullopt;
    const Area& a = areas.front();
    Array out(a.rows(), a.cols());
    forEachValue(a, [&](const CellAddress& at, const Variant& v) {
        out(at.row - a.top + 1, at.col - a.left + 1) = normalized(v);
        return true;
    });
    return out;
}

Operand Evaluator::arrayOperand(std::uint32_t id)
{
    ++arrayDepth_;
    struct Leave {
        int& depth;
        ~Leave() { --depth; }
    } leave{arrayDepth_};
    return operand(id);
}

// An operator over its operands, element by element where one of them is an array (a range too,
// in an array context): a single value applies to every element, a single row or column repeats,
// and the elements past the end of a smaller array are #N/A.
Operand Evaluator::elementwise(const Node& n)
{
    struct Side {
        std::optional<Array> array;
        Variant value;
    };
    const auto kids = f_.childrenOf(n);
    std::vector<Side> sides;
    sides.reserve(kids.size());
    long rows = 1, cols = 1;
    for (std::uint32_t k : kids) {
        const Operand o = operand(k);
        Side side;
        if (o.isArray() || (rangesAsArrays() && isMultiCellRange(o)))
            side.array = asArray(o);
        if (side.array) {
            rows = std::max(rows, side.array->rows()), cols = std::max(cols, side.array->cols());
        } else {
            side.value = normalized(scalarOf(o, *this));
        }
        sides.push_back(std::move(side));
    }
    auto apply = [&](long r, long c) -> Variant {
        auto element = [&](const Side& s) { return s.array ? elementAt(*s.array, r, c) : s.value; };
        if (n.kind == NodeKind::Binary)
            return arithmetic(n.op, element(sides[0]), element(sides[1]));
        return unary(n, element(sides[0]));
    };
    if (std::none_of(sides.begin(), sides.end(), [](const Side& s) { return s.array.has_value(); }))
        return apply(1, 1);
    Array out(rows, cols);
    for (long r = 1; r <= rows; ++r)
        for (long c = 1; c <= cols; ++c)
            out(r, c) = apply(r, c);
    return out;
}

Variant Evaluator::elementOf(const Operand& op, long row, long col)
{
    if (op.isArray())
        return elementAt(op.array(), row, col);
    if (isMultiCellRange(op))
        if (auto a = asArray(op))
            return elementAt(*a, row, col);
    return normalized(scalarOf(op, *this));
}

Variant Evaluator::arrayFormulaResult(const Formula::ArrayPlace& place)
{
    Variant v = elementOf(arrayOperand(f_.root()), place.row + 1, place.col + 1);
    if (v.isEmpty())
        return 0.0;
    return v;
}

Operand Evaluator::call(const Node& n)
{
    if (!n.fn)
        return CellError::Name;
    if (n.fn->isVolatile)
        volatile_ = true;
    if (!arrays()) {
        CallArgs args(*this, f_.childrenOf(n));
        return callFunction(*n.fn, args, *this);
    }
    // A function given arrays where it wants one value is called once for each element, as the
    // spreadsheet does ({1,4,9} under SQRT gives {1,2,3}).
    KeptArgs args(*this, *n.fn, f_.childrenOf(n));
    Operand first = callFunction(*n.fn, args, *this);
    const auto shape = args.arrayShape();
    if (!shape)
        return first;
    Array out(shape->first, shape->second);
    for (long r = 1; r <= shape->first; ++r)
        for (long c = 1; c <= shape->second; ++c) {
            ElementArgs element(args, r, c);
            out(r, c) = elementOf(callFunction(*n.fn, element, *this), r, c);
        }
    return out;
}

Variant Evaluator::cell(const SheetId& sheet, int row, int col)
{
    const CellAddress at{sheet, row, col};
    cells_.noteRead(Area::cell(at));
    return normalized(cells_.value(at));
}

void Evaluator::forEachValue(const Area& area, const CellProvider::Visitor& visit)
{
    cells_.noteRead(area);
    cells_.forEachValue(area, visit);
}

std::optional<Area> Evaluator::usedPart(const Area& area)
{
    cells_.noteRead(area);
    const auto used = cells_.usedArea(area.sheet);
    if (!used)
        return std::nullopt;
    Area a = area;
    a.top = std::max(a.top, used->top), a.bottom = std::min(a.bottom, used->bottom);
    a.left = std::max(a.left, used->left), a.right = std::min(a.right, used->right);
    if (a.top > a.bottom || a.left > a.right)
        return std::nullopt;
    return a;
}

double Evaluator::today() { return std::floor(cells_.now()); }

std::optional<Reference> Evaluator::resolveReference(std::string_view text, bool a1)
{
    // A formula's text ("=A1") is no reference; everything else goes through the one grammar.
    if (text.empty() || text.front() == '=')
        return std::nullopt;
    const auto parsed = parseFormula(text, a1 ? Notation::A1 : Notation::R1C1, {at_.row, at_.col});
    if (!parsed)
        return std::nullopt;
    const Formula& ref = parsed.formula();
    const NodeKind k = ref.node(ref.root()).kind;
    if (k != NodeKind::Cell && k != NodeKind::Area && k != NodeKind::Name)
        return std::nullopt;
    Evaluator inner(ref, at_, cells_);
    Operand o = inner.operand(ref.root());
    if (!o.isReference())
        return std::nullopt;
    return o.reference();
}

Variant Formula::evaluate(const CellAddress& at, CellProvider& cells) const
{
    Evaluator ev(*this, at, cells);
    return arrayPlace_ ? ev.arrayFormulaResult(*arrayPlace_) : ev.result();
}

bool Formula::calls(std::string_view function) const
{
    return std::any_of(nodes_.begin(), nodes_.end(), [&](const Node& n) {
        return n.kind == NodeKind::Function && n.fn && n.fn->name == function;
    });
}

std::vector<Area> Formula::precedents(const CellAddress& at, CellProvider& cells) const
{
    std::vector<Area> out;
    Evaluator ev(*this, at, cells);
    for (const Node& n : nodes_) {
        if (n.kind == NodeKind::Cell || n.kind == NodeKind::Area) {
            if (auto a = ev.areaOf(n))
                out.push_back(*a);
        } else if (n.kind == NodeKind::Name) {
            const SheetName* s = sheetOf(n);
            std::optional<SheetId> from = at.sheet;
            if (s)
                from = s->book.empty() ? cells.findSheet(at.sheet, s->sheet)
                                       : cells.findExternalSheet(at.sheet, s->book, s->sheet);
            if (from) {
                if (auto a = cells.findName(*from, text(n), at))
                    out.push_back(*a);
                else
                    for (const Area& read : cells.namePrecedents(*from, text(n), at))
                        out.push_back(read);
            }
        }
    }
    return out;
}

} // namespace office::formula
