/*
 * Exercises the spreadsheet object model through scripted fixtures: how an office hands out
 * running and fresh instances and cuts off a quit one, and how Match reports misses as cell error
 * values. It also covers how workbooks are named, saved and closed, how window and calculation
 * state is kept, and how file dialogs and nested command turns behave. Most tests use an Xl
 * fixture whose file table and dialog answers are filled in first, so each Open, Save or prompt is
 * served from them in order.
 */
#include "fixture.h"

using namespace xltest;

// attach returns an existing instance and fails with kCannotCreateObject when there is none;
// create gives a new one that starts hidden, empty and at version 11.0.
TEST(Office, AttachGivesTheRunningInstanceCreateASeparateOne)
{
    Office office;
    EXPECT_FALSE(office.isRunning());
    EXPECT_EQ(errorOf([&] { office.attach(); }), excel::kCannotCreateObject);
    xl::Application running(office.create());
    running.Workbooks().Add();
    EXPECT_TRUE(office.isRunning());
    EXPECT_TRUE(xl::Application(office.attach()).is(running));
    xl::Application fresh(office.create());
    EXPECT_FALSE(fresh.is(running));
    EXPECT_EQ(fresh.Workbooks().Count(), 0);
    EXPECT_EQ(fresh.Visible(), Variant(false));
    EXPECT_EQ(fresh.Version(), "11.0");
    EXPECT_EQ(fresh.object()->get("Caption"), Variant("苇舟办公"));
    // With no workbook, ActiveWorkbook is an empty reference, and member calls through it, or an
    // unqualified Sheets, fail with ObjectNotSet.
    EXPECT_EQ(fresh.object()->get("ActiveWorkbook"), Variant(ObjectRef())) << "Nothing";
    EXPECT_EQ(errorOf([&] { fresh.ActiveWorkbook().Name(); }), err::ObjectNotSet);
    EXPECT_EQ(errorOf([&] { fresh.Sheets("参数"); }), err::ObjectNotSet) << "no workbook: member calls fail";
    EXPECT_TRUE(xl::Application(office.attach()).is(running));

    // The services given to an Office set the version its instances report.
    excel::OfficeServices services;
    services.version = "14.0";
    Office configured(services);
    EXPECT_EQ(xl::Application(configured.create()).Version(), "14.0");
}

// A quit instance is gone for everything that still refers to it: the application, its
// collections, its workbooks, sheets and ranges all fail with the error of a vanished server.
TEST(Office, QuitInstanceFailsEveryLaterCallWithError462)
{
    Office office;
    xl::Application app(office.create());
    auto book = app.Workbooks().Add();
    auto workbooks = app.Workbooks();
    auto sheet = book.Worksheets(1);
    auto cell = sheet.Range("B2");
    cell.setValue(5.0);
    xl::Application other(office.create());
    // quit takes the underlying instance, so the wrapper's object is cast down; other, created
    // before, must go on.
    office.quit(std::static_pointer_cast<excel::Application>(app.object()));

    const std::vector<std::pair<const char*, std::function<void()>>> uses{
        {"Application.Visible", [&] { app.setVisible(true); }},
        {"Workbooks.Add", [&] { app.Workbooks().Add(); }},
        {"a Workbooks object taken before", [&] { workbooks.Count(); }},
        {"Workbook.Name", [&] { book.Name(); }},
        {"Worksheet.Name", [&] { sheet.Name(); }},
        {"Range.Value", [&] { cell.Value(); }},
    };
    for (const auto& [what, use] : uses)
        EXPECT_EQ(errorOf(use), err::ServerGone) << what;
    EXPECT_EQ(other.Workbooks().Count(), 0) << "another instance goes on";
    EXPECT_TRUE(xl::Application(office.attach()).is(other));
}

