#include "exchange/backup.h"

#include "exchange/project_pair.h"
#include "exchange/transfer.h"
#include "exchange/value_block.h"
#include "forms/constants.h"
#include "office/automation/failure.h"
#include "office/automation/vb.h"
#include "tables/subtotals.h"
#include "workbook/navigation.h"
#include "workbook/project.h"

#include <algorithm>
#include <optional>

namespace exchange {

namespace vb = office::vb;
using office::holds;
using office::skip;
using office::Variant;
using workbook::isBlank;
using workbook::sameText;

namespace {

constexpr const char* kWizardText =
    "      本操作将对本项目表格进行备份！备份的数据将占用用户极小的空间，方便存储。而且这将有效的防止系统一旦遭到破坏时，"
    "用户可以新建项目表通过使用本系统的“数据导入”功能将该备份的文件数据恢复到新建的项目表中。\n\n"
    "      点“确定”开始导出数据，点“取消”退出。";
constexpr const char* kDoneText =
    "数据已成功导出！请用户自行选择存盘路径。需要恢复时新建项目表后请使用“导入数据”功能导入即可。";

bool refusedKind(const xl::Application& app)
{
    using workbook::WorkbookKind;
    return holds([&] {
        return workbook::isIncomeOrMarketProject(app) || workbook::hasKind(app, WorkbookKind::Letter) ||
               workbook::hasKind(app, WorkbookKind::Summary);
    });
}

// Column letters A to `last` (one letter).
std::vector<std::string> columnsTo(const std::string& last)
{
    std::vector<std::string> columns;
    if (last.size() != 1 || last[0] < 'A' || last[0] > 'Z') return columns;
    for (char c = 'A'; c <= last[0]; ++c)
        columns.emplace_back(1, c);
    return columns;
}

// What an import needs of a backup besides the table sheets: the source's "cs" as values (hidden,
// with the kind and marker cells), and the impairment inputs.
void addRestoreSheets(const xl::Application& app, const std::string& sourceName, const std::string& backupName)
{
    std::optional<Project> source;
    skip([&] { source.emplace(app, sourceName); });
    if (!source) return;
    auto backup = app.Workbooks(backupName);
    const auto addLast = [&](const std::string& name) {
        auto sheets = backup.Worksheets();
        auto sheet = sheets.AddAfter(sheets.Item(sheets.Count()));
        sheet.setName(name);
        return sheet;
    };
    skip([&] {
        const long rows = std::max(90L, source->listEnd() + 1);
        const std::string block = "A1:AA" + std::to_string(rows);
        auto cs = addLast(std::string(workbook::kSettingsSheet));
        cs.Range(block).setValue(workbook::asTheyAre(source->settings.Range(block).Value()));
        cs.Range("A1").setValue("国有评估");
        cs.Range("D1").setValue(std::string(workbook::kProjectMarker));
        cs.setVisible(false);
    });
    skip([&] {
        std::optional<xl::Worksheet> inputs;
        skip([&] { inputs = backup.Worksheets(std::string(kImpairmentSheet)); });
        if (!inputs) inputs = addLast(std::string(kImpairmentSheet));
        auto from = source->book.Worksheets(std::string(kImpairmentSheet));
        for (const char* block : kImpairmentBlocks)
            skip([&] { inputs->Range(block).setValue(workbook::asTheyAre(from.Range(block).Value())); });
    });
}

// The data rows of a table as the backup keeps them. The first row of the hidden spare page, below
// the total row and the extra rows, carries the template formulas of the data rows; when that row
// cannot be told, the values alone.
Variant backupOf(const xl::Worksheet& table, const std::string& block, const std::string& last,
                 const Variant& extraRows)
{
    const auto from = table.Range(block);
    const long spare = office::valueOr(
        [&] {
            const long extra = isBlank(extraRows) ? 0 : static_cast<long>(vb::CLng(extraRows));
            return static_cast<long>(vb::CLng(table.Range("A1").Value())) + extra + 1;
        },
        0L);
    if (spare <= 1) return workbook::asTheyAre(from.Value());
    return backedUpBlock(from, table.Range("A" + std::to_string(spare) + ":" + last + std::to_string(spare)));
}

} // namespace

void BackupProject(shell::Context& cx)
{
    xl::Application app;
    if (!skip([&] { app = cx.attachExcel(); })) return;
    if (refusedKind(app)) return;
    if (cx.ui().msgBox(kWizardText, forms::vbOKCancel | forms::vbDefaultButton2, "项目备份向导") != forms::vbOK) return;
    workbook::GoToParamSheet(cx);

    std::string sourceName, backupName;
    long bound = 0;
    skip([&] { sourceName = app.ActiveWorkbook().Name(); });
    skip([&] { bound = vb::CLng(workbook::settingsCell(app, "B3")) + 1; });
    skip([&] { backupName = app.Workbooks().Add().Name(); });
    skip([&] {
        auto first = app.ActiveWorkbook().Worksheets(1);
        first.setName(std::string(workbook::kParamSheet));
        first.Select();
    });
    const auto source = [&] { return app.Workbooks(sourceName); };
    const auto backup = [&] { return app.Workbooks(backupName); };
    const auto sourceParams = [&] { return source().Worksheets(std::string(workbook::kParamSheet)); };
    skip([&] {
        backup()
            .Worksheets(std::string(workbook::kParamSheet))
            .Range("B3:H91")
            .setValue(workbook::asTheyAre(sourceParams().Range("B3:H91").Value()));
    });
    long sheetCount = 0;
    skip([&] { sheetCount = backup().Worksheets().Count(); });

    long k = 2;
    for (long r = 9; r <= bound; ++r) {
        if (holds([&] { return isBlank(sourceParams().Range(cellAt("B", r)).Value()); })) break;
        if (holds([&] { return isBlank(sourceParams().Range(cellAt("F", r)).Value()); })) continue;
        skip([&] { app.setScreenUpdating(false); });
        std::string name, last;
        long pages = 0;
        Variant subtotals, extraRows;
        const auto settings = [&] { return source().Worksheets(std::string(workbook::kSettingsSheet)); };
        skip([&] { name = vb::CStr(sourceParams().Range(cellAt("B", r)).Value()); });
        skip([&] { pages = vb::CLng(settings().Range(cellAt("I", r)).Value()); });
        skip([&] { subtotals = settings().Range(cellAt("K", r)).Value(); });
        skip([&] { extraRows = settings().Range(cellAt("O", r)).Value(); });
        skip([&] { last = vb::UCase(vb::Right(vb::CStr(settings().Range(cellAt("L", r)).Value()), 1)); });
        if (k > sheetCount) skip([&] { backup().Worksheets().AddAfter(backup().Worksheets(k - 1)); });

        skip([&] { app.Windows(sourceName).Activate(); });
        const bool selected = skip([&] { source().Worksheets(name).Select(); });
        if (selected && isTrue(subtotals)) tables::RemovePageSubtotals(cx);
        skip([&] { app.Windows(backupName).Activate(); });

        skip([&] { backup().Worksheets(k).setName(name); });
        skip([&] { app.setScreenUpdating(true); });
        skip([&] { backup().Worksheets(k).Select(); });
        skip([&] { app.setScreenUpdating(false); });
        for (const auto& x : columnsTo(last))
            skip([&] {
                auto from = source().Worksheets(name);
                Variant heading = from.Range(x + "7").Value();
                if (isBlank(heading)) heading = from.Range(x + "6").Value();
                backup().Worksheets(k).Range(x + "7").setValue(workbook::asTheyAre(heading));
            });
        skip([&] {
            const std::string block = "A8:" + last + std::to_string(7 + 25 * pages);
            backup().Worksheets(k).Range(block).setValue(
                backupOf(source().Worksheets(name), block, last, extraRows));
        });
        ++k;
        skip([&] { app.setScreenUpdating(true); });
    }

    addRestoreSheets(app, sourceName, backupName);
    cx.ui().msgBox(kDoneText, forms::vbOKOnly | forms::vbInformation, std::string(workbook::kPromptTitle));
    cx.releaseExcel();
}

} // namespace exchange
