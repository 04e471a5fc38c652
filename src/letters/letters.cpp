#include "letters/letters.h"

#include "forms/constants.h"
#include "letters/counterparties.h"
#include "letters/letter_workbook.h"
#include "office/automation/failure.h"
#include "office/automation/vb.h"
#include "workbook/project.h"
#include "workbook/protection.h"

#include <algorithm>
#include <optional>

namespace letters {

namespace vb = office::vb;
using office::holds;
using office::skip;
using office::valueOr;
using office::Variant;
using workbook::isBlank;
using workbook::sameText;

namespace {

constexpr long kLetterRows = 18;
constexpr const char* kNoLetterMsg =
    "对不起！您没有录入企业往来信息或者没有选定函证，请完善信息并且选定函证的对象后，才能生成询证函！";

std::string at(const char* column, long row)
{
    return column + std::to_string(row);
}

// "0007", "0042", "0123", "01000": zeros by size, then the number as text.
std::string letterNumber(const Variant& number)
{
    const double n = valueOr([&] { return vb::CDbl(number); }, 0.0);
    const char* zeros = n < 10 ? "000" : n < 100 ? "00" : "0";
    return zeros + vb::CStr(number);
}

Variant orNone(const Variant& v)
{
    return isBlank(v) ? Variant("无") : v;
}

// The last row of the output that holds anything or a manual page break: every old letter goes,
// however many there were.
long lastOutputRow(const xl::Worksheet& output)
{
    long last = 0;
    skip([&] {
        auto used = output.UsedRange();
        last = used.Row() + used.Rows().Count() - 1;
    });
    skip([&] {
        auto breaks = output.HPageBreaks();
        for (long i = breaks.Count(); i >= 1; --i)
            last = std::max(last, breaks.Item(i).Location().Row());
    });
    return last;
}

void deleteOldLetters(const xl::Worksheet& output)
{
    const long last = lastOutputRow(output);
    if (last >= 1) skip([&] { output.Rows("1:" + std::to_string(last)).Delete(); });
}

class Generation
{
  public:
    Generation(shell::Context& cx, xl::Application app) : cx_(cx), app_(std::move(app)) {}

    void run()
    {
        skip([&] { info_ = sheetOf(app_, kInfoSheet); });
        skip([&] {
            info_.Select();
            info_.Range("C4").Select();
        });
        NumberMarkedCounterparties(cx_);
        const long count = valueOr([&] { return static_cast<long>(vb::CDbl(info_.Range("G3").Value())); }, 0L);
        // One marked counterparty is a letter like any other.
        if (count < 1) {
            cx_.ui().msgBox(kNoLetterMsg, forms::vbOKOnly, std::string(workbook::kPromptTitle));
            return;
        }
        if (count > 600 && cx_.ui().msgBox("    系统检测到拟生成" + std::to_string(count) +
                                               "份询证函。一次性生成这么多询证函，如果您的电脑配置较低，可能会在中途死机。"
                                               "建议您分多批来完成。推荐值在1000份以内较为妥当。确定生成吗？\n\n"
                                               "    点“确定”继续生成询证函，点“取消”返回。 \n",
                                           forms::vbOKCancel | forms::vbQuestion | forms::vbDefaultButton2,
                                           std::string(workbook::kPromptTitle)) != forms::vbOK)
            return;
        prepareOutput();
        scan();
        close();
    }

  private:
    void prepareOutput()
    {
        skip([&] { app_.setScreenUpdating(false); });
        skip([&] { output_ = sheetOf(app_, kOutputSheet); });
        skip([&] { model_ = sheetOf(app_, kModelSheet); });
        skip([&] { output_.setVisible(true); });
        skip([&] { output_.Select(); });
        skip([&] { workbook::unprotectSheet(output_); });
        deleteOldLetters(output_);
        skip([&] { output_.Rows().setRowHeight(22.5); });
        const std::pair<const char*, double> widths[] = {{"A", 19.63}, {"B", 14.75}, {"C", 14.75}, {"D", 12.5}, {"E", 18.5}};
        for (const auto& [column, width] : widths)
            skip([&] { output_.Columns(column).setColumnWidth(width); });
        skip([&] { output_.Range("A1").Select(); });
        skip([&] { workbook::unprotectWorkbook(app_.ActiveWorkbook()); });
        skip([&] { model_.setVisible(true); });
        skip([&] { output_.Select(); });
        skip([&] { workbook::unprotectSheet(output_); });
    }

    void scan()
    {
        std::vector<Variant> marks, names;
        if (!skip([&] {
                marks = columnValues(info_, "B", kLastCounterpartyRow);
                names = columnValues(info_, "C", kLastCounterpartyRow + 10);
            }))
            return;
        const auto name = [&](long r) { return names[static_cast<std::size_t>(r - kFirstCounterpartyRow)]; };
        for (long r = kFirstCounterpartyRow; r <= kLastCounterpartyRow; ++r) {
            if (sameText(marks[static_cast<std::size_t>(r - kFirstCounterpartyRow)], "√")) {
                buildLetter(r, name(r));
                continue;
            }
            // The numbering's own stop: an empty row followed by ten more.
            bool stop = isBlank(name(r));
            for (long k = r + 1; stop && k <= r + 10; ++k)
                stop = isBlank(name(k));
            if (stop) return;
        }
    }