TEST(Application, MatchReturnsAnErrorValueInsteadOfFailing)
{
    Xl x;
    x.book();
    auto ws = x.sheet();
    ws.Range("B6").setValue("房屋建筑物");
    ws.Range("B7").setValue("Machine");
    ws.Range("B8").setValue(12.0);
    ws.Range("B9").setValue("machine");
    ws.Range("B10").setValue("a*b");
    // Positions count from B6, so B7 is 2 and B10 is 5.
    const auto within = ws.Range("B6:B89").asVariant();
    struct Case {
        const char* name;
        Variant lookup;
        Variant within;
        Variant expected;
    };
    // Match type 0 is exact but case-insensitive and gives the first hit, with * as a wildcard
    // unless escaped by ~. The text 12 is not the number 12, and a miss, an empty lookup or a
    // lookup area that is not a single column gives #N/A instead of failing.
    const std::vector<Case> cases = {
        {"CJK text", "房屋建筑物", within, 1.0},
        {"case-insensitive, first occurrence", "MACHINE", within, 2.0},
        {"a number", 12.0, within, 3.0},
        {"number text is not a number", "12", within, Variant(CellError::NA)},
        {"not found", "土地", within, Variant(CellError::NA)},
        {"wildcard", "mach*", within, 2.0},
        {"escaped wildcard", "a~*b", within, 5.0},
        {"empty lookup", Variant(), within, Variant(CellError::NA)},
        {"an error looked up", Variant(CellError::Ref), within, Variant(CellError::Ref)},
        {"a block of two columns", "Machine", ws.Range("A6:B9").asVariant(), Variant(CellError::NA)},
        {"not a range at all", "Machine", Variant("text"), Variant(CellError::NA)},
    };
    for (const auto& c : cases)
        EXPECT_EQ(x.xl.Match(c.lookup, c.within, 0), c.expected) << c.name;
    // Match type 1 takes the last value not above the lookup: 4 lies between 3 and 5, giving 2,
    // and 0.5 is below the first value, giving #N/A.
    Array arr(1, 3);
    arr(1, 1) = 1.0, arr(1, 2) = 3.0, arr(1, 3) = 5.0;
    EXPECT_EQ(x.xl.Match(4.0, Variant(arr), 1), Variant(2.0)) << "ascending data";
    EXPECT_EQ(x.xl.Match(0.5, Variant(arr), 1), Variant(CellError::NA));
    // Through WorksheetFunction a miss is raised as an error instead.
    EXPECT_EQ(errorOf([&] { x.xl.WorksheetFunction().Match("土地", within); }), err::ApplicationDefined);
    // RoundUp rounds away from zero: 2.01 to 3, -2.3 to -3. An inch is 72 points, so 0.5 inch is
    // 36.
    EXPECT_EQ(x.xl.WorksheetFunction().RoundUp(2.01, 0), 3.0);
    EXPECT_EQ(x.xl.WorksheetFunction().RoundUp(-2.3, 0), -3.0);
    EXPECT_EQ(x.xl.InchesToPoints(0.5), 36.0);
}

TEST(Workbooks, NamingOfNewAndTemplateWorkbooks)
{
    Xl x;
    x.files->files["/opt/wz/评估项目表.xlt"] = {"参数", "机器设备"};
    x.files->files["/data/分公司.xls"] = {"参数"};
    x.files->files["/other/分公司.xls"] = {"参数"};
    EXPECT_EQ(x.xl.Workbooks().Add().Name(), "Book1");
    EXPECT_EQ(x.xl.Workbooks().Add().Name(), "Book2");
    // A template opens as a new workbook named after it, with a running number that Add of the
    // same template shares, hence 评估项目表3.
    auto t1 = x.xl.Workbooks().Open("/opt/wz/评估项目表.xlt");
    auto t2 = x.xl.Workbooks().Open("/opt/wz/评估项目表.xlt");
    EXPECT_EQ(t1.Name(), "评估项目表1");
    EXPECT_EQ(t2.Name(), "评估项目表2");
    EXPECT_EQ(t2.Path(), "") << "a workbook made from a template has no path";
    EXPECT_TRUE(x.xl.ActiveWorkbook().is(t2));
    EXPECT_EQ(x.xl.Workbooks().Add("/opt/wz/评估项目表.xlt").Name(), "评估项目表3");

    auto branch = x.xl.Workbooks().Open("/data/分公司.xls");
    EXPECT_EQ(branch.Name(), "分公司.xls");
    EXPECT_EQ(branch.Path(), "/data");
    EXPECT_EQ(branch.FullName(), "/data/分公司.xls");
    // Two open workbooks may not share a file name, even from different folders; lookup by name
    // ignores case.
    EXPECT_EQ(errorOf([&] { x.xl.Workbooks().Open("/other/分公司.xls"); }), err::ApplicationDefined)
        << "two open workbooks of one name";
    EXPECT_EQ(errorOf([&] { x.xl.Workbooks().Open("/missing.xls"); }), err::ApplicationDefined);
    EXPECT_TRUE(x.xl.ActiveWorkbook().is(branch)) << "a failed open leaves the previous workbook active";
    EXPECT_EQ(x.xl.Workbooks("分公司.XLS").Name(), "分公司.xls");
    EXPECT_EQ(errorOf([&] { x.xl.Workbooks("none"); }), err::SubscriptOutOfRange);
    // Six books: Book1, Book2, three template copies and the branch, kept in opening order.
    EXPECT_EQ(x.xl.Workbooks().Count(), 6);
    EXPECT_EQ(x.xl.Workbooks(3).Name(), "评估项目表1") << "in opening order";
}

