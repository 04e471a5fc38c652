#include "templates/check.h"

#include "office/calc/address.h"
#include "templates/catalogue.h"
#include "templates/settings_sheets.h"

#include <charconv>
#include <regex>
#include <string>

namespace templates {

namespace calc = office::calc;

namespace {

class Checker
{
  public:
    Checker(const calc::Workbook& wb, const FormulaReader& read) : wb_(wb), read_(read) {}

    std::vector<std::string> run();

  private:
    void fault(std::string_view where, const std::string& what)
    {
        problems_.push_back(std::string(where) + ": " + what);
    }
    static std::string text(const calc::Sheet& s, calc::CellPos p)
    {
        const auto v = s.value(p);
        return v.isString() ? v.string() : std::string();
    }
    static std::optional<double> number(const calc::Sheet& s, calc::CellPos p)
    {
        const auto v = s.value(p);
        if (v.isNumber()) return v.number();
        return std::nullopt;
    }
    static bool isTrue(const calc::Sheet& s, calc::CellPos p)
    {
        const auto v = s.value(p);
        return v.isBoolean() && v.boolean();
    }
    std::optional<FormulaText> formula(const calc::Sheet& s, calc::CellPos p) const
    {
        const auto* c = s.cell(p);
        if (!c || !c->hasFormula()) return std::nullopt;
        return read_(s, p);
    }
    bool locked(const calc::Sheet& s, calc::CellPos p) const { return wb_.styles().get(s.styleAt(p)).locked; }
    // The row a formula "=ROW(<ref>)" points at, from the cell at `at`.
    std::optional<int> rowFormula(const calc::Sheet& s, calc::CellPos at) const;

    void checkList(const calc::Sheet& cs, const calc::Sheet& params, int last);
    void checkPagedTable(const calc::Sheet& cs, int row);

