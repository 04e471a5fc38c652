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

} // namespace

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
        return value(id);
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
    case NodeKind::Unary: {
        Variant v = value(f_.childrenOf(n)[0]);
        if (n.op == Op::Plus || v.isError())
            return v;
        const auto x = toNumber(v);
        if (!x)
            return x.error();
        return -*x;
    }
    case NodeKind::Percent: {
        const auto x = toNumber(value(f_.childrenOf(n)[0]));
        if (!x)
            return x.error();
        return *x / 100.0;
    }
    case NodeKind::Binary: {
        if (n.op == Op::Range)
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
    const Node& n = f_.node(id);
    const bool elementwise = (n.kind == NodeKind::Binary && n.op != Op::Range) || n.kind == NodeKind::Unary ||
                             n.kind == NodeKind::Percent;
    if (n.kind == NodeKind::Paren) return arrayOperand(f_.childrenOf(n)[0]);
    if (!elementwise) return operand(id);
    const auto kids = f_.childrenOf(n);
    std::vector<Operand> sides;
    for (std::uint32_t k : kids)
        sides.push_back(arrayOperand(k));
    std::vector<std::optional<Array>> arrays;
    long rows = 1, cols = 1;
    bool anyArray = false;
    for (const Operand& o : sides) {
        arrays.push_back(asArray(o));
        if (!arrays.back() && o.isReference() && o.reference().areas.size() != 1) return CellError::Value;
        if (arrays.back()) {
            anyArray = true;
            rows = std::max(rows, arrays.back()->rows()), cols = std::max(cols, arrays.back()->cols());
        }
    }
    if (!anyArray) return value(id);
    // One element of a side: a scalar everywhere, a single row or column repeated, #N/A past
    // the end of a smaller array.
    auto element = [&](std::size_t i, long r, long c) -> Variant {
        if (!arrays[i]) return normalized(scalarOf(sides[i], *this));
        const Array& a = *arrays[i];
        const long rr = a.rows() == 1 ? 1 : r, cc = a.cols() == 1 ? 1 : c;
        if (rr > a.rows() || cc > a.cols()) return CellError::NA;
        return a(a.lowerRow() + rr - 1, a.lowerCol() + cc - 1);
    };
    Array out(rows, cols);
    for (long r = 1; r <= rows; ++r)
        for (long c = 1; c <= cols; ++c) {
            if (n.kind == NodeKind::Binary) {
                out(r, c) = arithmetic(n.op, element(0, r, c), element(1, r, c));
                continue;
            }
            const Variant v = element(0, r, c);
            if (v.isError() || (n.kind == NodeKind::Unary && n.op == Op::Plus)) {
                out(r, c) = v;
                continue;
            }
            const auto x = toNumber(v);
            out(r, c) = !x                            ? Variant(x.error())
                        : n.kind == NodeKind::Percent ? Variant(*x / 100.0)
                                                      : Variant(-*x);
        }
    return out;
}

Operand Evaluator::call(const Node& n)
{
    if (!n.fn)
        return CellError::Name;
    if (n.fn->isVolatile)
        volatile_ = true;
    CallArgs args(*this, f_.childrenOf(n));
    return callFunction(*n.fn, args, *this);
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
    return Evaluator(*this, at, cells).result();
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
