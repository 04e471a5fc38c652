// The check of a calculation template: what the sheet generators rely on, read from the workbook.
//  - the sheets exist, are unprotected, and show as decided (the survey sheet, or the cost form's
//    output sheet, visible and active; every other sheet hidden, not very hidden); no structure
//    protection and no defined names;
//  - an output sheet is empty, without print area or titles;
//  - an input cell lies in its form, is the top-left cell of a merge if it is in one, and has the
//    format its values need (General, Text for codes, #,##0.00 for amounts);
//  - the form's formulas refer to cells of their own form only, by relative, unqualified
//    references (each form on the output sheet is a pasted copy);
//  - every formula cell is blue and no other cell is;
//  - every merge lies inside one block;
//  - a row that the next form covers holds nothing, has no format, touches no merge, and nothing
//    refers to it.
#include "office/formula/formula.h"
#include "templates/calc_form_writer.h"
#include "templates/calc_forms.h"
#include "templates/sheet_writer.h"

#include "office/calc/address.h"

#include <string>

namespace templates {

namespace {

namespace fm = office::formula;

std::string cellName(calc::CellPos p)
{
    return calc::formatA1(calc::Range::cell(p));
}

class Checker
{
  public:
    Checker(const calc::Workbook& wb, std::vector<std::string>& faults) : wb_(wb), faults_(faults) {}

    void fault(std::string_view sheet, const std::string& what)
    {
        faults_.push_back(std::string(sheet) + ": " + what);
    }

    const calc::Sheet* need(std::string_view name)
    {
        const auto* s = wb_.findSheet(name);
        if (!s)
            fault(name, "missing");
        else if (s->protection().isProtected())
            fault(name, "protected");
        return s;
    }

    void shownAsActive(const calc::Sheet& s)
    {
        if (!s.visible()) fault(s.name(), "hidden, expected visible");
        if (&wb_.activeSheet() != &s) fault(s.name(), "not the active sheet");
    }

    void hidden(const calc::Sheet& s)
    {
        if (s.visibility() != calc::Visibility::Hidden) fault(s.name(), "not hidden (or very hidden)");
    }

    void emptyOutput(const calc::Sheet& s)
    {
        if (s.usedRange()) fault(s.name(), "output sheet has content");
        if (!s.pageSetup().printArea.empty()) fault(s.name(), "output sheet has a print area");
        if (s.pageSetup().titleRows || s.pageSetup().titleCols)
            fault(s.name(), "output sheet has print titles");
    }

    void form(const calc::Sheet& s, const CalcForm& f)
    {
        const calc::Range area{1, 1, f.upperRows + f.lowerRows, f.lastColumn};
        for (const auto& in : f.inputs)
            inputCell(s, f, area, in);
        s.cells().forCells(calc::Range{1, 1, fm::kMaxRow, fm::kMaxCol},
                           [&](calc::CellPos p, const calc::Cell& c) {
                               const bool blue = wb_.styles().get(c.style).font.colorIndex == kFormulaBlue;
                               const auto merge = s.mergeAt(p);
                               if (c.hasFormula() || !merge || merge->topLeft() == p) {
                                   if (c.hasFormula()) {
                                       if (!blue)
                                           fault(s.name(), cellName(p) + " holds a formula but is not blue");
                                       references(s, f, area, p, *c.formula);
                                   } else if (blue) {
                                       fault(s.name(), cellName(p) + " is blue but holds no formula");
                                   }
                               } // the other cells of a merge show nothing
                               if (f.coveredRow && p.row == f.coveredRow)
                                   fault(s.name(), cellName(p) + " lies in the covered row");
                           });
        // A block is copied on its own: a merge reaching out of it would be cut on the output sheet.
        const calc::Range upper{1, 1, f.upperRows, f.upperLastColumn ? f.upperLastColumn : f.lastColumn};
        const calc::Range lower{f.upperRows + 1, 1, f.upperRows + f.lowerRows, f.lastColumn};
        for (const auto& m : s.merges())
            if (!(upper.contains(m.topLeft()) && upper.contains(calc::CellPos{m.row2, m.col2})) &&
                !(lower.contains(m.topLeft()) && lower.contains(calc::CellPos{m.row2, m.col2})))
                fault(s.name(), "the merge " + calc::formatA1(m) + " reaches out of its block");
        if (f.coveredRow) {
            if (s.rowProps(f.coveredRow).style) fault(s.name(), "the covered row has a format");
            for (const auto& m : s.merges())
                if (m.row1 <= f.coveredRow && m.row2 >= f.coveredRow)
                    fault(s.name(), "a merge touches the covered row: " + calc::formatA1(m));
        }
    }