    const calc::Workbook& wb_;
    const FormulaReader& read_;
    std::vector<std::string> problems_;
};

std::optional<int> parseInt(const std::string& s)
{
    int v = 0;
    const auto [p, ec] = std::from_chars(s.data(), s.data() + s.size(), v);
    if (ec != std::errc() || p != s.data() + s.size()) return std::nullopt;
    return v;
}

std::optional<int> Checker::rowFormula(const calc::Sheet& s, calc::CellPos at) const
{
    const auto f = formula(s, at);
    if (!f) return std::nullopt;
    std::smatch m;
    static const std::regex relative(R"(^=ROW\(R\[(-?\d+)\]C\)$)");
    static const std::regex absolute(R"(^=ROW\((?:[^!]+!)?R(\d+)C\d+\)$)");
    if (f->notation == calc::Notation::R1C1 && std::regex_match(f->text, m, relative))
        return at.row + parseInt(m[1]).value_or(0);
    if (f->notation == calc::Notation::R1C1 && std::regex_match(f->text, m, absolute)) return parseInt(m[1]);
    return std::nullopt;
}

std::vector<std::string> Checker::run()
{
    const auto* cs = wb_.findSheet(kSettingsSheet);
    const auto* params = wb_.findSheet(kParameterSheet);
    if (!cs || !params) {
        fault("workbook", "no sheet \"cs\" or \"参数\"");
        return problems_;
    }
    if (text(*cs, {1, 4}) != kProjectMarker) fault("cs", "D1 is not the project marker");
    if (cs->visible()) fault("cs", "is visible");
    if (!cs->protection().isProtected() ||
        cs->protection().lock().hash() != calc::legacyPasswordHash(kSheetPassword))
        fault("cs", "not protected with the sheet password");
    if (!wb_.protection().structureLocked() ||
        wb_.protection().lock().hash() != calc::legacyPasswordHash(kWorkbookPassword))
        fault("workbook", "structure not protected with the workbook password");
    if (wb_.activeSheet().name() != kParameterSheet)
        fault("workbook", "opens on \"" + wb_.activeSheet().name() + "\", not on 参数");

    const auto last = rowFormula(*cs, {3, 2});
    if (!last) {
        fault("cs", "B3 is not the row of the last 参数!B cell");
        return problems_;
    }
    if (number(*cs, {3, 2}) != double(*last)) fault("cs", "B3 shows another value than its formula's row");
    checkList(*cs, *params, *last);
    for (int r = TableList::kFirstRow; r <= *last; ++r)
        if (isTrue(*cs, {r, 10})) checkPagedTable(*cs, r);
    return problems_;
}

void Checker::checkList(const calc::Sheet& cs, const calc::Sheet& params, int last)
{
    int inUse = 0;
    for (int r = TableList::kFirstRow; r <= last; ++r) {
        const auto where = "参数!B" + std::to_string(r);
        const auto tab = text(params, {r, 2});
        if (tab.empty()) {
            fault(where, "empty inside the table list");
            continue;
        }
        if (text(cs, {r, 2}) != tab) fault(where, "cs!B" + std::to_string(r) + " names another table");
        const auto* sheet = wb_.findSheet(tab);
        if (!sheet || sheet->name() != tab) {
            fault(where, "no sheet named exactly \"" + tab + "\"");
            continue;
        }
        const bool mark = text(params, {r, 6}) == "√";
        inUse += mark;
        const auto& style = wb_.styles().get(params.styleAt({r, 2}));
        if (mark != sheet->visible()) fault(where, "F and the visibility of \"" + tab + "\" disagree");
        if (style.font.colorIndex != (mark ? kInUseFont : kNotInUseFont))
            fault(where, "font colour does not match F");
        if (style.fill.colorIndex != kListFill) fault(where, "fill colour is not 34");
    }
    if (!text(params, {last + 1, 2}).empty() && last + 1 <= band::kLastLookupRow)
        fault("cs", "B3 stops before the end of the table list");
    if (number(cs, {3, 1}) != double(inUse)) fault("cs", "A3 does not count the tables in use");
    const auto a3 = formula(cs, {3, 1});
    const auto want = "=COUNTIF(参数!R4C6:R" + std::to_string(last) + "C6,\"√\")";
    if (!a3 || a3->text != want) fault("cs", "A3 is not " + want);
    if (number(cs, {4, 19}) != 1.0) fault("cs", "S4 is not 1");
}

void Checker::checkPagedTable(const calc::Sheet& cs, int row)
{
    const auto tab = text(cs, {row, 2});
    const auto* s = wb_.findSheet(tab);
    if (!s) return; // reported with the list
    const auto where = std::string(tab);
    const int pages = static_cast<int>(number(cs, {row, 9}).value_or(0));
    const int k = isTrue(cs, {row, 11}) ? 26 : 25;
    const auto oValue = cs.value({row, 15});
    if (oValue.isNumber() && oValue.number() == 0) fault(where, "O holds 0 instead of staying empty");
    const int extra = oValue.isNumber() ? static_cast<int>(oValue.number()) : 0;
    const auto lastLetter = text(cs, {row, 12});
    const int lastCol = lastLetter.size() == 1 ? calc::parseColumnLetters(lastLetter).value_or(0) : 0;
    if (pages < 1) fault(where, "I is not a page count");
    if (lastCol == 0) {
        fault(where, "L is not one letter A–Z");
        return;
    }

    // Every letter of the settings names a column of the table.
    const std::pair<const char*, int> letterCols[] = {{"M", 13},  {"V", 22},  {"W", 23},  {"X", 24},
                                                      {"AA", 27}, {"AP", 42}, {"AQ", 43}, {"AS", 45},
                                                      {"AT", 46}, {"AU", 47}, {"AV", 48}};
    for (const auto& [name, col] : letterCols) {
        const auto value = text(cs, {row, col});
        const bool single = std::string_view(name) == "M";
        auto inside = [&](std::string_view letters) {
            const auto c = calc::parseColumnLetters(letters);
            return c && *c <= lastCol;
        };
        if (single) {
            for (char c : value)
                if (!inside(std::string_view(&c, 1)))
                    fault(where, std::string("M letter ") + c + " lies outside A:" + lastLetter);
        } else if (!value.empty() && !inside(value)) {
            fault(where, std::string(name) + " = " + value + " lies outside A:" + lastLetter);
        }
    }
    const auto map = text(cs, {row, 17});
    for (char c : map)
        if (c != ',' && c != '-' && !(c >= 'A' && c <= 'Z' && c - 'A' + 1 <= lastCol))
            fault(where, "Q holds " + std::string(1, c) + ", not a column of the table");

    const int total = 8 + k * pages;
    const int lastPrinted = total + extra;
    const int spareFirst = lastPrinted + 1, model = lastPrinted + 26;

    if (number(*s, {1, 2}) != double(pages)) fault(where, "B1 differs from I");
    if (rowFormula(*s, {1, 1}) != total || number(*s, {1, 1}) != double(total))
        fault(where, "A1 is not the total row " + std::to_string(total));
    if (!s->rowHidden(1)) fault(where, "row 1 is visible");
    if (text(*s, {total, 1}) != kTotalLabel) fault(where, "no \"合      计\" in A" + std::to_string(total));
    if (text(*s, {model, 1}) != kSubtotalLabel)
        fault(where, "no \"小      计\" in A" + std::to_string(model));

    const std::string suffix = k == 26 ? "/2" : "";
    for (char c : text(cs, {row, 13})) {
        const int col = calc::parseColumnLetters(std::string_view(&c, 1)).value_or(0);
        if (!col) continue;
        const auto t = formula(*s, {total, col});
        const auto want = "=SUM(R[-" + std::to_string(k * pages) + "]C:R[-1]C)" + suffix;
        if (!t || t->text != want) fault(where, std::string("total in ") + c + " is not " + want);
        if (!locked(*s, {total, col})) fault(where, std::string("total in ") + c + " is unlocked");
        const auto m = formula(*s, {model, col});
        if (!m || m->text != "=SUM(R[-25]C:R[-1]C)")
            fault(where, std::string("model row sum in ") + c + " is not =SUM(R[-25]C:R[-1]C)");
        if (!locked(*s, {model, col})) fault(where, std::string("model row sum in ") + c + " is unlocked");
    }

    const auto& ps = s->pageSetup();
    const calc::Range area{8, 1, lastPrinted, lastCol};
    if (ps.printArea.size() != 1 || ps.printArea.front() != area)
        fault(where, "print area is " + calc::printAreaText(ps.printArea) + ", expected " +
                         calc::formatA1(area, true));
    if (ps.titleRows != std::pair{2, 7}) fault(where, "print titles are not $2:$7");
    if (ps.orientation != calc::Orientation::Landscape || ps.paperSize != calc::kPaperA4)
        fault(where, "not A4 landscape");

    for (int r = 8; r <= lastPrinted; ++r)
        if (s->rowHidden(r)) {
            fault(where, "printed row " + std::to_string(r) + " is hidden");
            break;
        }
    for (int r = spareFirst; r <= model; ++r)
        if (!s->rowHidden(r)) {
            fault(where, "spare row " + std::to_string(r) + " is visible");
            break;
        }

    // Rows that are not data rows keep B and C empty: the imports measure a table by column B. A
    // user-defined table may sum C (or B), whose sums are checked above.
    const auto summed = text(cs, {row, 13});
    for (int r = total; r <= model; ++r) {
        if (r >= spareFirst && r < model) continue;
        for (int col : {2, 3})
            if (summed.find(static_cast<char>('A' + col - 1)) == std::string::npos && s->cell({r, col}) &&
                s->cell({r, col})->hasContent())
                fault(where, "B or C of row " + std::to_string(r) + " is not empty");
    }
    // Body rows: no formula in A–D, input cells open from A to AA and in L. The closing row of
    // each page (7 + 26·p while K is TRUE) holds the locked label and sums instead.
    const int openThrough = calc::parseColumnLetters(text(cs, {row, 27})).value_or(lastCol);
    auto body = [&](int first, int lastRow) {
        for (int r = first; r <= lastRow; ++r) {
            if (k == 26 && (r - 7) % 26 == 0) continue;
            for (int col = 1; col <= 4; ++col)
                if (s->cell({r, col}) && s->cell({r, col})->hasFormula())
                    fault(where, "formula in " + calc::formatA1(calc::Range::cell(r, col)));
            for (int col = 1; col <= lastCol; ++col)
                if ((col <= openThrough || col == lastCol) && locked(*s, {r, col})) {
                    fault(where, calc::formatA1(calc::Range::cell(r, col)) + " is locked");
                    return;
                }
        }
    };
    body(8, total - 1);
    body(spareFirst, model - 1);

    if (!s->protection().isProtected() || !s->protection().options().allowFormattingCells)
        fault(where, "not protected with the four options");
}

} // namespace

FormulaReader textFormulaReader()
{
    return [](const calc::Sheet& s, calc::CellPos p) -> std::optional<FormulaText> {
        const auto* c = s.cell(p);
        if (!c || !c->formula) return std::nullopt;
        return FormulaTextHooks::textOf(*c->formula);
    };
}

std::vector<std::string> checkProjectWorkbook(const calc::Workbook& wb, const FormulaReader& formulas)
{
    return Checker(wb, formulas).run();
}

} // namespace templates
