// Generated letters as they print: one letter a page, whole and one page wide, in the office and
// in LibreOffice.
#include "support/project_world.h"

#include "letters/letters.h"
#include "office/automation/vb.h"
#include "office/calc/pagination.h"
#include "office/excel/workbook.h"
#include "support/printed_pdf.h"
#include "workbook/protection.h"

#include <functional>
#include <string>
#include <vector>

namespace {

using projtest::World;
namespace calc = office::calc;

const std::vector<std::string> kParties = {"甲公司", "乙公司", "丙公司"};

// A letters workbook with three letters generated on its output sheet.
struct ThreeLetters
{
    World w;

    // `before` fills in what the letters are to carry beyond the counterparties' names.
    explicit ThreeLetters(const std::function<void(World&)>& before = {})
    {
        w.open("往来询证函.xlt");
        if (before) before(w);
        for (std::size_t i = 0; i < kParties.size(); ++i) {
            const auto row = std::to_string(4 + i);
            w.poke("函证信息", "C" + row, kParties[i]);
            w.poke("函证信息", "B" + row, "√");
        }
        w.ui.answerMsgBox(forms::vbOK);
        letters::GenerateConfirmationLetters(w.cx);
    }

    calc::Workbook& book()
    {
        auto wb = w.app.ActiveWorkbook();
        return dynamic_cast<office::excel::Workbook&>(*wb.object()).model();
    }
};

TEST(PrintedLetters, EachLetterPrintsWholeOnAPageOfItsOwn)
{
    ThreeLetters t;
    const auto layout = calc::paginate(*t.book().findSheet("往来询证函"));
    ASSERT_EQ(layout.pageCount(), 3);
    for (int k = 0; k < 3; ++k) {
        // from the letter's first row to at least its confirmation box, all five columns
        const auto& area = layout.pages[k].area;
        EXPECT_EQ(area.row1, 1 + 18 * k) << "letter " << k + 1;
        EXPECT_GE(area.row2, 17 + 18 * k) << "letter " << k + 1;
        EXPECT_EQ(area.col1, 1) << "letter " << k + 1;
        EXPECT_EQ(area.col2, 5) << "letter " << k + 1;
    }
}

// The letter names the issuing company and the appraisal firm of 参数, carries the issuer's seal and
// date line, and shows amounts with grouping, two decimals and 元, on the sheet and printed.
TEST(PrintedLetters, TheLetterNamesBothPartiesAndShowsAmountsAsMoney)
{
    ThreeLetters t([](World& w) {
        w.poke("参数", "H5", office::Variant("宏达机械有限公司"));
        w.poke("参数", "H7", office::Variant("信达资产评估有限公司"));
        w.poke("函证信息", "E4", office::Variant(1256800.0));
        w.poke("函证信息", "F4", office::Variant(863450.5));
    });
    auto out = t.w.app.ActiveWorkbook().Worksheets("往来询证函");
    const std::string body = office::vb::CStr(out.Range("A5").Value());
    EXPECT_NE(body.find("本公司聘请的资产评估机构信达资产评估有限公司正在"), std::string::npos) << body;
    EXPECT_NE(body.find("回函请直接寄至本公司聘请的资产评估机构信达资产评估有限公司。"), std::string::npos)
        << body;
    EXPECT_EQ(office::vb::CStr(out.Range("B11").Text()), "1,256,800.00 元");
    EXPECT_EQ(office::vb::CStr(out.Range("C11").Text()), "863,450.50 元");
    EXPECT_EQ(office::vb::CStr(out.Range("B29").Text()), "无") << "the second letter has no amount";
    EXPECT_EQ(office::vb::CStr(out.Range("D15").Value()), "宏达机械有限公司\n（盖章）\n年    月    日");
    EXPECT_EQ(office::vb::CStr(out.Range("D33").Value()), "宏达机械有限公司\n（盖章）\n年    月    日");

    if (!testsupport::havePdfPrinting()) GTEST_SKIP() << "no LibreOffice or poppler tools";
    const auto printed = testsupport::printWithLibreOffice(t.book(), "letter-amounts");
    ASSERT_TRUE(printed.error.empty()) << printed.error;
    bool found = false;
    for (const auto& page : printed.pages)
        found |= page.find("1,256,800.00 元") != std::string::npos &&
                 page.find("863,450.50 元") != std::string::npos;
    EXPECT_TRUE(found) << "the amounts as printed";
}

TEST(PrintedLetters, LibreOfficePrintsThreeLettersAsThreeWholePages)
{
    if (!testsupport::havePdfPrinting()) GTEST_SKIP() << "no LibreOffice or poppler tools";
    ThreeLetters t;
    // LibreOffice prints hidden sheets too: keep only the output.
    workbook::unprotectWorkbook(t.w.app.ActiveWorkbook());
    auto& book = t.book();
    while (book.sheetCount() > 1) {
        const auto& first = book.sheetAt(0);
        book.deleteSheet((first.name() == "往来询证函" ? book.sheetAt(1) : first).id());
    }
    const auto printed = testsupport::printWithLibreOffice(book, "letters");
    ASSERT_TRUE(printed.error.empty()) << printed.error;
    ASSERT_EQ(printed.pages.size(), 3u);
    for (std::size_t k = 0; k < 3; ++k) {
        const auto& page = printed.pages[k];
        EXPECT_NE(page.find("致" + kParties[k] + "："), std::string::npos) << "letter " << k + 1 << "\n"
                                                                           << page;
        EXPECT_NE(page.find("2．信息不符"), std::string::npos) << "letter " << k + 1 << "\n" << page;
    }
}

} // namespace
