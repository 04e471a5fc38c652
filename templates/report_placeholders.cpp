#include "templates/report_placeholders.h"

#include "templates/summary_lines.h"

namespace templates {

std::string bracket(std::string_view name)
{
    return "【" + std::string(name) + "】";
}

namespace {

std::string withoutPrefix(std::string_view label)
{
    constexpr std::string_view prefix = "其中：";
    if (label.starts_with(prefix)) label.remove_prefix(prefix.size());
    return std::string(label);
}

ReportPlaceholders make()
{
    ReportPlaceholders p;
    p.block1 = {"被评估单位",         "评估基准日",        "评估报告文号",     "资产账面价值万元",
                "资产评估价值万元",   "负债账面价值万元",  "负债评估价值万元", "页眉",
                "净资产账面价值万元", "净资产评估价值万元"};
    static constexpr const char* kMeasures2[] = {"账面价值", "评估价值", "增减值", "增值率"};
    for (const auto& line : overviewLines()) {
        ReportPlaceholders::Line l;
        l.label = withoutPrefix(line.label);
        for (int k = 0; k < 4; ++k)
            l.names[k] = "表1" + l.label + kMeasures2[k];
        p.block2.push_back(std::move(l));
    }
    static constexpr const char* kMeasures3[] = {"账面原值", "账面净值", "评估原值",
                                                 "评估净值", "增值额",   "增值率"};
    auto item = [&](std::string_view name) {
        ReportPlaceholders::Item it;
        it.name = std::string(name);
        for (int k = 0; k < 6; ++k)
            it.names[k] = it.name + kMeasures3[k];
        p.block3.push_back(std::move(it));
    };
    for (const auto& l : assetLines())
        item(l.label);
    for (const auto& l : liabilityLines())
        item(l.label);
    for (const auto& t : tableItems())
        item(t.name);
    return p;
}

} // namespace

const ReportPlaceholders& reportPlaceholders()
{
    static const ReportPlaceholders p = make();
    return p;
}

} // namespace templates
