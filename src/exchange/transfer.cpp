#include "exchange/transfer.h"

#include "exchange/project_pair.h"
#include "exchange/value_block.h"

#include "forms/constants.h"
#include "office/automation/failure.h"
#include "office/automation/vb.h"
#include "tables/pages.h"
#include "tables/subtotals.h"
#include "workbook/project.h"
#include "workbook/protection.h"
#include "workbook/registry.h"
#include "workbook/visibility.h"

#include <algorithm>
#include <optional>

namespace exchange {

namespace vb = office::vb;
namespace xl = office::xl;
using office::holds;
using office::skip;
using office::valueOr;
using office::Variant;
using workbook::isBlank;
using workbook::sameText;

namespace {

class Transfer
{
  public:
    Transfer(shell::Context& cx, const std::string& sourceName, TransferVariant variant, bool takeOverMarks,
             const TransferProgress* progress)
        : cx_(cx), sourceName_(sourceName), variant_(variant), takeOverMarks_(takeOverMarks), progress_(progress)
    {
    }

    std::vector<std::string> run()
    {
        if (!skip([&] { app_ = cx_.attachExcel(); })) return {};
        skip([&] { targetName_ = app_.ActiveWorkbook().Name(); });
        workbook::ShowAllTables(cx_);
        skip([&] { source_.emplace(app_, sourceName_); });
        skip([&] { target_.emplace(app_, targetName_); });
        if (source_) skip([&] { sourceList_.emplace(source_->params); });
        if (target_) skip([&] { targetList_.emplace(target_->params); });

        copyParameterCells();
        visitList();
        if (progress_ && progress_->visitEnded) progress_->visitEnded();
        if (variant_ != TransferVariant::Export) copyImpairmentInputs();
        noteTablesTheTargetLacks();
        close();
        return missing_;
    }

  private:
    long firstRow() const { return variant_ == TransferVariant::FirstImport ? 9 : 8; }

    // Whether the source puts a table in use, as the variant reads its mark.
    bool sourceUses(const Variant& mark) const
    {
        return variant_ == TransferVariant::FirstImport ? sameText(mark, "√") : !isBlank(mark);
    }

    long sourceRowOf(const Variant& name) const
    {
        return sourceList_ && !isBlank(name) ? sourceList_->rowOf(name) : 0;
    }

    void noteMissing(const std::string& table) { exchange::noteMissing(missing_, table); }

    void activate(const std::string& bookName) { skip([&] { app_.Workbooks(bookName).Activate(); }); }

    void copyParameterCells()
    {
        if (source_ && target_) exchange::copyParameterCells(*source_, *target_);
    }

    void visitList()
    {
        if (!target_) return;
        long last = 0;
        skip([&] { last = vb::CLng(target_->settings.Range("B3").Value()) - 2; });
        for (long r = firstRow(); r <= last; ++r) {
            Variant name;
            if (!skip([&] { name = target_->param("B", r); })) continue;
            if (isBlank(name)) break;
            visitRow(r, name);
        }
    }

    void visitRow(long r, const Variant& name)
    {
        const long sr = sourceRowOf(name);
        Variant sourceMark;
        if (sr != 0 && source_) skip([&] { sourceMark = source_->param("F", sr); });
        const bool inUse = sr != 0 && !isBlank(sourceMark);
        if (takeOverMarks_) takeOverMark(r, name, inUse);

        const std::string table = vb::CStr(name);
        bool transferred = false;
        if (variant_ == TransferVariant::FirstImport)
            transferred = sr != 0 && sourceUses(sourceMark);
        else
            transferred = valueOr([&] { return sameText(target_->param("F", r), "√"); }, false);
        if (!transferred) return;

        if (progress_ && progress_->tableStarting) progress_->tableStarting(table);
        transferTable(r, sr, table);
    }

    void takeOverMark(long r, const Variant& name, bool inUse)
    {
        const long colour = inUse ? 3 : 1;
        skip([&] { app_.setScreenUpdating(false); });
        skip([&] { workbook::unprotectWorkbook(target_->book); });
        skip([&] { workbook::unprotectSheet(target_->params); });
        skip([&] { target_->params.Range(cellAt("F", r)).setValue(inUse ? "√" : ""); });
        skip([&] { target_->params.Range(cellAt("B", r)).Font().setColorIndex(colour); });
        if (variant_ == TransferVariant::Export)
            skip([&] { target_->params.Range(cellAt("F", r)).Font().setColorIndex(colour); });
        skip([&] { target_->book.Worksheets(name).setVisible(inUse); });
        skip([&] { workbook::protectWorkbook(target_->book); });
        skip([&] { app_.setScreenUpdating(true); });
    }

