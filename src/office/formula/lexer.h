#pragma once
// Splits formula text into tokens. References are recognised whole here, sheet qualifier and all,
// because only the lexer can tell "A1" from a name, "2:7" from a number and "R[-1]C" from text.

#include "office/formula/ast.h"
#include "office/formula/formula.h"

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace office::formula {

enum class Tok : std::uint8_t {
    End,
    Number,   // number
    String,   // str: the text with doubled quotes undone
    ErrorLit, // error; may carry a sheet
    Ref,      // a reference: shape, a, b (b == a for one cell), isArea; may carry a sheet
    Name,     // str: a name, TRUE or FALSE; may carry a sheet
    Function, // str: a name directly followed by "("; the "(" is consumed
    Plus, Minus, Star, Slash, Caret, Amp, Eq, Ne, Lt, Gt, Le, Ge, Percent,
    LParen, RParen, Comma, Colon,
    LBrace, RBrace, Semicolon, // array constants: {1,2;3,4}
};

struct Token {
    Tok kind = Tok::End;
    std::size_t offset = 0;
    double number = 0;
    CellError error = CellError::Ref;
    std::string str;
    std::optional<SheetName> sheet;
    bool isArea = false; // a whole-row or whole-column reference, or "A:C" / "2:7"
    AreaShape shape = AreaShape::Cells;
    CellRef a, b;
};

class Lexer {
public:
    Lexer(std::string_view text, Notation notation, GridPos at) : s_(text), notation_(notation), at_(at) {}

    // The next token; a text that cannot be a token gives the SyntaxError.
    std::optional<SyntaxError> next(Token& out);

private:
    std::optional<SyntaxError> fail(std::size_t at, std::string message);
    std::optional<SyntaxError> referenceAfterSheet(Token& out);
    bool reference(Token& out); // a reference at the current position, sheet already read
    bool a1Cell(std::size_t& p, CellRef& r) const;
    bool a1ColRange(std::size_t& p, CellRef& a, CellRef& b) const;
    bool a1RowRange(std::size_t& p, CellRef& a, CellRef& b) const;
    bool r1c1Ref(std::size_t& p, Token& out) const;
    bool errorLiteral(std::size_t& p, CellError& e) const;
    bool endsWord(std::size_t p) const;

    std::string_view s_;
    std::size_t p_ = 0;
    Notation notation_;
    GridPos at_;
};

// Characters a name or an unquoted sheet name may hold (all of UTF-8 above ASCII counts).
bool isWordByte(unsigned char c);

} // namespace office::formula
