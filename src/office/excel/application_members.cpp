#include "office/automation/dialogs.h"
#include "office/excel/application.h"
#include "office/excel/dialogs.h"
#include "office/excel/file_search.h"
#include "office/excel/names.h"
#include "office/excel/range.h"
#include "office/excel/windows.h"
#include "office/excel/workbook.h"
#include "office/excel/worksheet.h"
#include "office/excel/worksheet_function.h"

namespace office::excel {

namespace {

Variant nothing()
{
    return Variant(ObjectRef());
}

// The extension of the filter's first pattern ("excel(*.xls), *.xls" → ".xls"); empty for "*.*".
std::string filterExtension(const std::string& filter)
{
    const auto comma = filter.find(',', filter.find(')') == std::string::npos ? 0 : filter.find(')'));
    if (comma == std::string::npos)
        return {};
    std::string pattern = filter.substr(comma + 1);
    pattern = pattern.substr(0, pattern.find_first_of(";,"));
    while (!pattern.empty() && pattern.front() == ' ')
        pattern.erase(0, 1);
    while (!pattern.empty() && pattern.back() == ' ')
        pattern.pop_back();
    if (pattern.size() < 3 || pattern.compare(0, 2, "*.") != 0 || pattern == "*.*")
        return {};
    return pattern.substr(1);
}

} // namespace

// A friend of Application, so that the table reaches its settings.
struct ApplicationMembers {
    static const MemberTable& table();
};

const MemberTable& Application::members() const
{
    return ApplicationMembers::table();
}

const MemberTable& ApplicationMembers::table()
{
    using A = Application;
    static const auto table =
        MemberTableOf<A>("Application")
            .property("Application", [](A& a, const Params&) { return Variant(ObjectRef(a.self())); })
            .property("Parent", [](A& a, const Params&) { return Variant(ObjectRef(a.self())); })
            .property("Version", [](A& a, const Params&) { return Variant(a.services_.version); })
            .property("Caption", [](A&, const Params&) { return Variant(std::string(kOfficeName)); })
            .property(
                "Visible", [](A& a, const Params&) { return Variant(a.visible_); },
                [](A& a, const Params&, const Variant& v) {
                    a.visible_ = argBool(v);
                    if (a.visible_) a.askForFront();
                })
            .property(
                "ScreenUpdating", [](A& a, const Params&) { return Variant(a.screenUpdating_); },
                [](A& a, const Params&, const Variant& v) { a.screenUpdating_ = argBool(v); })
            .property(
                "DisplayAlerts", [](A& a, const Params&) { return Variant(a.displayAlerts_); },
                [](A& a, const Params&, const Variant& v) { a.displayAlerts_ = argBool(v); })
            .property(
                "StatusBar", [](A& a, const Params&) { return a.statusBar_; },
                [](A& a, const Params&, const Variant& v) {
                    // False gives the bar back to the application
                    a.statusBar_ = v.isBoolean() && !v.boolean() ? Variant(false) : Variant(argText(v));
                    // the text speaks of the workbook and sheet the command works on
                    const auto book = a.activeWorkbook();
                    a.statusBarAbout_ = book;
                    a.statusBarSheet_ = book && book->isOpen() ? book->model().activeSheet().id() : 0;
                })
            .property(
                "CutCopyMode", [](A& a, const Params&) { return a.clipboard() ? Variant(1L) : Variant(false); },
                [](A& a, const Params&, const Variant& v) {
                    if (!argBool(v))
                        a.clearClipboard();
                })
            .property(
                "Calculation", [](A& a, const Params&) { return Variant(static_cast<long>(a.calculation_)); },
                [](A& a, const Params&, const Variant& v) { a.setCalculation(static_cast<int>(argLong(v))); })
            .method("Calculate",
                    [](A& a, const Params&) {
                        // once, in whatever mode: switching to automatic here would leave a manual
                        // instance calculating on every write
                        a.services_.engine->calculate(false);
                        return Variant();
                    })
            .method("CalculateFull",
                    [](A& a, const Params&) {
                        a.services_.engine->calculate(true);
                        return Variant();
                    })
            .property("ActiveWorkbook",
                      [](A& a, const Params&) {
                          auto b = a.activeWorkbook();
                          return b ? Variant(ObjectRef(b)) : nothing();
                      })
            .property("ActiveSheet",
                      [](A& a, const Params&) {
                          return a.activeWorkbook() ? Variant(make<Worksheet>(a.activeSheet())) : nothing();
                      })
            .property("ActiveCell",
                      [](A& a, const Params&) {
                          if (!a.activeWorkbook())
                              return nothing();
                          const SheetRef ref = a.activeSheet();
                          return Variant(make<Range>(ref, calc::Range::cell(ref.sheet().view().activeCell)));
                      })
            .property("Selection",
                      [](A& a, const Params&) {
                          if (!a.activeWorkbook())
                              return nothing();
                          const SheetRef ref = a.activeSheet();
                          const auto& sel = ref.sheet().view().selection;
                          const calc::Range area = sel.empty() ? calc::Range::cell(ref.sheet().view().activeCell) : sel.front();
                          return Variant(make<Range>(ref, area));
                      })
            .property("ActiveWindow",
                      [](A& a, const Params&) {
                          auto b = a.activeWorkbook();
                          return b ? Variant(make<Window>(b)) : nothing();
                      })
            .property(
                "Workbooks",
                [](A& a, const Params& p) {
                    return p.has(0) ? Variant(Workbooks::item(a, p[0])) : Variant(make<Workbooks>(a.self()));
                },
                {}, {"Index"})
            .property(
                "Sheets",
                [](A& a, const Params& p) {
                    auto book = a.requireActiveWorkbook().self();
                    return p.has(0) ? Variant(Sheets::item(book, p[0])) : Variant(make<Sheets>(book, Sheets::Kind::All));
                },
                {}, {"Index"})
            .property(
                "Worksheets",
                [](A& a, const Params& p) {
                    auto book = a.requireActiveWorkbook().self();
                    return p.has(0) ? Variant(Sheets::item(book, p[0])) : Variant(make<Sheets>(book, Sheets::Kind::All));
                },
                {}, {"Index"})
            .property(
                "Windows",
                [](A& a, const Params& p) {
                    return p.has(0) ? Variant(Windows::item(a, p[0])) : Variant(make<Windows>(a.self()));
                },
                {}, {"Index"})
            .property(
                "Names",
                [](A& a, const Params& p) {
                    auto names = std::make_shared<Names>(a.requireActiveWorkbook().self(), std::nullopt);
                    return p.has(0) ? names->item(p[0]) : Variant(ObjectRef(names));
                },
                {}, {"Index"})
            .property(
                "Dialogs",
                [](A& a, const Params& p) {
                    return p.has(0) ? Variant(Dialogs::item(a.self(), p[0])) : Variant(make<Dialogs>(a.self()));
                },
                {}, {"Index"})
            .property(
                "Range",
                [](A& a, const Params& p) { return Variant(rangeOf(a.activeSheet(), calc::Range::sheet(), p)); }, {},
                {"Cell1", "Cell2"})
            .property(
                "Cells",
                [](A& a, const Params& p) { return Variant(cellsOf(a.activeSheet(), calc::Range::sheet(), p)); }, {},
                {"RowIndex", "ColumnIndex"})
            .property(
                "Rows", [](A& a, const Params& p) { return Variant(rowsOf(a.activeSheet(), calc::Range::sheet(), p)); },
                {}, {"Index"})
            .property(
                "Columns",
                [](A& a, const Params& p) { return Variant(columnsOf(a.activeSheet(), calc::Range::sheet(), p)); }, {},
                {"Index"})
            .method(
                "InchesToPoints", [](A&, const Params& p) { return Variant(argDouble(p[0]) * 72.0); }, {"Inches"})
            .method(
                "CentimetersToPoints", [](A&, const Params& p) { return Variant(argDouble(p[0]) / 2.54 * 72.0); },
                {"Centimeters"})
            .method(
                "Match", [](A&, const Params& p) { return match(p.valueOr(0, Variant()), p.valueOr(1, Variant()), p.valueOr(2, Variant())); },
                {"Arg1", "Arg2", "Arg3"})
            .property("WorksheetFunction", [](A&, const Params&) { return Variant(make<WorksheetFunction>()); })
            .property("FileSearch",
                      [](A& a, const Params&) {
                          if (!a.fileSearch_) a.fileSearch_ = make<FileSearch>(a.self());
                          return Variant(a.fileSearch_);
                      })
            .method(
                "GetOpenFilename",
                [](A& a, const Params& p) {
                    FileDialogRequest request{{}, p.has(0) ? argText(p[0]) : std::string(),
                                              p.has(2) ? argText(p[2]) : std::string(), a.dialogFolder()};
                    auto path = a.services_.dialogs->openFile(request);
                    return path ? Variant(*path) : Variant(false);
                },
                {"FileFilter", "FilterIndex", "Title", "ButtonText", "MultiSelect"})
            .method(
                "GetSaveAsFilename",
                [](A& a, const Params& p) {
                    FileDialogRequest request{p.has(0) ? argText(p[0]) : std::string(),
                                              p.has(1) ? argText(p[1]) : std::string(),
                                              p.has(3) ? argText(p[3]) : std::string(), a.dialogFolder()};
                    auto path = a.services_.dialogs->saveAsFile(request);
                    if (!path)
                        return Variant(false);
                    // a name typed without extension gets the filter's
                    if (!hasExtension(*path))
                        *path += filterExtension(request.filter);
                    return Variant(*path);
                },
                {"InitialFilename", "FileFilter", "FilterIndex", "Title", "ButtonText"});
    return table;
}

} // namespace office::excel
