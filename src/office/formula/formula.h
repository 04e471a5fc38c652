#pragma once
// Formula: a parsed formula, shared by every cell that holds it. Its references are relative to
// the cell it sits in, so the same object serves a whole filled column; the cell is given when the
// formula is printed in A1 style, evaluated or asked for its precedents.

#include "office/automation/variant.h"
#include "office/formula/ast.h"
#include "office/formula/cell_provider.h"
#include "office/formula/reference.h"

#include <cstddef>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace office::formula {

// A position on a sheet, without the sheet: where a formula sits when only its offsets matter.
struct GridPos {
    int row = 1;
    int col = 1;
    friend bool operator==(const GridPos&, const GridPos&) = default;
};

class Formula {
public:
    // --- reading the tree
    const std::vector<Node>& nodes() const { return nodes_; }
    const Node& node(std::uint32_t i) const { return nodes_[i]; }
    std::uint32_t root() const { return root_; }
    std::span<const std::uint32_t> childrenOf(const Node& n) const
    {
        return {children_.data() + n.first, n.count};
    }
    const std::string& text(const Node& n) const { return texts_[n.text]; }
    const std::vector<std::string>& texts() const { return texts_; }
    const SheetName* sheetOf(const Node& n) const { return n.sheet < 0 ? nullptr : &sheets_[n.sheet]; }
    const std::vector<SheetName>& sheetNames() const { return sheets_; }

    // Recomputed on every recalculation (INDIRECT, TODAY, …).
    bool isVolatile() const { return volatile_; }
    // Calls a function this engine does not have: it cannot be calculated here.
    bool lacksFunction() const { return lacksFunction_; }
    // Calls the function of that name (upper case, as printed).
    bool calls(std::string_view function) const;
    // Holds an array constant ({1,2,3}): its operators and functions may meet arrays in any cell.
    bool holdsArrayConstant() const { return holdsArrayConstant_; }

    // The place of a cell in an array formula entered over a range: the range's size and the
    // cell's offset from its top left. Each cell of the range holds its own copy of the formula,
    // read as seen from that cell, so that every copy names the same cells.
    struct ArrayPlace {
        int rows = 1, cols = 1;
        int row = 0, col = 0;
        friend bool operator==(const ArrayPlace&, const ArrayPlace&) = default;
    };
    const std::optional<ArrayPlace>& arrayPlace() const { return arrayPlace_; }

    // --- text
    // "=…" in A1 style as seen from the cell at `at`, and in R1C1 style (the same from every cell).
    std::string toA1(GridPos at) const;
    std::string toR1C1() const;
    // The A1 text a file stores (no "="): functions newer than the file format carry the "_xlfn."
    // prefix that other programs expect ("_xlfn.XOR(A1,B1)").
    std::string toFileA1(GridPos at) const;

    // --- calculation
    // The value of the formula in the cell `at`: a Double, String, Boolean or Error (a reference
    // to a blank cell gives 0, as the grid shows it).
    Variant evaluate(const CellAddress& at, CellProvider& cells) const;

    // The rectangles the formula reads, as written (no INDIRECT), resolved for the cell `at`; a
    // sheet the provider cannot find is left out. The engine's dependency graph starts here.
    std::vector<Area> precedents(const CellAddress& at, CellProvider& cells) const;

    // --- building (the parser and the reference adjusters)
    std::uint32_t add(Node n);
    std::uint32_t addText(std::string s);
    std::int32_t addSheet(SheetName s);
    // Appends the children of the node at `parent`; they must be consecutive in the call.
    void setChildren(std::uint32_t parent, std::span<const std::uint32_t> kids);
    void setRoot(std::uint32_t r) { root_ = r; }
    void setVolatile(bool v) { volatile_ = v; }
    void setLacksFunction(bool v) { lacksFunction_ = v; }
    void setHoldsArrayConstant(bool v) { holdsArrayConstant_ = v; }
    void setArrayPlace(std::optional<ArrayPlace> p) { arrayPlace_ = p; }
    Node& mutableNode(std::uint32_t i) { return nodes_[i]; }
    SheetName& mutableSheet(std::int32_t i) { return sheets_[static_cast<std::size_t>(i)]; }

    // The same tree: the formula reads the same from every cell (relative references alike).
    friend bool operator==(const Formula&, const Formula&) = default;

private:
    std::vector<Node> nodes_;
    std::vector<std::uint32_t> children_;
    std::vector<std::string> texts_;
    std::vector<SheetName> sheets_;
    std::uint32_t root_ = 0;
    bool volatile_ = false;
    bool lacksFunction_ = false;
    bool holdsArrayConstant_ = false;
    std::optional<ArrayPlace> arrayPlace_;
};

// Where and why a text is not a formula. `offset` counts bytes of the text given.
struct SyntaxError {
    std::size_t offset = 0;
    std::string message;
};

// Either the formula or the syntax error that stopped the parse.
class ParseResult {
public:
    ParseResult(Formula f) : v_(std::move(f)) {}
    ParseResult(SyntaxError e) : v_(std::move(e)) {}
    bool ok() const { return v_.index() == 0; }
    explicit operator bool() const { return ok(); }
    const Formula& formula() const& { return std::get<0>(v_); }
    Formula&& formula() && { return std::get<0>(std::move(v_)); }
    const SyntaxError& error() const { return std::get<1>(v_); }

private:
    std::variant<Formula, SyntaxError> v_;
};

enum class Notation { A1, R1C1 };

// Parses formula text, with or without the leading "=". A1 text is read as seen from the cell at
// `at` (its references become offsets from it); R1C1 text does not depend on `at`.
// Longest formula text accepted, in characters, and deepest nesting of its parts.
inline constexpr std::size_t kMaxFormulaChars = 8192;
inline constexpr int kMaxNesting = 256;

// How large a formula may be. What a user or a command types is held to the spreadsheet's limits
// and refused beyond them. Text the engine wrote itself (a formula in a file, the print of a formula
// it holds) was accepted once and must read back whatever edits made of it: adjusted references
// make the text longer, and other software writes longer chains than we accept from typing. It is
// bounded only so that evaluating and printing, which recurse over the tree, stay within the stack.
struct FormulaLimits {
    std::size_t maxChars;
    int maxTreeDepth; // a left-leaning chain such as 1+1+…+1 counts every term
};
inline constexpr FormulaLimits kTypedLimits{kMaxFormulaChars, 1024};
inline constexpr FormulaLimits kStoredLimits{std::size_t{1} << 20, 8192};

ParseResult parseFormula(std::string_view text, Notation notation, GridPos at = {},
                         const FormulaLimits& limits = kTypedLimits);
inline ParseResult parseA1(std::string_view text, GridPos at, const FormulaLimits& limits = kTypedLimits)
{
    return parseFormula(text, Notation::A1, at, limits);
}
inline ParseResult parseR1C1(std::string_view text, const FormulaLimits& limits = kTypedLimits)
{
    return parseFormula(text, Notation::R1C1, {}, limits);
}

} // namespace office::formula
