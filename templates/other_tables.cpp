// The table lists of the income-approach, market-approach and summary templates. Their working
// sheets are fixed-format sheets (years across the columns); the few paged tables follow the
// detail-table layout, so the row, column, format and numbering commands still serve them.
#include "templates/catalogue.h"

namespace templates {
namespace {

constexpr std::string_view kNonOperatingColumns =
    "序号|项目名称|科目|资产/负债|账面价值|评估价值|增值率%ƒ|备注";

// clang-format off
constexpr TableEntry kIncome[] = {
    {.tab = "收益法汇总", .title = "股东全部权益价值计算表", .tableNo = "表1", .kind = TableKind::Fixed, .inUse = true, .L = "J"},
    {.tab = "现金流量", .title = "企业自由现金流量预测表", .tableNo = "表2", .kind = TableKind::Fixed, .inUse = true, .L = "J"},
    {.tab = "折现率", .title = "加权平均资本成本计算表", .tableNo = "表3", .kind = TableKind::Fixed, .inUse = true, .L = "J"},
    {.tab = "历史利润表", .title = "历史年度经营成果分析表", .tableNo = "表4", .kind = TableKind::Fixed, .inUse = true, .L = "J"},
    {.tab = "收入预测", .title = "营业收入预测表", .tableNo = "表5", .kind = TableKind::Fixed, .inUse = true, .L = "J"},
    {.tab = "成本预测", .title = "营业成本预测表", .tableNo = "表6", .kind = TableKind::Fixed, .inUse = true, .L = "J"},
    {.tab = "税金及附加", .title = "税金及附加预测表", .tableNo = "表7", .kind = TableKind::Fixed, .inUse = true, .L = "J"},
    {.tab = "销售费用", .title = "销售费用预测表", .tableNo = "表8", .kind = TableKind::Fixed, .inUse = true, .L = "J"},
    {.tab = "管理费用", .title = "管理费用预测表", .tableNo = "表9", .kind = TableKind::Fixed, .inUse = true, .L = "J"},
    {.tab = "财务费用", .title = "财务费用预测表", .tableNo = "表10", .kind = TableKind::Fixed, .inUse = true, .L = "J"},
    {.tab = "折旧摊销", .title = "折旧与摊销预测表", .tableNo = "表11", .kind = TableKind::Fixed, .inUse = true, .L = "J"},
    {.tab = "资本性支出", .title = "资本性支出预测表", .tableNo = "表12", .kind = TableKind::Fixed, .inUse = true, .L = "J"},
    {.tab = "营运资金", .title = "营运资金增加额预测表", .tableNo = "表13", .kind = TableKind::Fixed, .inUse = true, .L = "J"},
    {.tab = "溢余资产", .title = "溢余资产评估明细表", .tableNo = "表14", .kind = TableKind::Detail, .inUse = true,
     .L = "H", .M = "EF", .V = "E", .W = "F", .AA = "F", .book = "E", .appraised = "F",
     .columns = "序号|项目名称|科目|内容|账面价值|评估价值|增值率%ƒ|备注"},
    {.tab = "非经营性资产", .title = "非经营性资产、负债评估明细表", .tableNo = "表15", .kind = TableKind::Detail, .inUse = true,
     .L = "H", .M = "EF", .V = "E", .W = "F", .AA = "F", .book = "E", .appraised = "F",
     .columns = kNonOperatingColumns},
    {.tab = "付息债务", .title = "付息债务明细表", .tableNo = "表16", .kind = TableKind::Detail, .inUse = true,
     .L = "I", .M = "FG", .V = "F", .W = "G", .AA = "G", .book = "F", .appraised = "G",
     .columns = "序号|债权人名称|科目|到期日期|年利率%|账面价值|评估价值|增值率%ƒ|备注"},
    {.tab = "预测参数", .title = "预测参数", .kind = TableKind::Fixed, .L = "J"},
    {.tab = "目录", .title = "评估明细表目录", .kind = TableKind::Other, .inUse = true, .L = "D"},
};

constexpr TableEntry kMarket[] = {
    {.tab = "市场法汇总", .title = "市场法评估结果汇总表", .tableNo = "表1", .kind = TableKind::Fixed, .inUse = true, .L = "J"},
    {.tab = "价值比率", .title = "可比公司价值比率计算表", .tableNo = "表2", .kind = TableKind::Fixed, .inUse = true, .L = "J"},
    {.tab = "修正系数", .title = "可比因素修正表", .tableNo = "表3", .kind = TableKind::Fixed, .inUse = true, .L = "J"},
    {.tab = "财务指标", .title = "可比公司财务指标对比表", .tableNo = "表4", .kind = TableKind::Fixed, .inUse = true, .L = "J"},
    {.tab = "流动性折扣", .title = "缺少流动性折扣计算表", .tableNo = "表5", .kind = TableKind::Fixed, .inUse = true, .L = "J"},
    {.tab = "可比公司", .title = "可比公司基本情况表", .tableNo = "表6", .kind = TableKind::Detail, .inUse = true,
     .L = "H", .M = "G", .AA = "G",
     .columns = "序号|公司名称|证券代码|所属行业|基准日收盘价|总股本（万股）|总市值（万元）|备注"},
    {.tab = "交易案例", .title = "可比交易案例表", .tableNo = "表7", .kind = TableKind::Detail, .inUse = true,
     .L = "G", .M = "F", .AA = "F",
     .columns = "序号|标的名称|交易日期|交易方式|交易股权比例%|交易价格（万元）|备注"},
    {.tab = "非经营性资产", .title = "非经营性资产、负债评估明细表", .tableNo = "表8", .kind = TableKind::Detail, .inUse = true,
     .L = "H", .M = "EF", .V = "E", .W = "F", .AA = "F", .book = "E", .appraised = "F",
     .columns = kNonOperatingColumns},
    {.tab = "计算参数", .title = "计算参数", .kind = TableKind::Fixed, .L = "J"},
    {.tab = "目录", .title = "评估明细表目录", .kind = TableKind::Other, .inUse = true, .L = "D"},
};

constexpr TableEntry kSummary[] = {
    {.tab = "汇 总", .title = "资产评估结果汇总表", .kind = TableKind::Summary, .inUse = true, .L = "F"},
    {.tab = "分类汇总-账面", .title = "资产评估结果分类汇总表（账面价值）", .kind = TableKind::Summary, .inUse = true},
    {.tab = "分类汇总-评估", .title = "资产评估结果分类汇总表（评估价值）", .kind = TableKind::Summary, .inUse = true},
};
// clang-format on

} // namespace

TableList incomeTables()
{
    return {kIncome};
}

TableList marketTables()
{
    return {kMarket};
}

TableList summaryProjectTables()
{
    return {kSummary};
}

} // namespace templates
