// The refresh of the report and description open in the word processor, on projects made from the
// real templates and documents made from the built report templates.
#include "office/automation/failure.h"
#include "office/word/application.h"
#include "office/word/links.h"
#include "reports/open_refresh.h"
#include "reports/refresh.h"
#include "reports/report_world.h"

#include <gtest/gtest.h>

#include <functional>

namespace {

using namespace reporttest;

using Procedure = void (*)(shell::Context&);

struct Kind
{
    const char* what;
    Procedure refresh;
    const char* templateName;
    const char* completion;
    bool report;
};
const Kind kReport{"report", reports::shuxinhuodongwendang, "BG.dot", reports::kReportRefreshed, true};
const Kind kDescription{"description", reports::shuxinhuodongshuoming, "SM.dot",
                        reports::kDescriptionRefreshed, false};

// The word processor the user runs, with a document made from a report template.
struct OpenDocument
{
    wd::Application word;
    wd::Document doc;
    OpenDocument(World& w, const std::string& templateName)
        : word(w.connection.createWord()), doc(word.Documents().Add(w.cx.programFile(templateName)))
    {
    }
};

// Run as the wizard runs it: a failure that reaches the caller ends the refresh silently.
void run(const Kind& kind, shell::Context& cx)
{
    office::skip([&] { kind.refresh(cx); });
}

long countOf(const std::string& text, const std::string& what)
{
    long n = 0;
    for (auto at = text.find(what); at != std::string::npos; at = text.find(what, at + what.size()))
        ++n;
    return n;
}

Variant bgValues(World& w)
{
    return w.sheet("bg").Range("A1:DO93").Value();
}

TEST(OpenReportRefresh, ARefreshedReportGetsTheNewValuesAndAPlainPlaceholderKeepsItsOldOne)
{
    World w;
    w.poke("参数", 5, 8, Variant("甲公司"));
    w.ui.answerMsgBox(forms::vbOK);
    reports::RefreshNewReport(w.cx);
    auto word = w.instance(0);
    auto doc = word.ActiveDocument();
    const long fieldsShowingTheName = countOf(doc.Content().Text(), "甲公司");
    ASSERT_GT(fieldsShowingTheName, 0);
    // A placeholder typed as plain text: the next refresh replaces it once, for good.
    word.Selection().EndKey();
    word.Selection().TypeText("手写【被评估单位】");
    w.ui.answerMsgBox(forms::vbOK);
    reports::shuxinhuodongwendang(w.cx);
    ASSERT_NE(doc.Content().Text().find("手写甲公司"), std::string::npos);

    w.poke("参数", 5, 8, Variant("乙公司"));
    w.poke("汇总表", 8, 3, Variant(1234567.891));
    const Variant bg = bgValues(w);
    w.ui.answerMsgBox(forms::vbOK);
    reports::shuxinhuodongwendang(w.cx);

    const std::string text = doc.Content().Text();
    EXPECT_EQ(text.find("【"), std::string::npos);
    EXPECT_EQ(countOf(text, "乙公司"), fieldsShowingTheName);
    EXPECT_NE(text.find("手写甲公司"), std::string::npos);
    EXPECT_EQ(cellText(doc, 3, 3), "1,234,567.89");
    auto sheet = w.sheet("bg");
    long column = 24;
    for (long r = 3; r <= 26; ++r)
        for (long c = 3; c <= 6; ++c, ++column)
            EXPECT_EQ(cellText(doc, r, c), office::vb::Format(sheet.Cells(2L, column).Value(), "##,##0.00"))
                << r << "," << c;
    EXPECT_EQ(cellText(doc, 1, 3), "账面价值");
    EXPECT_EQ(headerText(doc, 2), "乙公司资产评估报告");
    EXPECT_EQ(headerText(doc, 1), "");

    EXPECT_EQ(doc.ActiveWindow().ActivePane().View().SeekView(), wd::SeekMainDocument);
    EXPECT_EQ(doc.ActiveWindow().Selection().Start(), doc.Bookmarks().Item("index_1").Range().Start());
    EXPECT_FALSE(doc.Saved());
    EXPECT_EQ(bgValues(w), bg) << "the workbook is only read";
    ASSERT_EQ(w.ui.messages().size(), 3u);
    EXPECT_EQ(w.ui.shown().back().text, reports::kReportRefreshed);
    EXPECT_EQ(w.ui.shown().back().title, "提示");
    EXPECT_EQ(w.ui.shown().back().style, forms::vbInformation);
    EXPECT_FALSE(w.cx.hasWordApp());
    EXPECT_FALSE(w.cx.hasExcelApp());
}

TEST(OpenDescriptionRefresh, ARefreshedDescriptionGetsTheNewValuesAndNoTable)
{
    World w;
    w.poke("参数", 5, 8, Variant("甲公司"));
    w.ui.answerMsgBox(forms::vbOK);
    reports::RefreshNewDescription(w.cx);
    auto doc = w.instance(0).ActiveDocument();
    const long fieldsShowingTheName = countOf(doc.Content().Text(), "甲公司");
    ASSERT_GT(fieldsShowingTheName, 0);

    w.poke("参数", 5, 8, Variant("乙公司"));
    w.ui.answerMsgBox(forms::vbOK);
    reports::shuxinhuodongshuoming(w.cx);

    const std::string text = doc.Content().Text();
    EXPECT_EQ(text.find("【"), std::string::npos);
    EXPECT_EQ(countOf(text, "乙公司"), fieldsShowingTheName);
    EXPECT_EQ(headerText(doc, 2), "乙公司资产评估报告");
    EXPECT_EQ(doc.Tables().Count(), 0);
    EXPECT_EQ(doc.ActiveWindow().ActivePane().View().SeekView(), wd::SeekMainDocument);
    EXPECT_EQ(doc.ActiveWindow().Selection().Start(), doc.Bookmarks().Item("index_1").Range().Start());
    EXPECT_FALSE(doc.Saved());
    EXPECT_EQ(w.ui.shown().back().text, reports::kDescriptionRefreshed);
    EXPECT_FALSE(w.cx.hasWordApp());
    EXPECT_FALSE(w.cx.hasExcelApp());
}

// Whatever document is active is refreshed; the description's refresh fills no table.
TEST(OpenDescriptionRefresh, OnAReportReplacesThePlaceholdersAndLeavesTable1Alone)
{
    World w;
    OpenDocument open(w, "BG.dot");
    w.ui.answerMsgBox(forms::vbOK);
    reports::shuxinhuodongshuoming(w.cx);
    EXPECT_EQ(open.doc.Content().Text().find("【"), std::string::npos);
    for (long r = 3; r <= 26; ++r)
        for (long c = 3; c <= 6; ++c)
            EXPECT_EQ(cellText(open.doc, r, c), "") << r << "," << c;
    EXPECT_EQ(w.ui.shown().back().text, reports::kDescriptionRefreshed);
}

// Activates another document and another workbook when the refresh updates the LINK field that
// the test put into the document: after the names are fixed, before the replacement.
class ActivateOthersOnLinkUpdate : public office::word::LinkSource
{
  public:
    std::function<void()> activate;
    std::optional<std::string> read(const std::string&, const std::string&) override
    {
        if (activate) std::exchange(activate, nullptr)();
        return "链接";
    }
};

TEST(OpenRefresh, ValuesComeFromAndGoToTheWorkbookAndDocumentActiveAtTheStart)
{
    for (const Kind& kind : {kReport, kDescription}) {
        SCOPED_TRACE(kind.what);
        World w;
        w.poke("参数", 5, 8, Variant("甲公司"));
        w.poke("汇总表", 8, 3, Variant(111.0));
        auto project = w.app.ActiveWorkbook();
        OpenDocument open(w, kind.templateName);
        auto links = std::make_shared<ActivateOthersOnLinkUpdate>();
        dynamic_cast<office::word::Application&>(*open.word.object()).services().links = links;
        open.word.Selection().EndKey();
        open.doc.Fields().Add(open.word.Selection().Range(), "LINK Excel.Sheet.8 other.xls Sheet1!R1C1");

        auto other = open.word.Documents().Add(w.cx.programFile("BG.dot"));
        const std::string otherText = other.Content().Text(), otherHeader = headerText(other, 2);
        open.doc.Activate();
        w.app.Workbooks().Add(std::string(projtest::kProgramFolder) + "/评估项目表.xlt");
        w.poke("参数", 5, 8, Variant("丙公司"));
        w.poke("汇总表", 8, 3, Variant(999.0));
        project.Activate();
        links->activate = [&] {
            other.Activate();
            w.app.Workbooks()(Variant(2L)).Activate();
        };

        w.ui.answerMsgBox(forms::vbOK);
        kind.refresh(w.cx);

        EXPECT_FALSE(links->activate) << "the link was updated during the refresh";
        EXPECT_EQ(w.app.ActiveWorkbook().Name(), w.app.Workbooks()(Variant(2L)).Name());
        const std::string text = open.doc.Content().Text();
        EXPECT_EQ(text.find("【"), std::string::npos);
        EXPECT_NE(text.find("甲公司"), std::string::npos);
        EXPECT_EQ(text.find("丙公司"), std::string::npos);
        EXPECT_EQ(headerText(open.doc, 2), "甲公司资产评估报告");
        if (kind.report) {
            EXPECT_EQ(cellText(open.doc, 3, 3), "111.00");
        }
        EXPECT_EQ(other.Content().Text(), otherText);
        EXPECT_EQ(cellText(other, 3, 3), "");
        EXPECT_EQ(headerText(other, 2), otherHeader);
        EXPECT_EQ(w.ui.shown().back().text, kind.completion);
    }
}

// What a refresh does with the workbook and the document it finds.
enum class Outcome { Refreshed, Refused, Silent };

TEST(OpenRefresh, GateAndMissingDocument)
{
    struct Case
    {
        const char* what;
        std::string templateName;
        std::function<void(World&)> change;
        Outcome report, description;
        bool document = true;
    };
    auto renameSheet = [](const char* from, const char* to) {
        return [=](World& w) {
            workbook::unprotectWorkbook(w.app.ActiveWorkbook());
            w.sheet(from).setName(to);
        };
    };
    const Case cases[] = {
        {"standard", "评估项目表.xlt", nullptr, Outcome::Refreshed, Outcome::Refreshed},
        {"income", "收益法.xlt", nullptr, Outcome::Refreshed, Outcome::Refreshed},
        {"market", "市场法.xlt", nullptr, Outcome::Refreshed, Outcome::Refreshed},
        {"declaration", "苇舟申报表.xlt", nullptr, Outcome::Refreshed, Outcome::Refreshed},
        {"declaration format", "评估项目表.xlt", [](World& w) { w.poke("cs", 1, 8, Variant("1")); },
         Outcome::Refreshed, Outcome::Refreshed},
        {"letters", "往来询证函.xlt", nullptr, Outcome::Refused, Outcome::Refused},
        {"summary project", "汇总项目表.xlt", nullptr, Outcome::Refused, Outcome::Refused},
        {"no marker", "评估项目表.xlt", [](World& w) { w.poke("cs", 1, 4, Variant("")); }, Outcome::Refused,
         Outcome::Refused},
        {"marker an error value", "评估项目表.xlt",
         [](World& w) { w.poke("cs", 1, 4, Variant(office::CellError::Ref)); }, Outcome::Refused,
         Outcome::Silent},
        {"no cs", "评估项目表.xlt", renameSheet("cs", "cs2"), Outcome::Refused, Outcome::Silent},
        {"no bg", "评估项目表.xlt", renameSheet("bg", "bg2"), Outcome::Refused, Outcome::Refused},
        {"no workbook", "", nullptr, Outcome::Refused, Outcome::Silent},
        {"no document", "评估项目表.xlt", nullptr, Outcome::Silent, Outcome::Silent, false},
    };
    for (const Kind& kind : {kReport, kDescription}) {
        for (const auto& c : cases) {
            SCOPED_TRACE(std::string(kind.what) + ": " + c.what);
            World w(c.templateName);
            if (c.change) c.change(w);
            auto word = wd::Application(w.connection.createWord());
            std::optional<wd::Document> doc;
            if (c.document) doc = word.Documents().Add(w.cx.programFile(kind.templateName));
            const std::string before = doc ? doc->Content().Text() : std::string();
            const Outcome expected = kind.report ? c.report : c.description;
            if (expected != Outcome::Silent) w.ui.answerMsgBox(forms::vbOK);

            run(kind, w.cx);

            switch (expected) {
            case Outcome::Refreshed:
                EXPECT_EQ(w.ui.messages(), std::vector<std::string>{kind.completion});
                EXPECT_EQ(doc->Content().Text().find("【"), std::string::npos);
                break;
            case Outcome::Refused:
                EXPECT_EQ(w.ui.messages(), std::vector<std::string>{reports::kRefusal});
                EXPECT_EQ(w.ui.shown().back().title, "提示");
                EXPECT_EQ(w.ui.shown().back().style, forms::vbInformation);
                EXPECT_EQ(doc->Content().Text(), before);
                break;
            case Outcome::Silent:
                EXPECT_TRUE(w.ui.messages().empty());
                if (doc) {
                    EXPECT_EQ(doc->Content().Text(), before);
                }
                break;
            }
            EXPECT_EQ(word.Documents().Count(), c.document ? 1 : 0);
        }
    }
}

TEST(OpenRefresh, WithoutAnOpenDocumentTheReferencesStaySet)
{
    for (const Kind& kind : {kReport, kDescription}) {
        SCOPED_TRACE(kind.what);
        World w;
        auto word = wd::Application(w.connection.createWord());
        run(kind, w.cx);
        EXPECT_TRUE(w.ui.shown().empty());
        EXPECT_TRUE(w.cx.hasWordApp());
        EXPECT_TRUE(w.cx.wordApp().is(word));
        EXPECT_TRUE(w.cx.hasExcelApp());
    }
}

TEST(OpenRefresh, WithoutARunningWordProcessorNothingStartsAndNothingIsSaid)
{
    for (const Kind& kind : {kReport, kDescription}) {
        SCOPED_TRACE(kind.what);
        World w;
        run(kind, w.cx);
        EXPECT_TRUE(w.ui.shown().empty());
        EXPECT_TRUE(w.word.instances().empty());
    }
}

} // namespace