TEST(Workbooks, SaveAskForANameAndSaveAsRenames)
{
    Xl x;
    auto wb = x.book();
    // A nullopt answer cancels the save-as prompt that Save shows for a workbook with no path.
    x.dialogs->answers = {std::nullopt};
    EXPECT_EQ(errorOf([&] { wb.Save(); }), err::ApplicationDefined) << "cancelling the name prompt";
    EXPECT_EQ(x.dialogs->asked.back(), "saveas:Book1");
    x.dialogs->answers = {"/home/u/项目.xls"};
    wb.Save();
    EXPECT_EQ(wb.Name(), "项目.xls");
    EXPECT_EQ(wb.Path(), "/home/u");
    EXPECT_TRUE(wb.Saved());
    wb.Sheets(1).Range("A1").setValue(1.0);
    EXPECT_FALSE(wb.Saved());

    x.files->files["/home/u/old.xls"] = {"x"};
    // Replacing an existing file is asked first: No fails and leaves both the file and the
    // workbook's name alone, while Yes renames the workbook and overwrites the file.
    x.dialogs->replace = {excel::ReplaceAnswer::No};
    EXPECT_EQ(errorOf([&] { wb.SaveAs("/home/u/old.xls"); }), err::ApplicationDefined) << "replacing refused";
    EXPECT_EQ(x.files->files["/home/u/old.xls"], std::vector<std::string>{"x"});
    EXPECT_EQ(wb.Name(), "项目.xls");
    x.dialogs->replace = {excel::ReplaceAnswer::Yes};
    wb.SaveAs("/home/u/old.xls");
    EXPECT_EQ(wb.Name(), "old.xls");
    EXPECT_EQ(x.files->files["/home/u/old.xls"].size(), 3u);

    // old.xls now belongs to an open workbook, so no other workbook may be saved under that name,
    // even in another folder.
    auto other = x.book();
    EXPECT_EQ(errorOf([&] { other.SaveAs("/elsewhere/old.xls"); }), err::ApplicationDefined)
        << "the name of another open workbook";
}

TEST(Workbooks, ClosedWorkbookFailsCleanlyAndWindowsSwitch)
{
    Xl x;
    auto a = x.book();
    auto sheetOfA = a.Sheets(1);
    auto b = x.book();
    EXPECT_TRUE(x.xl.ActiveWorkbook().is(b));
    // Activating a window by its workbook's name switches the active workbook.
    x.xl.Windows("Book1").Activate();
    EXPECT_TRUE(x.xl.ActiveWorkbook().is(a));
    EXPECT_EQ(errorOf([&] { x.xl.Windows("Book9"); }), err::SubscriptOutOfRange);
    // Closing A drops the copy taken from it and makes B active. References into A then fail with
    // the application-defined error, not the server-gone one of a quit instance.
    sheetOfA.Range("A1").Copy();
    a.Close(false);
    EXPECT_EQ(x.xl.CutCopyMode(), Variant(false)) << "a copy from a closed workbook is dropped";
    EXPECT_TRUE(x.xl.ActiveWorkbook().is(b));
    EXPECT_EQ(errorOf([&] { sheetOfA.Range("A1").Value(); }), err::ApplicationDefined);
    EXPECT_EQ(errorOf([&] { a.Name(); }), err::ApplicationDefined);
}

TEST(Application, StateMembers)
{
    Xl x;
    x.book();
    x.xl.setStatusBar("共 3 页");
    EXPECT_EQ(x.xl.StatusBar(), Variant("共 3 页"));
    x.xl.setStatusBar(false);
    EXPECT_EQ(x.xl.StatusBar(), Variant(false));
    x.xl.setCalculation(xl::CalculationManual);
    EXPECT_EQ(x.xl.Calculation(), xl::CalculationManual);
    x.xl.setCalculation(xl::CalculationAutomatic);
    // An unknown calculation value is refused, and the previous setting stays.
    EXPECT_EQ(errorOf([&] { x.xl.setCalculation(7); }), err::ApplicationDefined);
    EXPECT_EQ(x.xl.Calculation(), xl::CalculationAutomatic);
    // Selecting makes the area's top-left cell active; activating a cell inside the selection only
    // moves the active cell.
    x.sheet().Range("C4:D5").Select();
    EXPECT_EQ(x.xl.Selection().Address(), "$C$4:$D$5");
    EXPECT_EQ(x.xl.ActiveCell().Address(), "$C$4");
    x.sheet().Range("D5").Activate();
    EXPECT_EQ(x.xl.Selection().Address(), "$C$4:$D$5") << "activating inside the selection keeps it";
    EXPECT_EQ(x.xl.ActiveCell().Address(), "$D$5");
    x.xl.ActiveWindow().setDisplayGridlines(false);
    EXPECT_FALSE(x.sheet().Range("A1").application().ActiveWindow().DisplayGridlines());
    x.sheet().Range("A20").Select();
    x.xl.ActiveWindow().SelectedSheets().HPageBreaks().Add(x.xl.ActiveCell());
    x.xl.ActiveWindow().SelectedSheets().HPageBreaks().Add(x.xl.ActiveCell());
    EXPECT_EQ(x.sheet().HPageBreaks().Count(), 1) << "an existing break is not added twice";
}

