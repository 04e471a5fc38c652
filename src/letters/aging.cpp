#include "letters/aging.h"

#include "office/automation/failure.h"
#include "office/automation/vb.h"
#include "tables/subtotals.h"
#include "workbook/project.h"
#include "workbook/protection.h"

#include <array>
#include <cmath>

namespace letters {

namespace vb = office::vb;
namespace xl = office::xl;
using office::holds;
using office::skip;
using office::Variant;
using workbook::isBlank;
using workbook::WorkbookKind;

namespace {

constexpr const char* kAnalysisSheet = "评估分析";
constexpr long kLastEntryRow = 20000;

// A cell read as a date: a date or number as its serial, a text through the date reader.
std::optional<double> dateOf(const Variant& v)
{
    if (v.isNumber()) return v.number();
    if (v.isString()) return vb::parseDateText(v.string());
    return std::nullopt;
}

// An amount: a number, or a text that reads as one; anything else counts as 0.
double amountOf(const Variant& v)
{
    if (v.isNumber()) return v.number();
    if (v.isString()) return vb::parseNumberText(v.string()).value_or(0.0);
    return 0.0;
}

std::vector<Variant> column(const xl::Worksheet& sheet, const char* letter)
{
    const Variant block = sheet.Range(std::string(letter) + "8:" + letter + std::to_string(kLastEntryRow)).Value();
    const auto& a = block.array();
    std::vector<Variant> values;
    for (long i = a.lowerRow(); i <= a.upperRow(); ++i)
        values.push_back(a(i, a.lowerCol()));
    return values;
}

} // namespace

long agingBandRow(std::optional<long> days)
{
    if (!days || *days > 5 * 365) return 9;
    if (*days <= 0) return 4;
    long years = *days / 365;
    if (*days % 365 == 0) years -= 1; // a whole number of years belongs to the band ending there
    return years + 4;
}

void StartAgingAnalysis(shell::Context& cx)
{
    xl::Application app;
    if (!skip([&] { app = cx.attachExcel(); })) return;
    if (holds([&] { return !workbook::isProjectWorkbook(app) || workbook::hasKind(app, WorkbookKind::Letter); })) return;
    if (holds([&] { return workbook::hasKind(app, WorkbookKind::Summary); })) return;
    if (holds([&] { return workbook::isIncomeOrMarketProject(app); }))
        return;
    cx.ui().show<Form5>(forms::vbModeless, cx);
}

Form5::Form5(shell::Context& cx) : Form("Form5"), cx_(cx)
{
    setCaption(" 账龄分析");
    setClientSize(4695, 2490);
    Combo1.setText("请选择账户");
    Command1.onClick([this] { Command1_Click(); });
    Command2.onClick([this] { Command2_Click(); });
}

void Form5::Form_Initialize()
{
    for (const char* account : {"应收账款", "预付账款", "其他应收款"})
        Combo1.addItem(account);
    Combo1.setListIndex(0);
}

void Form5::Command2_Click()
{
    unload();
}

void Form5::Command1_Click()
{
    auto app = cx_.attachExcel(); // without an office the boundary ends the click
    const int chosen = Combo1.listIndex();
    const std::string account = chosen == 0 ? "应收账款" : chosen == 1 ? "预付账款" : "其他应收款";

    // Without a base date no entry has an age: stop before the analysis sheet is touched.
    std::optional<double> baseDate;
    skip([&] { baseDate = vb::parseDateText(vb::CStr(workbook::paramSheet(app).Range("H6").Value())); });
    if (!baseDate) {
        unload();
        cx_.ui().msgBox("评估基准日无法识别，无法继续。请在“参数”页录入正确的评估基准日后再使用本功能。",
                        forms::vbOKOnly | forms::vbExclamation, std::string(workbook::kPromptTitle));
        return;
    }
    const auto book = [&] { return app.ActiveWorkbook(); };
    const auto analysis = [&] { return book().Worksheets(kAnalysisSheet); };
    if (holds([&] { return !vb::CBool(analysis().Visible()); })) {
        skip([&] { workbook::unprotectWorkbook(book()); });
        skip([&] { analysis().setVisible(true); });
        skip([&] { workbook::protectWorkbook(book()); });
    }
    skip([&] { analysis().Range("B4:B9").ClearContents(); });
    skip([&] { analysis().Range("D4:D9").ClearContents(); });
    if (holds([&] { return !vb::CBool(book().Worksheets(account).Visible()); })) {
        unload();
        cx_.ui().msgBox("拟分析的评估表处于隐藏状态，无法继续。请将其显示然后在使用本功能。",
                        forms::vbOKOnly | forms::vbExclamation, std::string(workbook::kPromptTitle));
        return;
    }
    unload();
    if (holds([&] { return !isBlank(book().Worksheets(account).Range("Q1").Value()); }))
        skip([&] {
            book().Worksheets(account).Select();
            tables::RemovePageSubtotals(cx_);
        });
    skip([&] { analysis().Select(); });

    std::array<long, 6> counts{};
    std::array<double, 6> sums{};
    std::array<bool, 6> reached{};
    skip([&] {
        auto sheet = book().Worksheets(account);
        const auto names = column(sheet, "B"), dates = column(sheet, "D"), amounts = column(sheet, "F");
        const long base = static_cast<long>(std::floor(*baseDate));
        for (std::size_t i = 0; i < names.size(); ++i) {
            if (names[i].isEmpty()) break; // an empty text does not end the entries
            const auto date = dateOf(dates[i]);
            const std::optional<long> days =
                date ? std::optional<long>(base - static_cast<long>(std::floor(*date))) : std::nullopt;
            const std::size_t band = static_cast<std::size_t>(agingBandRow(days) - 4);
            const double amount = amountOf(amounts[i]);
            if (amount != 0) ++counts[band];
            sums[band] += amount;
            reached[band] = true;
        }
    });
    for (std::size_t k = 0; k < 6; ++k) {
        const std::string row = std::to_string(k + 4);
        if (counts[k] > 0) skip([&] { analysis().Range("B" + row).setValue(static_cast<double>(counts[k])); });
        if (reached[k]) skip([&] { analysis().Range("D" + row).setValue(sums[k]); });
    }
    skip([&] { analysis().Range("A1").setValue(account + "账龄分析表"); });
    skip([&] { workbook::protectSheet(app.ActiveSheet()); });
    cx_.releaseExcel();
}

} // namespace letters