    void transferTable(long r, long sr, const std::string& table)
    {
        Variant targetK, targetL, sourceI, sourceK, sourceAA, sourceL;
        skip([&] { targetK = target_->setting("K", r); });
        skip([&] { targetL = target_->setting("L", r); });
        if (source_ && sr != 0) {
            skip([&] { sourceI = source_->setting("I", sr); });
            skip([&] { sourceK = source_->setting("K", sr); });
            skip([&] { sourceAA = source_->setting("AA", sr); });
            skip([&] { sourceL = source_->setting("L", sr); });
        }
        const long pages = valueOr([&] { return static_cast<long>(vb::CLng(sourceI)); }, 0L);

        // Source side: 25-row pages before its values are read.
        const bool importing = variant_ == TransferVariant::FirstImport;
        if (importing || isTrue(sourceK)) {
            activate(sourceName_);
            const bool selected = skip([&] { source_->book.Worksheets(table).Select(); });
            if (!selected) noteMissing(table);
            if (selected && isTrue(sourceK)) tables::RemovePageSubtotals(cx_);
            activate(targetName_);
        }

        std::optional<xl::Worksheet> sheet;
        skip([&] { sheet = target_->book.Worksheets(table); });
        if (!sheet || !skip([&] { sheet->Select(); })) {
            noteMissing(table);
            return;
        }
        if (isTrue(targetK)) tables::RemovePageSubtotals(cx_);

        const bool paged = workbook::passesAsTrue(valueOr([&] { return workbook::GetTableSetting(cx_, "j"); }, Variant()));
        skip([&] { app_.setScreenUpdating(false); });
        if (pages > 1 && paged) {
            skip([&] { workbook::unprotectSheet(*sheet); });
            for (long k = 1; k < pages; ++k)
                if (!tables::AddPageUnprotected(cx_)) break;
        }
        skip([&] { app_.setScreenUpdating(true); });
        skip([&] { workbook::protectSheet(*sheet); });
        if (!paged) return;

        const std::string lastRow = std::to_string(25 * pages + 7);
        const std::string lastColumn = importing ? valueOr([&] { return vb::CStr(sourceL); }, std::string())
                                                 : valueOr([&] { return vb::UCase(vb::Right(vb::CStr(targetL), 1)); },
                                                           std::string());
        const std::string block = "A8:" + valueOr([&] { return vb::CStr(sourceAA); }, std::string()) + lastRow;
        const std::string column = lastColumn + "8:" + lastColumn + lastRow;
        bool arrived = true;
        for (const auto& range : {block, column})
            arrived &= skip([&] {
                auto to = sheet->Range(range);
                to.setValue(carriedBlock(source_->book.Worksheets(table).Range(range), to));
            });
        if (!arrived) noteMissing(table);
    }

    void copyImpairmentInputs()
    {
        if (!source_ || !target_ || !exchange::copyImpairmentInputs(*source_, *target_, false))
            noteMissing(std::string(kImpairmentSheet));
    }

    void noteTablesTheTargetLacks()
    {
        if (!source_ || !sourceList_ || !targetList_) return;
        for (const auto& table : tablesTheTargetLacks(*source_, *sourceList_, *targetList_, firstRow(),
                                                      [&](const Variant& mark) { return sourceUses(mark); }))
            noteMissing(table);
    }

    void close()
    {
        if (!target_) return;
        skip([&] { target_->params.Select(); });
        skip([&] { workbook::protectSheetPasswordOnly(target_->params); });
        skip([&] { workbook::protectWorkbook(target_->book); });
    }

    shell::Context& cx_;
    std::string sourceName_;
    TransferVariant variant_;
    bool takeOverMarks_;
    const TransferProgress* progress_;

    xl::Application app_;
    std::string targetName_;
    std::optional<Project> source_;
    std::optional<Project> target_;
    std::optional<TableList> sourceList_;
    std::optional<TableList> targetList_;
    std::vector<std::string> missing_;
};

} // namespace

std::vector<std::string> TransferProjectTables(shell::Context& cx, const std::string& sourceName,
                                               TransferVariant variant, bool takeOverMarks,
                                               const TransferProgress* progress)
{
    return Transfer(cx, sourceName, variant, takeOverMarks, progress).run();
}

void ShowTablesNotTransferred(shell::Context& cx, const std::vector<std::string>& tables)
{
    if (tables.empty()) return;
    std::string names;
    for (const auto& t : tables)
        names += (names.empty() ? "" : "、") + t;
    cx.ui().msgBox("以下评估表的数据未能转入，请核实后手工补录：\n\n" + names, forms::vbOKOnly | forms::vbExclamation,
                   std::string(workbook::kPromptTitle));
}

void ShowProjectTemplateMissing(shell::Context& cx)
{
    cx.ui().msgBox("对不起！该项目模板“评估项目表.xlt”可能已被删除或者名称被更改。\n\n"
                   "请手动查找并打开，如果下载压缩包也不存在该文件，请与作者联系。",
                   forms::vbOKOnly | forms::vbExclamation, std::string(workbook::kPromptTitle));
}

} // namespace exchange
