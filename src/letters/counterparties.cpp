#include "letters/counterparties.h"

#include "forms/constants.h"
#include "letters/letter_workbook.h"
#include "office/automation/failure.h"
#include "office/automation/vb.h"
#include "workbook/project.h"

#include <optional>

namespace letters {

namespace vb = office::vb;
using office::holds;
using office::skip;
using office::Variant;
using workbook::isBlank;
using workbook::sameText;

namespace {

constexpr const char* kGuide = "提示：\n\n"
                               "1、请在当前参数页“基本参数”栏录入项目的基本参数，如被评估单位及评估基准日等必要的信息；\n\n"
                               "2、然后转到“函证信息”页面录入拟生成函证的基本信息。如函证单位、函证内容等；\n\n"
                               "3、录入完毕后请点击工具条中的“漢”=>“项目”=>“批量函证”=>“选中函证” =>“生成函证”。\n\n"
                               "需要重新发函清空函证时应使用“清空函证”按钮。请点击“确定”后按步骤进行操作。";

// The start number of 函证信息!A3; empty or not a number starts at 1.
double startNumber(const xl::Worksheet& info)
{
    const Variant a3 = info.Range("A3").Value();
    return a3.isNumber() ? a3.number() : 1.0;
}

// Whether C of rows r + 1 to r + `ahead` are all empty; `names` holds C from row 4.
bool runOfEmptyRows(const std::vector<Variant>& names, long r, long ahead)
{
    for (long k = r + 1; k <= r + ahead; ++k) {
        const auto i = static_cast<std::size_t>(k - kFirstCounterpartyRow);
        if (i < names.size() && !isBlank(names[i])) return false;
    }
    return true;
}

void selectInfoAt(const xl::Application& app, const char* cell)
{
    auto info = sheetOf(app, kInfoSheet);
    info.Select();
    info.Range(cell).Select();
}

} // namespace

void NewLetterWorkbook(shell::Context& cx)
{
    xl::Application app;
    if (!skip([&] { app = cx.attachExcel(); })) return;
    skip([&] { app.Workbooks().Open(cx.programFile("往来询证函.xlt")); });
    skip([&] { app.setVisible(true); });
    cx.ui().msgBox(kGuide, forms::vbOKOnly, "询证函向导");
}

void SelectAllCounterparties(shell::Context& cx)
{
    xl::Application app;
    if (!skip([&] { app = cx.attachExcel(); })) return;
    if (!isLetterWorkbook(app) || !hasSheets(app, {kInfoSheet})) return;
    skip([&] { selectInfoAt(app, "C4"); });
    const std::string answer = cx.ui().inputBox("请输入函证编序的起始号。点击取消默认值为1。", "函证编号", "1", 1);
    // Cancel, an emptied box or letters start at 1; the whole answer is read, so that "1,000"
    // starts at 1000 rather than at the 1 before its separator
    const double start = vb::parseNumberText(answer).value_or(1.0);
    skip([&] { sheetOf(app, kInfoSheet).Range("A3").setValue(start); });
    try {
        MarkAndNumberCounterparties(cx);
    } catch (const std::exception&) {
        // its first failure ends it, and this command with it
    }
}

void MarkAndNumberCounterparties(shell::Context& cx)
{
    auto app = cx.attachExcel();
    auto info = sheetOf(app, kInfoSheet);
    double n = startNumber(info);
    info.Select();
    const auto names = columnValues(info, "C", kLastCounterpartyRow + 50);
    std::optional<std::string> cursor;
    for (long r = kFirstCounterpartyRow; r <= kLastCounterpartyRow; ++r) {
        const std::string row = std::to_string(r);
        if (!isBlank(names[static_cast<std::size_t>(r - kFirstCounterpartyRow)])) {
            cursor = "A" + std::to_string(r + 1);
            info.Range("B" + row).setValue("√");
            info.Range("A" + row).setValue(n);
            n += 1;
            continue;
        }
        info.Range("B" + row).ClearContents();
        info.Range("A" + row).ClearContents();
        if (runOfEmptyRows(names, r, 50)) {
            info.Range("B4").Select();
            return;
        }
    }
    if (cursor) info.Range(*cursor).Select();
}

void NumberMarkedCounterparties(shell::Context& cx)
{
    xl::Application app;
    if (!skip([&] { app = cx.attachExcel(); })) return;
    if (holds([&] { return !workbook::isProjectWorkbook(app) || !isBlank(workbook::settingsCell(app, "H1")); }))
        return;
    if (!hasSheets(app, {kInfoSheet})) return;
    skip([&] { selectInfoAt(app, "C4"); });
    std::optional<xl::Worksheet> info;
    skip([&] { info = sheetOf(app, kInfoSheet); });
    if (!info) return;
    double n = office::valueOr([&] { return startNumber(*info); }, 1.0);
    std::vector<Variant> names, marks;
    if (!skip([&] {
            names = columnValues(*info, "C", kLastCounterpartyRow + 10);
            marks = columnValues(*info, "B", kLastCounterpartyRow);
        }))
        return;
    std::optional<std::string> cursor;
    for (long r = kFirstCounterpartyRow; r <= kLastCounterpartyRow; ++r) {
        const auto i = static_cast<std::size_t>(r - kFirstCounterpartyRow);
        const std::string row = std::to_string(r);
        if (!isBlank(names[i])) {
            if (sameText(marks[i], "√")) {
                cursor = "A" + std::to_string(r + 1);
                skip([&] { info->Range("A" + row).setValue(n); });
                n += 1;
            } else {
                skip([&] { info->Range("A" + row).ClearContents(); });
            }
            continue;
        }
        skip([&] { info->Range("B" + row).ClearContents(); });
        skip([&] { info->Range("A" + row).ClearContents(); });
        if (runOfEmptyRows(names, r, 10)) {
            skip([&] { info->Range("B5").Select(); });
            return;
        }
    }
    if (cursor) skip([&] { info->Range(*cursor).Select(); });
}

} // namespace letters
