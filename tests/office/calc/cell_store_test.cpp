// Column moves of the cell store against a plain map of the cells: whatever moves, drops off the
// grid's right edge or is made by an insertion, the cells, the formula counts and which rows exist
// must be those of the map. Random sequences from fixed seeds.

#include "office/calc/cell_store.h"
#include "office/formula/formula.h"

#include <gtest/gtest.h>

#include <map>
#include <random>
#include <tuple>

using namespace office::calc;

namespace {

struct Model
{
    // (row, col) → (value, formula, style)
    std::map<std::pair<int, int>, std::tuple<double, bool, StyleId>> cells;

    void insertCols(int at, int count, std::optional<StyleId> formatFromLeft)
    {
        decltype(cells) out;
        for (const auto& [pos, c] : cells) {
            const int col = pos.second >= at ? pos.second + count : pos.second;
            if (col <= kMaxCols) out[{pos.first, col}] = c;
        }
        if (formatFromLeft)
            for (const auto& [pos, c] : cells)
                if (pos.second == at - 1 && std::get<2>(c) != *formatFromLeft)
                    for (int k = at; k < at + count; ++k)
                        out[{pos.first, k}] = {0.0, false, std::get<2>(c)};
        cells = std::move(out);
    }
    void deleteCols(int at, int count)
    {
        decltype(cells) out;
        for (const auto& [pos, c] : cells)
            if (pos.second < at)
                out[pos] = c;
            else if (pos.second >= at + count)
                out[{pos.first, pos.second - count}] = c;
        cells = std::move(out);
    }
};

std::vector<std::string> dump(const CellStore& store)
{
    std::vector<std::string> out;
    for (const auto& row : store.rows()) {
        if (row.cells.empty() && row.props.isDefault())
            out.push_back("empty row " + std::to_string(row.index));
        for (const auto& e : row.cells)
            out.push_back(std::to_string(row.index) + "," + std::to_string(e.col) + " " +
                          std::to_string(e.cell.value.isEmpty() ? 0.0 : e.cell.value.number()) +
                          (e.cell.formula ? " f " : " ") + std::to_string(e.cell.style));
    }
    return out;
}

std::vector<std::string> dump(const Model& m)
{
    std::vector<std::string> out;
    for (const auto& [pos, c] : m.cells)
        out.push_back(std::to_string(pos.first) + "," + std::to_string(pos.second) + " " +
                      std::to_string(std::get<0>(c)) + (std::get<1>(c) ? " f " : " ") +
                      std::to_string(std::get<2>(c)));
    return out;
}

} // namespace

TEST(CellStore, ColumnMovesMatchAPlainMapOfTheCells)
{
    const auto formula =
        std::make_shared<const office::formula::Formula>(office::formula::parseR1C1("=1").formula());
    for (unsigned seed = 1; seed <= 100; ++seed) {
        std::mt19937 rng(seed);
        auto pick = [&](int n) { return std::uniform_int_distribution<int>(0, n - 1)(rng); };
        // columns near both edges of the grid, so that cells drop off and rows empty
        auto col = [&] { return pick(2) ? 1 + pick(6) : kMaxCols - pick(6); };
        CellStore store;
        Model model;
        for (int step = 0; step < 60; ++step) {
            const int at = col();
            const int count = 1 + pick(3);
            switch (pick(4)) {
            case 0: {
                const std::optional<StyleId> format =
                    pick(3) ? std::optional<StyleId>(StyleId(pick(3))) : std::nullopt;
                store.insertCols(at, std::min(count, kMaxCols - at + 1), format);
                model.insertCols(at, std::min(count, kMaxCols - at + 1), format);
                break;
            }
            case 1:
                store.deleteCols(at, std::min(count, kMaxCols - at + 1));
                model.deleteCols(at, std::min(count, kMaxCols - at + 1));
                break;
            default: {
                const int row = 1 + pick(4);
                const bool isFormula = pick(3) == 0;
                const double value = pick(10);
                const StyleId style = StyleId(pick(3));
                store.put({row, at}, Cell{value, isFormula ? formula : nullptr, style});
                model.cells[{row, at}] = {value, isFormula, style};
            }
            }
            ASSERT_EQ(dump(store), dump(model)) << "seed " << seed << " step " << step;
            std::size_t formulas = 0;
            for (const auto& [pos, c] : model.cells)
                formulas += std::get<1>(c) ? 1 : 0;
            ASSERT_EQ(store.formulaCount(), formulas) << "seed " << seed << " step " << step;
        }
    }
}
