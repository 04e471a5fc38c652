#include "fixture.h"

using namespace xltest;
using Kind = excel::PrintRecorder::Kind;

TEST(Printing, EachJobCarriesTheSheetsPageSetupAsItStandsWhenSent)
{
    auto inner = std::make_shared<ScriptedDialogs>();
    auto printer = std::make_shared<excel::PrintRecorder>(inner);
    Office office{excel::OfficeServices{std::make_shared<TokenEngine>(), std::make_shared<MemoryFiles>(),
                                        printer, "11.0"}};
    xl::Application app(office.create());
    app.Workbooks().Add();
    auto ws = app.ActiveSheet();
    ws.PageSetup().setPrintArea("$A$8:$H$33");
    ws.PageSetup().setRightFooter("第&P+4页");

    ws.PrintPreview();
    ws.PrintOut(2, false);
    ws.PageSetup().setRightFooter("changed afterwards");
    ws.PrintOut();

    ASSERT_EQ(printer->jobs().size(), 3u);
    EXPECT_EQ(printer->jobs()[0].kind, Kind::Preview);
    const auto prints = printer->jobs(Kind::Print);
    ASSERT_EQ(prints.size(), 2u);
    EXPECT_EQ(prints[0].sheet, ws.Name());
    EXPECT_EQ(prints[0].workbook, app.ActiveWorkbook().Name());
    EXPECT_EQ(prints[0].copies, 2);
    EXPECT_FALSE(prints[0].collate);
    EXPECT_EQ(calc::printAreaText(prints[0].pageSetup.printArea), "$A$8:$H$33");
    EXPECT_EQ(prints[0].pageSetup.rightFooter, "第&P+4页");
    EXPECT_EQ(prints[1].copies, 1);
    EXPECT_TRUE(prints[1].collate);
    EXPECT_EQ(prints[1].pageSetup.rightFooter, "changed afterwards");
}

TEST(Printing, WithoutAPrinterPrintOutFailsAndTheRecorderPassesFileDialogsOn)
{
    Xl x;
    x.book();
    EXPECT_NE(errorOf([&] { x.sheet().PrintOut(); }), 0);

    auto printer = std::make_shared<excel::PrintRecorder>(x.dialogs);
    x.dialogs->answers.push_back("/tmp/a.xls");
    EXPECT_EQ(printer->openFile({"", "excel(*.xls), *.xls", ""}), std::optional<std::string>("/tmp/a.xls"));
    EXPECT_EQ(x.dialogs->asked.size(), 1u);
}