  private:
    void inputCell(const calc::Sheet& s, const CalcForm& f, const calc::Range& area, const InputCell& in)
    {
        const auto p = cellAt(in.cell);
        const std::string name(in.cell);
        if (!area.contains(p)) fault(s.name(), "input cell " + name + " lies outside the form");
        if (auto m = s.mergeAt(p); m && m->topLeft() != p)
            fault(s.name(), "input cell " + name + " is inside the merge " + calc::formatA1(*m) +
                                " but not its top-left");
        const std::string& format = wb_.styles().get(s.styleAt(p)).numberFormat;
        const bool text = format == calc::kTextFormat;
        if (in.format == InputFormat::Text && !text) fault(s.name(), "input cell " + name + " is not Text");
        if (in.format == InputFormat::General && !readsAsGeneral(format))
            fault(s.name(), "input cell " + name + " is not General");
        if (in.format == InputFormat::Date && text) fault(s.name(), "input cell " + name + " is Text");
        if (in.format == InputFormat::Amount && format != kAmount)
            fault(s.name(), "input cell " + name + " is not an amount");
        if (in.format == InputFormat::Whole && format != "#,##0")
            fault(s.name(), "input cell " + name + " is not a whole number");
        (void)f;
    }

    void references(const calc::Sheet& s, const CalcForm& f, const calc::Range& area, calc::CellPos at,
                    const fm::Formula& formula)
    {
        const std::string where = cellName(at);
        for (const auto& n : formula.nodes()) {
            if (n.kind == fm::NodeKind::Name) {
                fault(s.name(), where + " uses the defined name " + formula.text(n));
                continue;
            }
            if (n.kind != fm::NodeKind::Cell && n.kind != fm::NodeKind::Area) continue;
            if (n.sheet >= 0) {
                const auto& q = formula.sheetNames()[static_cast<std::size_t>(n.sheet)];
                if (q.book.empty() && q.sheet != s.name()) continue; // a lookup sheet of its own
                fault(s.name(), where + " names a sheet in a reference");
                continue;
            }
            const bool whole = n.kind == fm::NodeKind::Area && n.shape != fm::AreaShape::Cells;
            const fm::CellRef corners[] = {n.a, n.kind == fm::NodeKind::Area ? n.b : n.a};
            for (const auto& c : corners) {
                if (c.row.absolute || c.col.absolute) fault(s.name(), where + " uses an absolute reference");
                const int row = c.row.resolve(at.row, fm::kMaxRow), col = c.col.resolve(at.col, fm::kMaxCol);
                if (whole || !area.contains(calc::CellPos{row, col})) {
                    fault(s.name(), where + " reaches outside its form");
                    break;
                }
                if (f.coveredRow && row == f.coveredRow)
                    fault(s.name(), where + " refers to the covered row");
            }
        }
    }

    const calc::Workbook& wb_;
    std::vector<std::string>& faults_;
};

} // namespace

std::vector<std::string> checkCalcWorkbook(const calc::Workbook& wb, std::string_view file)
{
    std::vector<std::string> faults;
    Checker check(wb, faults);
    if (wb.protection().structureLocked()) faults.push_back(std::string(file) + ": structure protected");
    if (!wb.names().empty()) faults.push_back(std::string(file) + ": has defined names");

    const bool survey = file == kSurveyCalcFile;
    if (survey)
        if (const auto* s = check.need(kSurveyOutputSheet)) {
            check.shownAsActive(*s);
            check.emptyOutput(*s);
        }
    for (const auto& f : calcForms()) {
        if (f.file != file) continue;
        const auto* templ = check.need(f.templateSheet);
        const auto* out = f.outputSheet == kSurveyOutputSheet ? nullptr : check.need(f.outputSheet);
        if (templ) {
            check.hidden(*templ);
            check.form(*templ, f);
        }
        if (out) { // the site survey's output sheet is checked above
            check.emptyOutput(*out);
            if (survey)
                check.hidden(*out);
            else
                check.shownAsActive(*out);
        }
    }
    return faults;
}

} // namespace templates