    void buildLetter(long r, const Variant& name)
    {
        const long s = row_;
        Variant number;
        skip([&] { number = info_.Range(at("A", r)).Value(); });
        skip([&] { model_.Range("A4").setValue("致" + vb::CStr(name) + "："); });
        skip([&] { model_.Range("E1").setValue("  发函编号：" + letterNumber(number)); });
        skip([&] { workbook::unprotectSheet(model_); });
        skip([&] { model_.Range("A1:E10").Copy(output_.Range(at("A", s))); });
        for (const auto& [offset, height] : {std::pair{4L, 81.0}, {12L, 68.25}, {13L, 30.57}, {14L, 96.75}, {16L, 150.0}})
            skip([&] { output_.Rows(s + offset).setRowHeight(height); });
        skip([&] { output_.Range(at("A", s + 1)).Select(); });

        Variant values;
        skip([&] { values = info_.Range(at("D", r) + ":" + at("H", r)).Value(); });
        // Line 11 in one write: the five cells of the row, each blank one as "无".
        skip([&] {
            office::Array line = values.array();
            for (long c = line.lowerCol(); c <= line.upperCol(); ++c)
                line(line.lowerRow(), c) = orNone(line(line.lowerRow(), c));
            model_.Range("A11:E11").setValue(workbook::asTheyAre(line));
        });
        // A13 heads a merged line: emptied through its formula, since clearing part of a merged
        // area fails and would leave the previous letter's line 13 in this one.
        skip([&] { model_.Range("A13").setFormula(""); });
        skip([&] {
            const Variant line13 = info_.Range(at("I", r)).Value();
            if (!isBlank(line13)) model_.Range("A13").setValue(workbook::asTheyAre(line13));
        });
        skip([&] { model_.Range("A11:E11").Copy(output_.Range(at("A", s + 10))); });
        skip([&] { model_.Range("A12:E18").Copy(output_.Range(at("A", s + 11))); });
        skip([&] { output_.Range(at("A", s + kLetterRows)).Select(); });
        skip([&] { output_.HPageBreaks().Add(output_.Range(at("A", s + kLetterRows))); });
        row_ = s + kLetterRows;
        ++built_;
    }

    // Runs once, where the scan stopped.
    void close()
    {
        skip([&] { workbook::unprotectWorkbook(app_.ActiveWorkbook()); });
        skip([&] { model_.setVisible(false); });
        skip([&] { app_.setScreenUpdating(true); });
        skip([&] {
            output_.Select();
            output_.Range("A2").Select();
        });
        skip([&] { workbook::protectSheet(output_); });
        skip([&] { workbook::protectWorkbook(app_.ActiveWorkbook()); });
        if (holds([&] { return !isBlank(output_.Range("A2").Value()); }))
            cx_.ui().msgBox("    恭喜！本系统已根据您的指令生成了" + std::to_string(built_) +
                                "份企业往来询证函！\n\n"
                                "    为了防止误操作，我们已将本页进行了保护。您可以根据需要取消对本页的保护后进行修改。",
                            forms::vbOKOnly, std::string(workbook::kPromptTitle));
        else
            cx_.ui().msgBox(kNoLetterMsg, forms::vbOKOnly, std::string(workbook::kPromptTitle));
    }

    shell::Context& cx_;
    xl::Application app_;
    xl::Worksheet info_, model_, output_;
    long row_ = 1;
    long built_ = 0;
};

// The kind tests and the three sheets; false ends the command silently.
bool lettersCanRun(const xl::Application& app)
{
    return isLetterWorkbook(app) && !isIncomeOrMarketProject(app) && hasSheets(app, {kInfoSheet, kModelSheet, kOutputSheet});
}

} // namespace

void GenerateConfirmationLetters(shell::Context& cx)
{
    xl::Application app;
    if (!skip([&] { app = cx.attachExcel(); })) return;
    if (!lettersCanRun(app)) return;
    Generation(cx, app).run();
}

void ClearConfirmationLetters(shell::Context& cx)
{
    xl::Application app;
    if (!skip([&] { app = cx.attachExcel(); })) return;
    if (!lettersCanRun(app)) return;
    const auto info = [&] { return sheetOf(app, kInfoSheet); };
    const auto output = [&] { return sheetOf(app, kOutputSheet); };
    skip([&] {
        info().Select();
        info().Range("C4").Select();
    });
    if (cx.ui().msgBox("本操作将删除过去录入的全部企业往来信息，以便重新录入新的信息。但一经删除，将无法恢复！确定删除吗？\n\n"
                       "点“确定”删除，点“取消”返回。 \n",
                       forms::vbOKCancel | forms::vbQuestion | forms::vbDefaultButton2, "清空函证") != forms::vbOK)
        return;
    skip([&] { app.setScreenUpdating(false); });
    skip([&] { workbook::unprotectWorkbook(app.ActiveWorkbook()); });
    skip([&] { workbook::unprotectSheet(info()); });
    skip([&] { info().Rows("4:50000").ClearContents(); });
    skip([&] { workbook::protectSheet(info()); });
    skip([&] { output().setVisible(true); });
    skip([&] { output().Select(); });
    if (holds([&] { return !isBlank(output().Range("A2").Value()); })) {
        skip([&] { app.setScreenUpdating(true); });
        skip([&] { workbook::unprotectSheet(output()); });
        deleteOldLetters(output());
        skip([&] { app.setScreenUpdating(false); });
    }
    skip([&] { workbook::protectSheet(output()); });
    skip([&] { sheetOf(app, kModelSheet).setVisible(false); });
    skip([&] { app.setScreenUpdating(true); });
    skip([&] { workbook::protectWorkbook(app.ActiveWorkbook()); });
    skip([&] {
        info().Select();
        info().Range("C5").Select();
    });
    cx.ui().msgBox("根据指令已全部清空所有的往来信息！您可以录入并重新生成询证函......", forms::vbOKOnly | forms::vbInformation,
                   std::string(workbook::kPromptTitle));
    cx.releaseExcel();
}

} // namespace letters
