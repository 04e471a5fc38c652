// Recursive descent over the lexer's tokens, with the spreadsheet's precedence (loosest first):
// comparison, "&", "+ -", "* /", "^", unary "- +", postfix "%", ":" between references.
#include "office/formula/functions.h"
#include "office/formula/lexer.h"
#include "office/formula/sheet_text.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <span>
#include <vector>

namespace office::formula {
namespace {

// Files name the functions added after the first OOXML version with a prefix ("_xlfn.XOR",
// "_xlfn._xlws.SORT"); the grid shows and looks them up without it.
std::string_view withoutFilePrefix(std::string_view name)
{
    for (std::string_view prefix : {"_xlfn.", "_xlws."})
        if (name.size() > prefix.size() &&
            std::equal(prefix.begin(), prefix.end(), name.begin(), [](char a, char b) {
                return std::tolower(static_cast<unsigned char>(a)) ==
                       std::tolower(static_cast<unsigned char>(b));
            }))
            name.remove_prefix(prefix.size());
    return name;
}

std::size_t countChars(std::string_view s)
{
    std::size_t n = 0;
    for (unsigned char c : s)
        n += (c & 0xC0) != 0x80;
    return n;
}

// "A", "iv": column letters, which a ":" would join into a column range in A1 text.
bool readsAsColumn(std::string_view s)
{
    if (s.empty() || s.size() > 3)
        return false;
    int col = 0;
    for (char c : s) {
        if (!((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z')))
            return false;
        col = col * 26 + ((c | 0x20) - 'a' + 1);
    }
    return col <= kMaxCol;
}

class Parser {
public:
    Parser(std::string_view text, Notation notation, GridPos at, int maxTreeDepth)
        : lex_(text, notation, at), maxTreeDepth_(maxTreeDepth)
    {
    }

    ParseResult run()
    {
        if (!advance())
            return *error_;
        const auto root = comparison();
        if (error_)
            return *error_;
        if (tok_.kind != Tok::End)
            return SyntaxError{tok_.offset, tok_.kind == Tok::RParen ? "unbalanced \")\"" : "operator expected"};
        f_.setRoot(root);
        return std::move(f_);
    }

private:
    using Id = std::uint32_t;

    bool advance()
    {
        if (auto e = lex_.next(tok_)) {
            error_ = std::move(*e);
            return false;
        }
        return true;
    }
    Id fail(std::string message)
    {
        if (!error_)
            error_ = SyntaxError{tok_.offset, std::move(message)};
        return 0;
    }

    // Guards every descent so that hostile nesting ends in an error, not a stack overflow.
    struct Depth {
        Parser& p;
        explicit Depth(Parser& parser) : p(parser) { ++p.depth_; }
        ~Depth() { --p.depth_; }
        bool tooDeep() const { return p.depth_ > kMaxNesting; }
    };

    // Every node is made here, so that the depth of the tree stays bounded: evaluating, printing
    // and copying a formula recurse over it.
    Id make(const Node& n, std::span<const Id> kids = {})
    {
        int d = 1;
        for (Id k : kids)
            d = std::max(d, depthOf_[k] + 1);
        if (d > maxTreeDepth_) {
            fail("formula nested too deeply");
            d = maxTreeDepth_;
        }
        const Id id = f_.add(n);
        depthOf_.push_back(d);
        if (!kids.empty())
            f_.setChildren(id, kids);
        return id;
    }
    Id binary(Op op, Id l, Id r)
    {
        Node n;
        n.kind = NodeKind::Binary;
        n.op = op;
        const std::array<Id, 2> kids{l, r};
        return make(n, kids);
    }
    Id wrap(NodeKind kind, Op op, Id child)
    {
        Node n;
        n.kind = kind;
        n.op = op;
        const std::array<Id, 1> kids{child};
        return make(n, kids);
    }

    template <class Next>
    Id leftAssoc(Next next, Op (*opOf)(Tok))
    {
        Id l = (this->*next)();
        while (!error_) {
            const Op op = opOf(tok_.kind);
            if (op == Op::None)
                break;
            if (!advance())
                return 0;
            const Id r = (this->*next)();
            if (error_)
                return 0;
            l = binary(op, l, r);
        }
        return l;
    }

    static Op comparisonOp(Tok t)
    {
        switch (t) {
        case Tok::Eq: return Op::Eq;
        case Tok::Ne: return Op::Ne;
        case Tok::Lt: return Op::Lt;
        case Tok::Gt: return Op::Gt;
        case Tok::Le: return Op::Le;
        case Tok::Ge: return Op::Ge;
        default: return Op::None;
        }
    }
    static Op concatOp(Tok t) { return t == Tok::Amp ? Op::Concat : Op::None; }
    static Op additiveOp(Tok t) { return t == Tok::Plus ? Op::Add : t == Tok::Minus ? Op::Sub : Op::None; }
    static Op multiplicativeOp(Tok t) { return t == Tok::Star ? Op::Mul : t == Tok::Slash ? Op::Div : Op::None; }
    static Op powerOp(Tok t) { return t == Tok::Caret ? Op::Pow : Op::None; }

    Id comparison() { return leftAssoc(&Parser::concat, comparisonOp); }
    Id concat() { return leftAssoc(&Parser::additive, concatOp); }
    Id additive() { return leftAssoc(&Parser::multiplicative, additiveOp); }
    Id multiplicative() { return leftAssoc(&Parser::power, multiplicativeOp); }
    Id power() { return leftAssoc(&Parser::unary, powerOp); }

    Id unary()
    {
        Depth d(*this);
        if (d.tooDeep())
            return fail("formula nested too deeply");
        if (tok_.kind == Tok::Minus || tok_.kind == Tok::Plus) {
            const Op op = tok_.kind == Tok::Minus ? Op::Neg : Op::Plus;
            if (!advance())
                return 0;
            const Id child = unary();
            return error_ ? 0 : wrap(NodeKind::Unary, op, child);
        }
        Id x = range();
        while (!error_ && tok_.kind == Tok::Percent) {
            if (!advance())
                return 0;
            x = wrap(NodeKind::Percent, Op::None, x);
        }
        return x;
    }

    static bool isReferenceNode(const Node& n)
    {
        switch (n.kind) {
        case NodeKind::Cell:
        case NodeKind::Area:
        case NodeKind::Name:
        case NodeKind::Union:
            return true;
        case NodeKind::Error:
            return n.number == static_cast<double>(CellError::Ref);
        case NodeKind::Binary:
            return n.op == Op::Range;
        case NodeKind::Function: // INDEX, INDIRECT … give references
        case NodeKind::Paren:
            return true;
        default:
            return false;
        }
    }

    // A1:B2, R1:R3, and the ":" operator between other reference expressions.
    Id range()
    {
        Id l = primary();
        while (!error_ && tok_.kind == Tok::Colon) {
            if (!advance())
                return 0;
            Token right = tok_;
            Node& ln = f_.mutableNode(l);
            const bool sameSheet = !right.sheet || (ln.sheet >= 0 && f_.sheetNames()[ln.sheet] == *right.sheet);
            if (right.kind == Tok::Ref && sameSheet && foldable(ln, right)) {
                if (ln.kind == NodeKind::Cell) {
                    ln.kind = NodeKind::Area;
                    ln.shape = AreaShape::Cells;
                }
                ln.b = right.b;
                if (!advance())
                    return 0;
                continue;
            }
            const Id r = primary();
            if (error_)
                return 0;
            if (!isReferenceNode(f_.node(l)) || !isReferenceNode(f_.node(r)))
                return fail("\":\" joins references only");
            l = binary(Op::Range, l, r);
        }
        return l;
    }

    // Whether `left` (already a node) and the reference token make one rectangle as written.
    static bool foldable(const Node& left, const Token& right)
    {
        if (left.kind == NodeKind::Cell)
            return !right.isArea;
        // R1:R3, C1:C3: one whole row or column on each side.
        if (left.kind == NodeKind::Area && left.shape == AreaShape::Rows && left.a.row == left.b.row)
            return right.isArea && right.shape == AreaShape::Rows && right.a.row == right.b.row;
        if (left.kind == NodeKind::Area && left.shape == AreaShape::Cols && left.a.col == left.b.col)
            return right.isArea && right.shape == AreaShape::Cols && right.a.col == right.b.col;
        return false;
    }

    Id primary()
    {
        Depth d(*this);
        if (d.tooDeep())
            return fail("formula nested too deeply");
        Node n;
        switch (tok_.kind) {
        case Tok::Number:
            n.kind = NodeKind::Number;
            n.number = tok_.number;
            break;
        case Tok::String:
            n.kind = NodeKind::Text;
            n.text = f_.addText(std::move(tok_.str));
            break;
        case Tok::ErrorLit:
            n.kind = NodeKind::Error;
            n.number = static_cast<double>(tok_.error);
            if (tok_.sheet)
                n.sheet = f_.addSheet(std::move(*tok_.sheet));
            break;
        case Tok::Ref:
            n.kind = tok_.isArea ? NodeKind::Area : NodeKind::Cell;
            n.shape = tok_.shape;
            n.a = tok_.a;
            n.b = tok_.b;
            if (tok_.sheet)
                n.sheet = f_.addSheet(std::move(*tok_.sheet));
            break;
        case Tok::Name:
            if (!tok_.sheet && (equalsUpper(tok_.str, "TRUE") || equalsUpper(tok_.str, "FALSE"))) {
                n.kind = NodeKind::Logical;
                n.number = equalsUpper(tok_.str, "TRUE") ? 1 : 0;
                break;
            }
            if (looksLikeReference(tok_.str) || readsAsColumn(tok_.str))
                return fail("\"" + tok_.str + "\" is not a valid reference");
            n.kind = NodeKind::Name;
            n.text = f_.addText(std::move(tok_.str));
            if (tok_.sheet)
                n.sheet = f_.addSheet(std::move(*tok_.sheet));
            break;
        case Tok::Function:
            return call();
        case Tok::LParen:
            return parenthesised();
        case Tok::LBrace:
            return arrayConstant();
        case Tok::End:
            return fail("formula ends where a value is expected");
        case Tok::RParen:
            return fail("value expected before \")\"");
        default:
            return fail("value expected");
        }
        const Id id = make(n);
        advance();
        return id;
    }

    static bool equalsUpper(std::string_view s, std::string_view upper)
    {
        if (s.size() != upper.size())
            return false;
        for (std::size_t i = 0; i < s.size(); ++i) {
            char c = s[i];
            if (c >= 'a' && c <= 'z')
                c = static_cast<char>(c - 'a' + 'A');
            if (c != upper[i])
                return false;
        }
        return true;
    }

    // After "{": rows of constants, "," between columns and ";" between rows, every row as long
    // as the first: {1,2;3,4}, {"甲","乙"}, {-1,TRUE,#N/A}.
    Id arrayConstant()
    {
        std::vector<Id> items;
        std::size_t cols = 0, inRow = 0;
        for (;;) {
            if (!advance())
                return 0;
            Node e;
            double sign = 1;
            while (tok_.kind == Tok::Minus || tok_.kind == Tok::Plus) {
                if (tok_.kind == Tok::Minus)
                    sign = -sign;
                if (!advance())
                    return 0;
            }
            const bool signed_ = sign < 0;
            switch (tok_.kind) {
            case Tok::Number:
                e.kind = NodeKind::Number;
                e.number = sign * tok_.number;
                break;
            case Tok::String:
                e.kind = NodeKind::Text;
                e.text = f_.addText(std::move(tok_.str));
                break;
            case Tok::Name:
                if (tok_.sheet || (!equalsUpper(tok_.str, "TRUE") && !equalsUpper(tok_.str, "FALSE")))
                    return fail("an array constant holds numbers, text, TRUE, FALSE or errors");
                e.kind = NodeKind::Logical;
                e.number = equalsUpper(tok_.str, "TRUE") ? 1 : 0;
                break;
            case Tok::ErrorLit:
                if (tok_.sheet)
                    return fail("an array constant holds numbers, text, TRUE, FALSE or errors");
                e.kind = NodeKind::Error;
                e.number = static_cast<double>(static_cast<int>(tok_.error));
                break;
            default:
                return fail("an array constant holds numbers, text, TRUE, FALSE or errors");
            }
            if (signed_ && e.kind != NodeKind::Number)
                return fail("only numbers take a sign in an array constant");
            items.push_back(make(e));
            ++inRow;
            if (!advance())
                return 0;
            if (tok_.kind == Tok::Comma)
                continue;
            if (tok_.kind != Tok::Semicolon && tok_.kind != Tok::RBrace)
                return fail("\",\", \";\" or \"}\" expected in an array constant");
            if (cols == 0)
                cols = inRow;
            else if (inRow != cols)
                return fail("the rows of an array constant differ in length");
            inRow = 0;
            if (tok_.kind == Tok::RBrace)
                break;
        }
        Node n;
        n.kind = NodeKind::Array;
        n.number = static_cast<double>(cols);
        f_.setHoldsArrayConstant(true);
        const Id id = make(n, items);
        advance();
        return id;
    }

    // After "(": one expression, or a union of references (A1,B2:C3).
    Id parenthesised()
    {
        if (!advance())
            return 0;
        std::vector<Id> items{comparison()};
        while (!error_ && tok_.kind == Tok::Comma) {
            if (!advance())
                return 0;
            items.push_back(comparison());
        }
        if (error_)
            return 0;
        if (tok_.kind != Tok::RParen)
            return fail("\")\" expected");
        Id inner = items.front();
        if (items.size() > 1) {
            for (Id i : items)
                if (!isReferenceNode(f_.node(i)))
                    return fail("only references can be joined with \",\" inside parentheses");
            Node u;
            u.kind = NodeKind::Union;
            inner = make(u, items);
        }
        const Id id = wrap(NodeKind::Paren, Op::None, inner);
        advance();
        return id;
    }

    Id call()
    {
        Node n;
        n.kind = NodeKind::Function;
        n.fn = findFunction(withoutFilePrefix(tok_.str));
        n.text = f_.addText(n.fn ? std::string(n.fn->name) : std::move(tok_.str));
        if (n.fn && n.fn->isVolatile)
            f_.setVolatile(true);
        if (!n.fn)
            f_.setLacksFunction(true);
        if (!advance())
            return 0;
        std::vector<Id> args;
        if (tok_.kind != Tok::RParen) {
            for (;;) {
                if (tok_.kind == Tok::Comma || tok_.kind == Tok::RParen) {
                    Node m;
                    m.kind = NodeKind::Missing;
                    args.push_back(make(m));
                } else {
                    args.push_back(comparison());
                    if (error_)
                        return 0;
                }
                if (tok_.kind == Tok::Comma) {
                    if (!advance())
                        return 0;
                    continue;
                }
                break;
            }
        }
        if (tok_.kind != Tok::RParen)
            return fail("\")\" or \",\" expected in the arguments of " + f_.texts()[n.text]);
        if (args.size() > static_cast<std::size_t>(FunctionInfo::kVariadic))
            return fail("too many arguments");
        if (n.fn && !n.fn->acceptsArgCount(args.size()))
            return fail("wrong number of arguments for " + std::string(n.fn->name));
        const Id id = make(n, args);
        advance();
        return id;
    }

    Lexer lex_;
    Token tok_;
    Formula f_;
    std::optional<SyntaxError> error_;
    std::vector<int> depthOf_;
    int depth_ = 0;
    int maxTreeDepth_;
};

} // namespace

ParseResult parseFormula(std::string_view text, Notation notation, GridPos at, const FormulaLimits& limits)
{
    if (countChars(text) > limits.maxChars)
        return SyntaxError{0, "formula longer than " + std::to_string(limits.maxChars) + " characters"};
    std::size_t start = 0;
    while (start < text.size() && text[start] == ' ')
        ++start;
    if (start < text.size() && text[start] == '=')
        ++start;
    auto result = Parser(text.substr(start), notation, at, limits.maxTreeDepth).run();
    if (!result.ok()) {
        SyntaxError e = result.error();
        e.offset += start;
        return e;
    }
    return result;
}

} // namespace office::formula
