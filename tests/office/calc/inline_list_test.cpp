// The graph's small lists behave as a vector whatever mix of growth, copies, moves and erasures
// they go through (random sequences from fixed seeds, checked against std::vector).

#include "office/calc/inline_list.h"

#include <gtest/gtest.h>

#include <random>
#include <vector>

using office::calc::InlineList;

TEST(InlineList, BehavesAsAVector)
{
    using List = InlineList<int, 2>;
    for (unsigned seed = 1; seed <= 50; ++seed) {
        std::mt19937 rng(seed);
        auto pick = [&](int n) { return std::uniform_int_distribution<int>(0, n - 1)(rng); };
        List list;
        std::vector<int> model;
        for (int step = 0; step < 200; ++step) {
            switch (pick(6)) {
            case 0: { // a copy, then the original dropped
                List copy(list);
                list = List();
                list = copy;
                break;
            }
            case 1: { // moved out, checked there, moved back
                List moved(std::move(list));
                ASSERT_EQ(std::vector<int>(moved.begin(), moved.end()), model) << "seed " << seed;
                list = std::move(moved);
                break;
            }
            case 2:
                if (!model.empty()) {
                    const int v = model[std::size_t(pick(int(model.size())))];
                    list.erase(v);
                    std::erase(model, v);
                }
                break;
            case 3:
                if (pick(4) == 0) {
                    list.clear();
                    model.clear();
                }
                break;
            default: // each value new, so that a stale copy cannot pass for it
                list.push_back(step);
                model.push_back(step);
            }
            ASSERT_EQ(std::vector<int>(list.begin(), list.end()), model)
                << "seed " << seed << " step " << step;
        }
    }
}
