// What the forms and tables hold prints whole: a large amount as its digits (never ###) and a long
// code inside its own cell, on the paper the office prints.

#include "fixture.h"

#include "office/calc/pagination.h"
#include "office/host/windows/qt_dialogs.h"

#include <QTemporaryDir>

#include <cstdio>
#include <regex>

using namespace wintest;

namespace {

std::string run(const std::string& command)
{
    std::string out;
    if (FILE* pipe = ::popen((command + " 2>/dev/null").c_str(), "r")) {
        char buffer[4096];
        while (std::size_t n = std::fread(buffer, 1, sizeof buffer, pipe))
            out.append(buffer, n);
        ::pclose(pipe);
    }
    return out;
}

bool havePoppler()
{
    return std::system("command -v pdftotext >/dev/null 2>&1") == 0;
}

int occurrences(const std::string& text, const std::string& what)
{
    int n = 0;
    for (auto at = text.find(what); at != std::string::npos; at = text.find(what, at + 1))
        ++n;
    return n;
}

struct PrintingOffice
{
    QTemporaryDir pdfs;
    std::shared_ptr<windows::QtDialogHost> printing =
        std::make_shared<windows::QtDialogHost>(windows::PrintSettings{true, pdfs.path()});
    Office o;

    explicit PrintingOffice(const char* templ)
        : o(excel::OfficeServices{excel::formulaEngineServices(), excel::diskWorkbookFiles(), printing,
                                  "11.0"},
            std::string(WZ_PROGRAM_DIR) + "/" + templ)
    {
        printing->setOffice(&o.office);
    }
};

} // namespace

// Every amount cell of every calculation and survey form, given an amount of a million and one of
// hundreds of billions, prints it as digits.
TEST(PaperFit, EveryAmountOfTheFormsPrintsAsDigits)
{
    if (!havePoppler()) GTEST_SKIP() << "no pdftotext";
    forms::testing::qtApp();
    int forms = 0;
    for (const char* templ : {"勘察计算.xlt", "房地产成本法计算表.xlt"}) {
        PrintingOffice t(templ);
        const auto& wb = t.o.app->activeWorkbook()->model();
        for (int i = 0; i < wb.sheetCount(); ++i) {
            const calc::Sheet& sheet = wb.sheetAt(i);
            std::vector<std::string> amounts; // the cells, top-left of their merge
            const auto used = sheet.usedRange();
            if (!used) continue; // an output sheet
            sheet.cells().forCells(*used, [&](calc::CellPos p, const calc::Cell&) {
                const std::string& format = wb.styles().get(sheet.styleAt(p)).numberFormat;
                const auto merge = sheet.mergeAt(p);
                if (format.find("#,##0.00") != std::string::npos && (!merge || merge->topLeft() == p))
                    amounts.push_back(calc::formatA1(calc::Range::cell(p)));
            });
            if (amounts.empty()) continue;
            ++forms;
            auto ws = t.o.xl.Sheets(sheet.name());
            for (const auto& [value, shown] :
                 {std::pair{1000000.0, "1,000,000.00"}, std::pair{123456789012.34, "123,456,789,012.34"}}) {
                for (const auto& cell : amounts)
                    ws.Range(cell).setValue(value);
                ws.PrintOut();
                const std::string text = run("pdftotext '" + t.printing->lastPdf().toStdString() + "' -");
                EXPECT_EQ(occurrences(text, shown), static_cast<int>(amounts.size()))
                    << sheet.name() << ": " << shown << "\n"
                    << text;
                EXPECT_EQ(text.find('#'), std::string::npos) << sheet.name() << ":\n" << text;
            }
        }
    }
    EXPECT_EQ(forms, 7) << "the calculation forms (the survey forms hold no amounts)";
}

// The longest codes of an ordinary project, in the detail tables' code columns with a neighbour
// that holds something (nothing to flow into): each prints whole and its words lie within the
// cell's width on paper.
TEST(PaperFit, CodesPrintWithinTheirCells)
{
    if (!havePoppler()) GTEST_SKIP() << "no pdftotext";
    forms::testing::qtApp();
    struct Case
    {
        const char* sheet;
        const char* cell;
        const char* code;
        const char* neighbour;
    };
    const Case cases[] = {
        {"银行存款", "C8", "6222021234567890123", "D8"},
        {"房屋建筑物", "B8", "沪(2016)浦东新区不动产权第0123456号", "C8"},
        {"车辆", "B8", "沪A12345D", "C8"},
        {"车辆", "C8", "别克GL8 SGM6521 2.4L", "D8"},
        {"机器设备", "D8", "CK6150A/1500-Ⅱ型 数控", "E8"},
    };
    PrintingOffice t("评估项目表.xlt");
    for (const auto& k : cases) {
        SCOPED_TRACE(std::string(k.sheet) + "!" + k.cell);
        auto ws = t.o.xl.Sheets(k.sheet);
        ws.Range(k.cell).setValue(k.code);
        ws.Range(k.neighbour).setValue("名");
        ws.PrintOut();
        const std::string pdf = t.printing->lastPdf().toStdString();
        const std::string text = run("pdftotext -layout '" + pdf + "' -");
        EXPECT_NE(text.find(k.code), std::string::npos) << text;

        // the words of the code as drawn, from the first one's left to the last one's right
        const std::string boxes = run("pdftotext -bbox '" + pdf + "' -");
        std::vector<std::string> words;
        for (std::size_t from = 0, space;; from = space + 1) {
            space = std::string_view(k.code).find(' ', from);
            words.emplace_back(std::string(k.code).substr(from, space - from));
            if (space == std::string::npos) break;
        }
        const std::regex word("<word xMin=\"([0-9.]+)\" yMin=\"[0-9.]+\" xMax=\"([0-9.]+)\" "
                              "yMax=\"[0-9.]+\">([^<]*)</word>");
        double left = -1, right = -1;
        std::size_t next = 0;
        for (auto it = std::sregex_iterator(boxes.begin(), boxes.end(), word); it != std::sregex_iterator();
             ++it) {
            if ((*it)[3].str() != words[next]) {
                next = 0;
                if ((*it)[3].str() != words[0]) continue;
            }
            if (next == 0) left = std::stod((*it)[1].str());
            right = std::stod((*it)[2].str());
            if (++next == words.size()) break;
        }
        ASSERT_EQ(next, words.size()) << "the code's words in the text layer\n" << boxes;
        const calc::Sheet& sheet = *t.o.app->activeWorkbook()->model().findSheet(k.sheet);
        const calc::PageLayout layout = calc::paginate(sheet);
        const int col = calc::parseA1(k.cell)->topLeft().col;
        EXPECT_LE(right - left, calc::columnPoints(sheet, col) * layout.scale)
            << "drawn " << right - left << " points wide";
    }
}
