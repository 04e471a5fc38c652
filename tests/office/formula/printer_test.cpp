#include "office/formula/sheet_text.h"

#include <gtest/gtest.h>

using namespace office::formula;

namespace {

TEST(SheetPrefix, QuotesExactlyWhenTheGrammarNeedsIt)
{
    struct Case {
        SheetName name;
        const char* prefix;
    } cases[] = {
        {{"", "参数"}, "参数!"},
        {{"", "分类汇总1"}, "分类汇总1!"},
        {{"", "Sheet1"}, "Sheet1!"},
        {{"", "a.b_c"}, "a.b_c!"},
        {{"", "Ölzeug"}, "Ölzeug!"},
        {{"", "成本-投资性房地产"}, "'成本-投资性房地产'!"},
        {{"", "在建（设备）"}, "'在建（设备）'!"},
        {{"", "汇 总"}, "'汇 总'!"},
        {{"", "it's"}, "'it''s'!"},
        {{"", "2009"}, "'2009'!"},
        {{"", "A1"}, "'A1'!"},
        {{"", "r1c1"}, "'r1c1'!"},
        {{"", "RC"}, "'RC'!"},
        {{"", "_1"}, "_1!"},
        {{"a.xls", "S"}, "[a.xls]S!"},
        {{"a b.xls", "S"}, "'[a b.xls]S'!"},
        {{"a.xls", "S 1"}, "'[a.xls]S 1'!"},
        {{"/data/分公司A.xls", "分类汇总2"}, "'/data/[分公司A.xls]分类汇总2'!"},
        {{"C:/o'k/a.xls", "S"}, "'C:/o''k/[a.xls]S'!"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(sheetPrefix(c.name), c.prefix) << c.name.sheet;
        // and the text reads back as the same name
        std::string raw(c.prefix);
        raw.pop_back(); // "!"
        if (raw.front() == '\'') {
            raw = raw.substr(1, raw.size() - 2);
            for (std::size_t p = raw.find("''"); p != std::string::npos; p = raw.find("''", p + 1))
                raw.erase(p, 1);
        }
        EXPECT_EQ(splitSheetText(raw), c.name) << c.prefix;
    }
}

} // namespace