TEST(Application, FileDialogs)
{
    Xl x;
    x.files->files["/data/b.xls"] = {"参数"};
    // Answers are used up one per dialog; nullopt is a cancel and returns false.
    x.dialogs->answers = {std::nullopt, "/data/b.xls", std::nullopt, "/out/申报表", "/out/a.xls"};
    EXPECT_EQ(x.xl.GetOpenFilename("工作表 (*.xls), *.xls"), Variant(false));
    EXPECT_EQ(x.xl.GetOpenFilename("工作表 (*.xls), *.xls"), Variant("/data/b.xls"));
    EXPECT_EQ(x.xl.GetSaveAsFilename("x", "excel(*.xls), *.xls"), Variant(false));
    // A typed name without an extension gets .xls added; one with an extension is kept as typed.
    EXPECT_EQ(x.xl.GetSaveAsFilename("x", "excel(*.xls), *.xls"), Variant("/out/申报表.xls"));
    EXPECT_EQ(x.xl.GetSaveAsFilename("x", "excel(*.xls), *.xls"), Variant("/out/a.xls"));
    x.dialogs->answers = {std::nullopt, "/data/b.xls"};
    // A cancelled open dialog opens nothing; an answered one opens the file and makes it the
    // active workbook.
    EXPECT_EQ(x.xl.Dialogs(xl::DialogOpen).Show(), Variant(false));
    EXPECT_EQ(x.xl.Workbooks().Count(), 0);
    EXPECT_EQ(x.xl.Dialogs(xl::DialogOpen).Show(), Variant(true));
    EXPECT_EQ(x.xl.ActiveWorkbook().Name(), "b.xls");
    // A dialog starts in the active workbook's folder; without one the office picks the user's
    // documents folder, never its working directory.
    EXPECT_EQ(x.dialogs->folders.front(), "");
    x.xl.GetSaveAsFilename("x", "excel(*.xls), *.xls");
    x.xl.GetOpenFilename("工作表 (*.xls), *.xls");
    // Both dialogs after b.xls opened start in its folder.
    EXPECT_EQ(x.dialogs->folders.back(), "/data");
    EXPECT_EQ(x.dialogs->folders[x.dialogs->folders.size() - 2], "/data");
}

TEST(Application, CommandTurnsNestAndTheLastEndTurnsScreenUpdatingOnAgain)
{
    struct Recorder : excel::ApplicationObserver {
        std::vector<bool> heard;
        void commandStateChanged(bool running) override { heard.push_back(running); }
    } recorder;
    Office office;
    auto app = office.create();
    app->addObserver(&recorder);
    xl::Application x(app);

    app->endCommand(); // an end without a start changes nothing
    // Command turns are counted: only the end that brings the count back to zero ends the command
    // and turns ScreenUpdating on again.
    app->beginCommand();
    app->beginCommand(); // a second program on the same instance
    x.setScreenUpdating(false);
    app->endCommand();
    EXPECT_TRUE(app->commandRunning());
    EXPECT_EQ(x.object()->get("ScreenUpdating"), Variant(false)) << "still inside a command";
    app->endCommand();
    EXPECT_FALSE(app->commandRunning());
    EXPECT_EQ(x.object()->get("ScreenUpdating"), Variant(true));

    app->beginCommand();
    app->beginCommand();
    x.setScreenUpdating(false);
    // endAllCommands drops every open turn at once, as the last end would.
    app->endAllCommands(); // the program died in the middle of its command
    EXPECT_FALSE(app->commandRunning());
    EXPECT_EQ(x.object()->get("ScreenUpdating"), Variant(true));
    // Only changes are heard, true at the first begin and false at the last end; nested begins and
    // the unmatched end add nothing.
    EXPECT_EQ(recorder.heard, (std::vector<bool>{true, false, true, false}));

    app->removeObserver(&recorder);
    app->beginCommand();
    EXPECT_EQ(recorder.heard.size(), 4u);
}
