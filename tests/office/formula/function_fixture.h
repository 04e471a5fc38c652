#pragma once
// A small in-memory workbook to call worksheet functions directly: cells by A1 address, text
// references for INDIRECT, a settable clock.

#include "office/formula/functions.h"

#include <gtest/gtest.h>

#include <cctype>
#include <cmath>
#include <map>
#include <string>
#include <vector>

namespace office::formula::testing {

inline constexpr SheetId kSheet1{0, 0};
inline constexpr SheetId kSheet2{0, 1};

// "B3" or "B3:C7" (also "$B$3", "A:A") on `sheet`.
inline Area area(std::string_view a1, SheetId sheet = kSheet1)
{
    auto corner = [](std::string_view s, bool isEnd) {
        int col = 0, row = 0;
        std::size_t i = 0;
        if (i < s.size() && s[i] == '$')
            ++i;
        for (; i < s.size() && std::isalpha(static_cast<unsigned char>(s[i])); ++i)
            col = col * 26 + (std::toupper(static_cast<unsigned char>(s[i])) - 'A' + 1);
        if (i < s.size() && s[i] == '$')
            ++i;
        for (; i < s.size(); ++i)
            row = row * 10 + (s[i] - '0');
        if (col == 0)
            col = isEnd ? kMaxCol : 1;
        if (row == 0)
            row = isEnd ? kMaxRow : 1;
        return std::pair{row, col};
    };
    const auto colon = a1.find(':');
    const auto [r1, c1] = corner(a1.substr(0, colon), false);
    const auto [r2, c2] = colon == std::string_view::npos ? std::pair{r1, c1} : corner(a1.substr(colon + 1), true);
    return {sheet, std::min(r1, r2), std::min(c1, c2), std::max(r1, r2), std::max(c1, c2)};
}

inline Operand ref(std::string_view a1, SheetId sheet = kSheet1) { return Reference{{area(a1, sheet)}}; }

class FakeWorkbook : public EvalContext {
public:
    std::map<CellAddress, Variant> cells;
    std::map<std::string, Reference> textRefs; // what INDIRECT resolves ("A1" text → reference)
    CellAddress current{kSheet1, 1, 1};
    double clock = 45000;
    bool volatileMarked = false;
    bool lastIndirectA1 = true;

    void set(std::string_view a1, Variant v, SheetId sheet = kSheet1)
    {
        cells[area(a1, sheet).topLeft()] = std::move(v);
    }
    void at(std::string_view a1) { current = area(a1).topLeft(); }

    SheetId currentSheet() const override { return current.sheet; }
    int currentRow() const override { return current.row; }
    int currentCol() const override { return current.col; }

    Variant cell(const SheetId& sheet, int row, int col) override
    {
        auto it = cells.find({sheet, row, col});
        return it == cells.end() ? Variant() : it->second;
    }
    void forEachValue(const Area& a, const CellProvider::Visitor& visit) override
    {
        // Map order is sheet, row, column: row by row, left to right.
        for (auto it = cells.lower_bound({a.sheet, a.top, a.left}); it != cells.end(); ++it) {
            const CellAddress& c = it->first;
            if (c.sheet != a.sheet || c.row > a.bottom)
                break;
            if (a.contains(c) && !it->second.isEmpty() && !visit(c, it->second))
                return;
        }
    }
    std::optional<Area> usedPart(const Area& a) override
    {
        std::optional<Area> used;
        for (const auto& [c, v] : cells) {
            if (c.sheet != a.sheet || v.isEmpty())
                continue;
            if (!used)
                used = Area::cell(c);
            used->top = std::min(used->top, c.row), used->bottom = std::max(used->bottom, c.row);
            used->left = std::min(used->left, c.col), used->right = std::max(used->right, c.col);
        }
        if (!used)
            return std::nullopt;
        Area out{a.sheet, std::max(a.top, used->top), std::max(a.left, used->left),
                 std::min(a.bottom, used->bottom), std::min(a.right, used->right)};
        if (out.top > out.bottom || out.left > out.right)
            return std::nullopt;
        return out;
    }
    double today() override { return clock; }
    std::optional<Reference> resolveReference(std::string_view text, bool a1) override
    {
        lastIndirectA1 = a1;
        auto it = textRefs.find(std::string(text));
        if (it == textRefs.end())
            return std::nullopt;
        return it->second;
    }
    void markVolatile() override { volatileMarked = true; }

    // Calls a registered function with the given arguments.
    Operand call(std::string_view name, std::vector<Operand> args)
    {
        const FunctionInfo* f = findFunction(name);
        if (!f) {
            ADD_FAILURE() << "no function " << name;
            return CellError::Name;
        }
        ValueArgs list(std::move(args));
        return callFunction(*f, list, *this);
    }
    // The single value of a call, as a cell would show it.
    Variant value(std::string_view name, std::vector<Operand> args) { return scalarOf(call(name, std::move(args)), *this); }
};

// One row of a table of cases: a call and the value it must give.
struct Case {
    const char* function;
    std::vector<Operand> args;
    Variant expected;
};

// Numbers within a relative 1e-12 (and an absolute 1e-12 near zero); everything else exactly.
inline ::testing::AssertionResult sameValue(const Variant& got, const Variant& want)
{
    if (got.isNumber() && want.isNumber()) {
        const double g = got.number(), w = want.number();
        if (std::fabs(g - w) <= 1e-12 * std::max(1.0, std::fabs(w)))
            return ::testing::AssertionSuccess();
    } else if (got == want) {
        return ::testing::AssertionSuccess();
    }
    return ::testing::AssertionFailure() << "got " << got.debugString() << ", want " << want.debugString();
}

// Runs every case against `wb`; the failure names the case.
inline void runCases(FakeWorkbook& wb, const std::vector<Case>& cases)
{
    for (std::size_t i = 0; i < cases.size(); ++i) {
        const Case& c = cases[i];
        EXPECT_TRUE(sameValue(wb.value(c.function, c.args), c.expected)) << c.function << " case #" << i;
    }
}

} // namespace office::formula::testing
