#include "letters/declaration.h"

#include "exchange/project_pair.h"
#include "exchange/transfer.h"
#include "forms/constants.h"
#include "office/automation/failure.h"
#include "office/automation/vb.h"
#include "workbook/navigation.h"
#include "workbook/openers.h"
#include "workbook/project.h"
#include "workbook/protection.h"
#include "workbook/registry.h"

#include <array>

namespace letters {

namespace vb = office::vb;
namespace xl = office::xl;
using office::holds;
using office::skip;
using office::valueOr;
using office::Variant;
using exchange::isTrue;
using workbook::isBlank;
using workbook::sameText;
using workbook::WorkbookKind;

namespace {

constexpr const char* kPrompt = "提示";

const std::array<std::string_view, 9> kInventoryTables = {"材料采购", "原材料",   "在库周转材料", "委托加工物资", "产成品",
                                                          "在产品",   "发出商品", "在用周转材料", "工程物资"};

// The settings columns naming the appraised-value columns of a table, in the order they are emptied.
std::vector<const char*> valueColumnsOf(std::string_view table)
{
    if (table == "在建（设备）") return {"as", "aq", "ap"};
    for (auto t : kInventoryTables)
        if (t == table) return {"x", "ap"};
    return {"w"};
}

void putBack(const xl::Workbook& book, const EmptiedCells& emptied)
{
    for (auto it = emptied.cells.rbegin(); it != emptied.cells.rend(); ++it)
        skip([&] {
            auto cell = book.Worksheets(it->sheet).Range(it->address);
            if (it->formula)
                cell.setFormula(it->content);
            else
                cell.setValue(workbook::asTheyAre(it->content));
        });
}

struct Mark
{
    Variant content;
    bool formula = false;
};

void writeMark(const xl::Workbook& book, const Mark& mark)
{
    auto cs = book.Worksheets(std::string(workbook::kSettingsSheet));
    skip([&] { workbook::unprotectSheet(cs); });
    skip([&] {
        if (mark.formula)
            cs.Range("H1").setFormula(mark.content);
        else
            cs.Range("H1").setValue(workbook::asTheyAre(mark.content));
    });
    skip([&] { workbook::protectSheet(cs); });
}

} // namespace

void ClearAppraisedValues(shell::Context& cx, EmptiedCells* record)
{
    xl::Application app;
    if (!skip([&] { app = cx.attachExcel(); })) return;
    std::string table;
    skip([&] { table = app.ActiveSheet().Name(); });
    if (!isTrue(valueOr([&] { return workbook::GetTableSetting(cx, "j"); }, Variant()))) return;
    std::vector<std::string> letters;
    for (const char* setting : valueColumnsOf(table))
        letters.push_back(valueOr([&] { return vb::CStr(workbook::GetTableSetting(cx, setting)); }, std::string()));
    skip([&] { workbook::protectSheet(app.ActiveSheet()); });
    long last = 0;
    skip([&] { last = vb::CLng(app.ActiveSheet().Range("A1").Value()) - 1; });
    if (last < 8) return;

    std::vector<Variant> formulas(letters.size()), values(letters.size());
    if (record)
        for (std::size_t c = 0; c < letters.size(); ++c)
            skip([&] {
                auto column = app.ActiveSheet().Range(letters[c] + "8:" + letters[c] + std::to_string(last));
                formulas[c] = column.Formula();
                values[c] = column.Value();
            });
    for (long i = 8; i <= last; ++i)
        for (std::size_t c = 0; c < letters.size(); ++c) {
            if (letters[c].empty()) continue;
            const std::string address = letters[c] + std::to_string(i);
            const bool emptied = skip([&] { app.ActiveSheet().Range(address).setValue(Variant()); });
            if (!emptied || !record || !formulas[c].isArray()) continue;
            const Variant& f = formulas[c].array()(i - 7, 1);
            const Variant& v = values[c].array()(i - 7, 1);
            if (isBlank(f)) continue;
            const bool isFormula = f.isString() && !f.string().empty() && f.string()[0] == '=';
            record->cells.push_back({table, address, isFormula ? f : v, isFormula});
        }
}

bool SaveAsDeclarationWorkbook(shell::Context& cx, const EmptiedCells& emptied)
{
    xl::Application app;
    if (!skip([&] { app = cx.attachExcel(); })) return false;
    std::optional<xl::Workbook> book;
    skip([&] { book = app.ActiveWorkbook(); });
    if (!book) return false;
    Mark before;
    skip([&] {
        auto h1 = book->Worksheets(std::string(workbook::kSettingsSheet)).Range("H1");
        before.formula = h1.HasFormula().boolean();
        before.content = before.formula ? h1.Formula() : h1.Value();
    });
    writeMark(*book, {Variant("1"), true});
    // No new file: the project stays as it was, mark and appraised values included.
    const auto undo = [&] {
        putBack(*book, emptied);
        writeMark(*book, before);
    };

    cx.ui().msgBox("点击“确定”后请指定该表的保存路径。", forms::vbOKOnly | forms::vbInformation, "指定路径！");
    const std::string stem = valueOr([&] { return vb::CStr(workbook::paramSheet(app).Range("H5").Value()); }, std::string()) + "申报表";
    std::string proposal = stem + ".xls";
    for (int k = 1; k <= 100; ++k) {
        Variant chosen;
        skip([&] { chosen = app.GetSaveAsFilename(proposal, "excel(*.xls), *.xls"); });
        if (!chosen.isString()) { // Cancel gives False
            undo();
            return false;
        }
        const std::string path = chosen.string();
        auto search = app.FileSearch();
        const bool exists = valueOr([&] {
            search.setFileName(path);
            return search.Execute() > 0;
        }, false);
        if (!exists) {
            if (!skip([&] { book->SaveAs(path); })) {
                undo();
                cx.ui().msgBox("文件“" + path + "”保存失败，本项目表未作改动。请检查保存路径后重试。",
                               forms::vbOKOnly | forms::vbExclamation, kPrompt);
                return false;
            }
            cx.ui().msgBox("    恭喜！已成功转化为申报表格式。\n\n"
                           "    但注意：本表不能视为申报系统而递交客户进行数据申报，该功能仅为了方便评估\n\n"
                           "项目归档时更规范。如果递交客户作申报数据用，请使用系统新建评估申报表。",
                           forms::vbOKOnly, kPrompt);
            return true;
        }
        cx.ui().msgBox("文件“" + path + "”已经存在，不能重名。请重新保存并确定新的文件名！或者先删除原文件后再保存。",
                       forms::vbOKOnly | forms::vbExclamation, "请重新保存并起用新名");
        proposal = stem + std::to_string(k) + ".xls";
    }
    undo();
    return false;
}

void ConvertProjectToDeclaration(shell::Context& cx)
{
    xl::Application app;
    if (!skip([&] { app = cx.attachExcel(); })) return;
    if (holds([&] { return !workbook::isProjectWorkbook(app) || workbook::hasKind(app, WorkbookKind::Letter); })) return;
    if (holds([&] { return workbook::hasKind(app, WorkbookKind::Summary); })) return;
    if (holds([&] { return workbook::isIncomeOrMarketProject(app); }))
        return;
    if (holds([&] { return workbook::hasKind(app, WorkbookKind::DeclarationFormat); })) {
        cx.ui().msgBox("本文件已是申报表格式，无法继续！", forms::vbOKOnly | forms::vbInformation, "通知");
        return;
    }
    // From here the first failure ends the command; what was emptied is put back.
    EmptiedCells emptied;
    std::optional<xl::Workbook> book;
    try {
        book = app.ActiveWorkbook();
        if (app.ActiveSheet().Name() != workbook::kParamSheet) workbook::GoToParamSheet(cx);
        const int answer = cx.ui().msgBox("本操作将对当前项目表转换为评估申报表格式，转换的过程中将自动删除评估价值。\n\n"
                                          "并且当前项目表将在转化评估申报格式的同时自动关闭。 是否保存本项目表？\n\n"
                                          "点“是”将先保存项目表（推荐）。\n\n"
                                          "点“否”取消保存，直接进行转换。 \n\n"
                                          "点“取消”取消本操作。\n",
                                          forms::vbYesNoCancel | forms::vbDefaultButton1, "申报格式转换向导");
        if (answer == forms::vbYes) book->Save();
        else if (answer != forms::vbNo) return;
        auto params = workbook::paramSheet(app);
        for (long r = 9; r <= 89; ++r) {
            if (!sameText(params.Range("F" + std::to_string(r)).Value(), "√")) continue;
            book->Worksheets(params.Range("B" + std::to_string(r)).Value()).Select();
            app.setScreenUpdating(false);
            if (isTrue(workbook::GetTableSetting(cx, "j"))) ClearAppraisedValues(cx, &emptied);
            app.setScreenUpdating(true);
        }
    } catch (const std::exception&) {
        if (book) putBack(*book, emptied);
        skip([&] { app.setScreenUpdating(true); });
        return;
    }
    SaveAsDeclarationWorkbook(cx, emptied);
}

void ConfirmConvertToProject(shell::Context& cx)
{
    if (cx.ui().msgBox("本操作将对当前申报表转换为标准的项目表。继续吗？  ",
                       forms::vbYesNo | forms::vbQuestion | forms::vbDefaultButton1, kPrompt) == forms::vbYes)
        ConvertDeclarationToProject(cx);
}

void ConvertDeclarationToProject(shell::Context& cx)
{
    xl::Application app;
    if (!skip([&] { app = cx.attachExcel(); })) return;
    skip([&] { workbook::paramSheet(app).Select(); });
    std::string source;
    skip([&] { source = app.ActiveWorkbook().Name(); });
    if (!valueOr([&] { return workbook::hasKind(app, WorkbookKind::Declaration); }, false)) {
        cx.ui().msgBox("拟转换的表非标准苇舟申报表格式！请在申报表打开状态下在进行本操作。 ",
                       forms::vbOKOnly | forms::vbInformation, kPrompt);
        return;
    }
    // Without a new project the declaration workbook would be its own target.
    if (!workbook::NewProjectWorkbook(cx)) {
        exchange::ShowProjectTemplateMissing(cx);
        return;
    }
    const auto missing = exchange::TransferProjectTables(cx, source, exchange::TransferVariant::Conversion, true);
    exchange::ShowTablesNotTransferred(cx, missing);
    cx.ui().msgBox("申报数据已成功的转换为标准项目表！建议用户进行一次核实，以免遗漏。", forms::vbOKOnly | forms::vbInformation,
                   kPrompt);
}

} // namespace letters
