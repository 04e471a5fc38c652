#include "sheets/stacking.h"

#include "forms/constants.h"
#include "office/automation/failure.h"
#include "office/automation/vb.h"
#include "workbook/openers.h"
#include "workbook/project.h"

#include <exception>
#include <optional>
#include <stdexcept>
#include <string>

namespace sheets {

namespace vb = office::vb;
namespace xl = office::xl;
using office::holds;
using office::skip;
using office::Variant;

namespace {

constexpr int kSheetRows = 65536;
constexpr const char* kTitle = "提示";
constexpr const char* kPrintAdviceEnd = "将其调整正确分页后在进行打印。";

std::string cellOf(std::string_view column, long row)
{
    return std::string(column) + std::to_string(row);
}

std::string rowSpan(std::string_view lastColumn, long first, long last)
{
    return cellOf("A", first) + ":" + cellOf(lastColumn, last);
}

// The opener of the member; any failure goes to the caller.
void open(shell::Context& cx, Opener opener)
{
    if (opener == Opener::SurveyCalc)
        workbook::NewSurveyCalcWorkbook(cx);
    else
        workbook::NewRealEstateCostWorkbook(cx);
}

// n from A1 of the detail sheet, as a 16-bit whole number. Under RowBound::Zero a value that is not
// one leaves n at 0; otherwise nothing is returned and the run ends.
std::optional<int> rowBound(const xl::Application& app, RowBound rule)
{
    if (rule == RowBound::ZeroWhenUnreadable)
        return office::valueOr([&] { return vb::CInt(app.ActiveSheet().Range("A1").Value()); }, 0);
    try {
        return vb::CInt(app.ActiveSheet().Range("A1").Value());
    } catch (const std::exception&) {
        return std::nullopt;
    }
}

// The text of the source values of an input cell, joined with nothing between them. A value that
// has no text (an error value) fails the read, and so the write.
std::string inputText(const Input& in, const xl::Worksheet& detail, const xl::Worksheet& params, long row)
{
    auto text = [](const xl::Worksheet& ws, const std::string& cell) {
        return vb::CStr(ws.Range(cell).Value());
    };
    switch (in.source) {
    case Source::Detail:
        return text(detail, cellOf(in.column, row));
    case Source::EntityLine:
        return text(params, "G5") + text(params, "H5");
    case Source::BaseDateLine:
        return text(params, "G6") + text(params, "H6");
    case Source::BaseDate:
        return text(params, "H6");
    }
    return {};
}

void pasteBlock(const xl::Application& app, const xl::Worksheet& output, PasteKind kind, long row)
{
    skip([&] { output.Select(); });
    if (kind == PasteKind::AtDestination) {
        skip([&] { output.Paste(output.Range(cellOf("A", row))); });
        return;
    }
    skip([&] { output.Range(cellOf("A", row)).Select(); });
    skip([&] { app.ActiveSheet().Paste(); });
}

void refuseTemplate(shell::Context& cx, const xl::Application& app, const Member& m)
{
    skip([&] { app.setScreenUpdating(true); });
    cx.ui().msgBox("对不起！" + std::string(m.templateWord) + "模板“" + std::string(templateFileOf(m)) +
                       "”可能已被删除或者名称被更改。\n\n" + std::string(m.formsWord) + "无法生成！",
                   forms::vbOKOnly | forms::vbExclamation, std::string(kTitle));
}

} // namespace

int Member::capacity() const
{
    // The last form's blocks end at row (k - 1) · form rows + both blocks.
    return (kSheetRows - (upperRows + lowerRows)) / formRows() + 1;
}

std::string_view templateFileOf(const Member& member)
{
    return member.opener == Opener::SurveyCalc ? "勘察计算.xlt" : "房地产成本法计算表.xlt";
}

void StackForms(shell::Context& cx, const Member& m)
{
    // 1, 2: ExcelApp and the row bound.
    xl::Application app;
    if (m.attaches) {
        if (m.rowBound == RowBound::EndWhenUnreadable) {
            try {
                app = cx.attachExcel();
            } catch (const std::exception&) {
                return; // no office running: nothing to do
            }
        } else {
            skip([&] { cx.attachExcel(); });
        }
    }
    app = cx.excelApp();
    const auto n = rowBound(app, m.rowBound);
    if (!n) return;

    // 3: the large-batch question.
    auto detailCount = [&] {
        return app.ActiveWorkbook().Worksheets(std::string(m.detailSheet)).Range("IV1").Value();
    };
    if (holds([&] { return vb::CDbl(detailCount()) > 500; })) {
        const std::string count = office::valueOr([&] { return vb::CStr(detailCount()); }, std::string());
        const std::string question =
            "您确定生成" + count + std::string(m.batchText) + "\n\n" + std::string(m.batchAction) + "\n";
        if (cx.ui().msgBox(question, forms::vbOKCancel | forms::vbQuestion | forms::vbDefaultButton2,
                           std::string(kTitle)) != forms::vbOK)
            return;
    }
    // More forms than the output sheet holds would be cut off while the count message counted them.
    const double marks = office::valueOr([&] { return vb::CDbl(detailCount()); }, 0.0);
    if (marks > m.capacity()) {
        cx.ui().msgBox("您选择了" + vb::CStr(Variant(marks)) + "份，" + std::string(m.formsWord) +
                           "一次最多只能生成" + std::to_string(m.capacity()) +
                           "份！\n\n请减少选择，分几批来生成。",
                       forms::vbOKOnly | forms::vbInformation, std::string(kTitle));
        return;
    }

    // 4, 5: the project by name, then the new workbook. Without the new workbook and its sheets the
    // steps below would lay out and paste into the project itself: stop.
    const std::string project = office::valueOr([&] { return app.ActiveWorkbook().Name(); }, std::string());
    skip([&] { app.setScreenUpdating(false); });
    xl::Worksheet templ, output;
    try {
        open(cx, m.opener);
        app = cx.excelApp();
        auto made = app.ActiveWorkbook();
        if (made.Name() == project) throw std::runtime_error("no new workbook");
        templ = made.Worksheets(std::string(m.templateSheet));
        output = made.Worksheets(std::string(m.outputSheet));
        if (m.needsHiddenSheet) made.Worksheets(std::string(m.hiddenSheet));
    } catch (const std::exception&) {
        refuseTemplate(cx, app, m);
        return;
    }
    xl::Worksheet detail, params;
    skip([&] { detail = app.Workbooks(project).Worksheets(std::string(m.detailSheet)); });
    skip([&] { params = app.Workbooks(project).Worksheets("参数"); });

    // 6, 7: sheets shown and hidden, page setup of the output sheet.
    skip([&] { output.setVisible(true); });
    if (!m.hiddenSheet.empty())
        skip([&] { app.ActiveWorkbook().Worksheets(std::string(m.hiddenSheet)).setVisible(false); });
    skip([&] { output.Select(); });
    xl::PageSetup ps;
    skip([&] { ps = app.ActiveSheet().PageSetup(); });
    auto points = [&](double cm) { return app.InchesToPoints(cm / 2.54); };
    skip([&] { ps.setLeftMargin(points(m.marginsCm[0])); });
    skip([&] { ps.setRightMargin(points(m.marginsCm[1])); });
    skip([&] { ps.setTopMargin(points(m.marginsCm[2])); });
    skip([&] { ps.setBottomMargin(points(m.marginsCm[3])); });
    skip([&] { ps.setHeaderMargin(points(m.marginsCm[4])); });
    skip([&] { ps.setFooterMargin(points(m.marginsCm[5])); });
    skip([&] { ps.setCenterHorizontally(true); });
    skip([&] { ps.setCenterVertically(true); });
    if (m.setsOrientation) skip([&] { ps.setOrientation(xl::Portrait); });
    if (m.zoom) skip([&] { ps.setZoom(static_cast<long>(m.zoom)); });
    if (m.blackAndWhite) skip([&] { ps.setBlackAndWhite(true); });
    skip([&] { app.ActiveWindow().setDisplayGridlines(false); });
    skip([&] { app.setScreenUpdating(true); });
    skip([&] { app.setScreenUpdating(false); });

    // 8: whole columns A to the last one take the row height, and so every row of the sheet.
    skip([&] { app.ActiveSheet().Columns("A:" + std::string(m.lastColumn)).Select(); });
    skip([&] { app.Selection().setRowHeight(m.rowHeight); });
    for (std::size_t c = 0; c < m.widths.size(); ++c)
        skip([&] { app.ActiveSheet().Columns(static_cast<long>(c) + 1).setColumnWidth(m.widths[c]); });
    // 9
    skip([&] { app.setScreenUpdating(true); });
    skip([&] { output.Select(); });

    // 10: one form per marked row.
    const std::string upper = rowSpan(m.lastColumn, 1, m.upperRows);
    const std::string lower = rowSpan(m.lowerColumn.empty() ? m.lastColumn : m.lowerColumn, m.upperRows + 1,
                                      m.upperRows + m.lowerRows);
    long at = 1;
    for (long i = 1; i <= *n; ++i) {
        const long r = i + 7;
        // A mark that cannot be read counts as a mark: the test is whether the row is marked.
        if (!holds([&] { return !workbook::isBlank(detail.Range(cellOf("IV", r)).Value()); })) continue;
        skip([&] { app.setScreenUpdating(false); });
        for (const auto& in : m.inputs) {
            // Emptied first, so that a source that cannot be read or written leaves the cell empty
            // rather than holding the previous asset's value. Formula "" keeps the format and works
            // on the top-left cell of a merge.
            skip([&] { templ.Range(std::string(in.cell)).setFormula(""); });
            skip([&] { templ.Range(std::string(in.cell)).setFormula(inputText(in, detail, params, r)); });
        }
        skip([&] { app.setScreenUpdating(true); });
        skip([&] { app.setScreenUpdating(false); });

        skip([&] { templ.Range(upper).Copy(); });
        pasteBlock(app, output, m.upperPaste, at);
        for (const auto& [offset, height] : m.formHeights)
            skip([&] { output.Rows(at + offset).setRowHeight(height); });
        skip([&] { app.setScreenUpdating(true); });
        at += m.upperAdvance;
        skip([&] { app.setScreenUpdating(false); });

        skip([&] { templ.Range(lower).Copy(); });
        pasteBlock(app, output, m.lowerPaste, at);
        at += m.lowerAdvance;

        const long breakAt = m.breakRow ? m.breakRow : at;
        skip([&] { output.Range(rowSpan(m.lastColumn, breakAt, breakAt)).Select(); });
        skip([&] { app.ActiveWindow().SelectedSheets().HPageBreaks().Add(app.ActiveCell()); });
        skip([&] { app.setScreenUpdating(true); });
    }

    // 11 to 14: the count, the mark column hidden, the home cell, the count message.
    skip([&] { app.setScreenUpdating(false); });
    skip([&] { output.Range("IV1").setFormula(vb::CStr(detail.Range("IV1").Value())); });
    skip([&] { app.ActiveSheet().Columns("IV").setHidden(true); });
    skip([&] { output.Select(); });
    skip([&] { app.setScreenUpdating(true); });
    skip([&] { app.setCutCopyMode(false); });
    skip([&] { app.setStatusBar(false); });
    skip([&] { app.ActiveSheet().Range(std::string(m.homeCell)).Activate(); });

    std::string count;
    const bool counted = skip([&] { count = vb::CStr(output.Range("IV1").Value()); });
    if (counted || !m.countRequired)
        cx.ui().msgBox(std::string(m.countOpening) + count + std::string(m.countClosing) + "\n\n" +
                           std::string(m.formulaNote) + "\n\n" + std::string(m.printAdvice) + "\n\n" +
                           kPrintAdviceEnd,
                       forms::vbOKOnly | forms::vbInformation, std::string(kTitle));
    if (m.releases) cx.releaseExcel();
}

} // namespace sheets
