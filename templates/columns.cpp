#include "templates/columns.h"

#include "office/calc/address.h"

#include <initializer_list>
#include <stdexcept>

namespace templates {

using office::calc::HAlign;

namespace {

bool containsAny(std::string_view text, std::initializer_list<std::string_view> words)
{
    for (auto w : words)
        if (text.find(w) != std::string_view::npos) return true;
    return false;
}

constexpr std::string_view kFormulaMark = "ƒ";

} // namespace

ColumnFormat formatForHeading(std::string_view h, int col)
{
    // The first matching rule wins: "年利率%" is a rate, "外币金额" an amount, "摊销期限（月）" a term.
    if (containsAny(h, {"序号"})) return {"0", 5, HAlign::Center};
    if (containsAny(h, {"建成年月", "购置日期", "启用日期"})) return {"yyyy-mm", 9, HAlign::Center};
    if (containsAny(h, {"日期", "有效期至"})) return {"yyyy-mm-dd", 10, HAlign::Center};
    if (containsAny(h, {"汇率"})) return {"0.0000", 8, HAlign::General};
    if (containsAny(h, {"账号", "代码", "编号", "牌号", "许可证号", "票据号码"}))
        return {office::calc::kTextFormat, 14, HAlign::Left};
    // A model ("6205", "1-2", "1/2"), a size ("3/4", "1 1/2") or a period ("1-6") is a code too: a
    // General cell would make it a number or a date.
    if (h.starts_with("规格型号") || containsAny(h, {"规格尺寸", "计提期间"}))
        return {office::calc::kTextFormat, 12, HAlign::Left};
    if (containsAny(h, {"价值", "金额", "原值", "净值", "单价", "本金", "成本", "收盘价", "合计", "设备费",
                        "安装费", "其他费用", "原始发生额", "初始金额", "面值总额", "增值额", "暂时性差异",
                        "总市值", "交易价格"}))
        return {"#,##0.00", 13, HAlign::General};
    // Counted in whole units: kilometres driven, shares and bonds held.
    if (containsAny(h, {"里程", "持股数量", "数量（张）"})) return {"#,##0", 10, HAlign::General};
    if (containsAny(h, {"数量", "面积", "份额", "长度", "总股本"})) return {"#,##0.00", 10, HAlign::General};
    if (containsAny(h, {"%", "率"})) return {"0.00", 8, HAlign::General};
    if (containsAny(h, {"年限", "期限"})) return {"0", 6, HAlign::General};
    // General, not Text: the aging column takes a formula, and a Text cell would keep it as text.
    if (containsAny(h, {"账龄"})) return {office::calc::kGeneralFormat, 8, HAlign::Right};
    if (containsAny(h, {"备注"})) return {office::calc::kGeneralFormat, 8, HAlign::General};
    return {office::calc::kGeneralFormat, col == 2 ? 20.0 : 12.0, HAlign::Left};
}

int columnOf(std::string_view letters)
{
    if (letters.empty()) return 0;
    return office::calc::parseColumnLetters(letters).value_or(0);
}

const ColumnGroup* TableLayout::groupOf(int col) const
{
    for (const auto& g : groups)
        if (col >= g.first && col <= g.last) return &g;
    return nullptr;
}

TableLayout layoutOf(const TableEntry& entry)
{
    TableLayout out;
    if (entry.columns.empty()) return out;
    int col = 0;
    for (auto h : splitList(entry.columns)) {
        ++col;
        TableColumn c;
        c.col = col;
        c.letter = office::calc::columnLetters(col);
        const bool formula = h.ends_with(kFormulaMark);
        if (formula) h.remove_suffix(kFormulaMark.size());
        if (h.empty())
            throw std::invalid_argument(std::string(entry.tab) + ": empty heading in column " + c.letter);
        c.heading = std::string(h);
        c.format = formatForHeading(h, col);
        // Assets bought piece by piece (a table with a purchase date: machines, vehicles, electronics)
        // are counted in whole pieces; stock and materials keep their fractions.
        if (h == "数量" && entry.columns.find("购置日期") != std::string_view::npos)
            c.format.numberFormat = "#,##0";
        if (formula) {
            if (h.starts_with("增值率"))
                c.formula = ColumnFormula::Rate;
            else if (h == "增值额")
                c.formula = ColumnFormula::Difference;
            else if (h == "净值")
                c.formula = ColumnFormula::NewnessNet;
            else if (h == "合计")
                c.formula = ColumnFormula::SumOfThree;
            else
                throw std::invalid_argument(std::string(entry.tab) + ": no template formula for " +
                                            c.heading);
        }
        out.columns.push_back(std::move(c));
    }
    if (!entry.groups.empty()) {
        for (auto g : splitList(entry.groups)) {
            const auto blank = g.find(' ');
            const auto colon = g.find(':');
            if (blank == std::string_view::npos || colon == std::string_view::npos || colon > blank)
                throw std::invalid_argument(std::string(entry.tab) + ": unreadable group " + std::string(g));
            ColumnGroup grp{columnOf(g.substr(0, colon)), columnOf(g.substr(colon + 1, blank - colon - 1)),
                            std::string(g.substr(blank + 1))};
            if (grp.first < 1 || grp.last < grp.first || grp.last > col)
                throw std::invalid_argument(std::string(entry.tab) + ": group outside the table " +
                                            std::string(g));
            out.groups.push_back(std::move(grp));
        }
    }
    return out;
}

std::string sameRow(int offset)
{
    if (offset == 0) return "RC";
    return "RC[" + std::to_string(offset) + "]";
}

std::string dataRowFormula(const TableEntry& entry, const TableColumn& column)
{
    const int c = column.col;
    auto ref = [&](std::string_view letter) { return sameRow(columnOf(letter) - c); };
    switch (column.formula) {
    case ColumnFormula::None:
        return {};
    case ColumnFormula::Rate: {
        const auto b = ref(entry.book), a = ref(entry.appraised);
        return "=IF(N(" + b + ")=0,\"\",ROUND((N(" + a + ")-" + b + ")/" + b + "*100,2))";
    }
    case ColumnFormula::Difference: {
        const auto b = ref(entry.book), a = ref(entry.appraised);
        return "=IF(COUNT(" + b + "," + a + ")=0,\"\",N(" + a + ")-N(" + b + "))";
    }
    case ColumnFormula::NewnessNet: {
        const auto w = ref(entry.W), q = ref(entry.AQ);
        return "=IF(N(" + w + ")=0,\"\",ROUND(" + w + "*N(" + q + ")/100,0))";
    }
    case ColumnFormula::SumOfThree: {
        const auto span = sameRow(-3) + ":" + sameRow(-1);
        return "=IF(COUNT(" + span + ")=0,\"\",SUM(" + span + "))";
    }
    }
    return {};
}

} // namespace templates
