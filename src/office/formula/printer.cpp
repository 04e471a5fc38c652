// Formula text from the tree. Parentheses are nodes of their own, so the tree prints as it was
// written without any precedence reasoning here.
#include "office/formula/formula.h"
#include "office/formula/functions.h"
#include "office/formula/sheet_text.h"

#include <charconv>
#include <cstdio>

namespace office::formula {
namespace {

void appendColumnLetters(std::string& out, int col)
{
    char buf[4];
    int n = 0;
    while (col > 0) {
        const int r = (col - 1) % 26;
        buf[n++] = static_cast<char>('A' + r);
        col = (col - 1) / 26;
    }
    while (n > 0)
        out += buf[--n];
}

void appendInt(std::string& out, long v)
{
    char buf[24];
    auto [end, ec] = std::to_chars(buf, buf + sizeof buf, v);
    out.append(buf, end);
}

void appendNumber(std::string& out, double v)
{
    char buf[40];
    auto [end, ec] = std::to_chars(buf, buf + sizeof buf, v);
    for (char* p = buf; p != end; ++p)
        out += *p == 'e' ? 'E' : *p;
}

class Printer {
public:
    Printer(const Formula& f, Notation notation, GridPos at, bool forFile = false)
        : f_(f), notation_(notation), at_(at), forFile_(forFile)
    {
    }

    std::string run()
    {
        out_ = "=";
        print(f_.root());
        return std::move(out_);
    }

private:
    void print(std::uint32_t id)
    {
        const Node& n = f_.node(id);
        const auto kids = f_.childrenOf(n);
        switch (n.kind) {
        case NodeKind::Number: appendNumber(out_, n.number); break;
        case NodeKind::Text:
            out_ += '"';
            for (char c : f_.text(n)) {
                if (c == '"')
                    out_ += '"';
                out_ += c;
            }
            out_ += '"';
            break;
        case NodeKind::Logical: out_ += n.number != 0 ? "TRUE" : "FALSE"; break;
        case NodeKind::Error:
            sheet(n);
            out_ += errorText(static_cast<CellError>(static_cast<int>(n.number)));
            break;
        case NodeKind::Missing: break;
        case NodeKind::Cell:
            sheet(n);
            cell(n.a);
            break;
        case NodeKind::Area: sheet(n); area(n); break;
        case NodeKind::Name:
            sheet(n);
            out_ += f_.text(n);
            break;
        case NodeKind::Function:
            if (forFile_ && n.fn && n.fn->filePrefixed)
                out_ += "_xlfn.";
            out_ += f_.text(n);
            out_ += '(';
            list(kids);
            out_ += ')';
            break;
        case NodeKind::Unary:
            out_ += opText(n.op);
            print(kids[0]);
            break;
        case NodeKind::Percent:
            print(kids[0]);
            out_ += '%';
            break;
        case NodeKind::Binary:
            print(kids[0]);
            out_ += opText(n.op);
            if (n.op == Op::Range && wouldJoin(f_.node(kids[0]), f_.node(kids[1]))) {
                out_ += '(';
                print(kids[1]);
                out_ += ')';
            } else {
                print(kids[1]);
            }
            break;
        case NodeKind::Paren:
            out_ += '(';
            print(kids[0]);
            out_ += ')';
            break;
        case NodeKind::Union: list(kids); break;
        case NodeKind::Array: {
            const auto cols = static_cast<std::size_t>(n.number);
            out_ += '{';
            for (std::size_t i = 0; i < kids.size(); ++i) {
                if (i > 0)
                    out_ += i % cols == 0 ? ';' : ',';
                print(kids[i]);
            }
            out_ += '}';
            break;
        }
        }
    }

    // In R1C1 text a single whole row or column followed by ":" and another one reads as one
    // span ("C1:C2"); where the tree holds the ":" operator between them instead, the right side
    // is parenthesised so that the text reads back as the same tree.
    bool wouldJoin(const Node& left, const Node& right) const
    {
        if (notation_ != Notation::R1C1 || left.kind != NodeKind::Area || right.kind != NodeKind::Area ||
            left.shape == AreaShape::Cells || right.shape != left.shape)
            return false;
        const bool single = left.shape == AreaShape::Rows ? left.a.row == left.b.row : left.a.col == left.b.col;
        return single && (right.sheet < 0 || right.sheet == left.sheet);
    }

    void list(std::span<const std::uint32_t> kids)
    {
        for (std::size_t i = 0; i < kids.size(); ++i) {
            if (i)
                out_ += ',';
            print(kids[i]);
        }
    }

    void sheet(const Node& n)
    {
        if (const SheetName* s = f_.sheetOf(n))
            out_ += sheetPrefix(*s);
    }

    void a1Row(Coord c)
    {
        if (c.absolute)
            out_ += '$';
        appendInt(out_, c.resolve(at_.row, kMaxRow));
    }
    void a1Col(Coord c)
    {
        if (c.absolute)
            out_ += '$';
        appendColumnLetters(out_, c.resolve(at_.col, kMaxCol));
    }
    void r1c1Part(char letter, Coord c)
    {
        out_ += letter;
        if (c.absolute) {
            appendInt(out_, c.value);
        } else if (c.value != 0) {
            out_ += '[';
            appendInt(out_, c.value);
            out_ += ']';
        }
    }

    void cell(const CellRef& r)
    {
        if (notation_ == Notation::A1) {
            a1Col(r.col);
            a1Row(r.row);
        } else {
            r1c1Part('R', r.row);
            r1c1Part('C', r.col);
        }
    }

    void area(const Node& n)
    {
        switch (n.shape) {
        case AreaShape::Cells:
            cell(n.a);
            out_ += ':';
            cell(n.b);
            break;
        case AreaShape::Rows:
            if (notation_ == Notation::A1) {
                a1Row(n.a.row);
                out_ += ':';
                a1Row(n.b.row);
            } else {
                r1c1Part('R', n.a.row);
                if (!(n.a.row == n.b.row)) {
                    out_ += ':';
                    r1c1Part('R', n.b.row);
                }
            }
            break;
        case AreaShape::Cols:
            if (notation_ == Notation::A1) {
                a1Col(n.a.col);
                out_ += ':';
                a1Col(n.b.col);
            } else {
                r1c1Part('C', n.a.col);
                if (!(n.a.col == n.b.col)) {
                    out_ += ':';
                    r1c1Part('C', n.b.col);
                }
            }
            break;
        }
    }

    const Formula& f_;
    Notation notation_;
    GridPos at_;
    bool forFile_ = false;
    std::string out_;
};

} // namespace

std::string Formula::toA1(GridPos at) const { return Printer(*this, Notation::A1, at).run(); }
std::string Formula::toFileA1(GridPos at) const
{
    return Printer(*this, Notation::A1, at, true).run().substr(1);
}
std::string Formula::toR1C1() const { return Printer(*this, Notation::R1C1, {}).run(); }

} // namespace office::formula
