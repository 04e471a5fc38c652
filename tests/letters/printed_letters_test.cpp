// Generated letters as they print: one letter a page, whole and one page wide, in the office and
// in LibreOffice.
#include "support/project_world.h"

#include "letters/letters.h"
#include "office/calc/pagination.h"
#include "office/excel/workbook.h"
#include "support/printed_pdf.h"
#include "workbook/protection.h"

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

    ThreeLetters()
    {
        w.open("往来询证函.xlt");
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
