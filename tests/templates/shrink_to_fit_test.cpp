// What shrinks to fit in the body of the shipped detail tables: amounts, quantities and rates, so
// that a large enterprise's digits print in the narrowed columns, and codes (an account number),
// which are one token that must print whole; never a name or a remark, which keeps its size and
// flows into its empty neighbours.
#include "fixture.h"

#include <gtest/gtest.h>

namespace {

using namespace tpltest;

TEST(DetailTable, NumbersAndCodesShrinkToFitNamesDoNot)
{
    struct Case
    {
        std::string_view tab, cell, what;
        bool shrinks;
    };
    const Case cases[] = {
        {"银行存款", "B8", "开户银行", false}, {"银行存款", "C8", "账号", true},
        {"银行存款", "J8", "备注", false},     {"银行存款", "E8", "外币金额", true},
        {"银行存款", "G8", "账面价值", true},  {"机器设备", "C8", "设备名称", false},
        {"机器设备", "E8", "生产厂家", false}, {"机器设备", "G8", "数量", true},
        {"机器设备", "J8", "账面原值", true},  {"机器设备", "M8", "成新率", true},
    };
    for (const auto& c : cases)
        EXPECT_EQ(style(built("评估项目表.xlt"), c.tab, c.cell).alignment.shrinkToFit, c.shrinks)
            << c.tab << "!" << c.cell << " (" << c.what << ")";
}

} // namespace
