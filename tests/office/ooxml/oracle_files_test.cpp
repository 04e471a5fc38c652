// Workbooks saved by the other office application (the function oracle): every one must load with
// its cached values, and survive our save unchanged.
#include "office/ooxml/xlsx.h"
#include "support.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

using namespace office;
using namespace office::ooxml;

namespace {

std::filesystem::path oracleDir()
{
    return ooxml_test::sharedDir() / "oracle" / "excel-functions";
}

std::vector<std::filesystem::path> oracleFiles()
{
    std::vector<std::filesystem::path> files;
    std::error_code ec;
    for (const auto& e : std::filesystem::directory_iterator(oracleDir(), ec))
        if (e.path().extension() == ".xlsx") files.push_back(e.path());
    std::sort(files.begin(), files.end());
    return files;
}

const Cell* at(const Sheet& s, const char* ref)
{
    const auto r = *parseCellRef(ref);
    return s.findCell(r.row, r.col);
}

} // namespace

TEST(OracleFiles, EveryFileLoadsWithItsCachedValuesAndSurvivesASave)
{
    const auto files = oracleFiles();
    if (files.empty()) GTEST_SKIP() << "no oracle files at " << oracleDir();
    for (const auto& path : files) {
        SCOPED_TRACE(path.filename().string());
        Workbook wb;
        ASSERT_NO_THROW(wb = loadWorkbook(path.string()));
        std::size_t formulas = 0, cached = 0;
        for (const auto& sheet : wb.sheets)
            for (const auto& c : sheet.cells)
                if (!c.formula.empty()) {
                    ++formulas;
                    cached += !c.value.isEmpty();
                }
        EXPECT_GT(formulas, 0u);
        EXPECT_GT(cached, formulas * 9 / 10) << "cached values lost";
        const Workbook back = loadWorkbookFromBytes(workbookBytes(wb));
        EXPECT_TRUE(back == wb) << "changed by save + load";
    }
}

TEST(OracleFiles, SharedFormulasExpandAndErrorsKeepTheirKind)
{
    const auto path = oracleDir() / "SUMIF_AVERAGE_IF.xlsx";
    if (!std::filesystem::exists(path)) GTEST_SKIP() << "no " << path;
    const Workbook wb = loadWorkbook(path.string());
    const Sheet& s = wb.sheets.at(0);
    ASSERT_TRUE(at(s, "E3") && at(s, "E4") && at(s, "F9"));
    EXPECT_EQ(at(s, "E3")->formula, "AVERAGEIF($B$2:$B$10,D3)");
    EXPECT_EQ(at(s, "E4")->formula, "AVERAGEIF($B$2:$B$10,D4)"); // follower of the shared formula
    EXPECT_EQ(at(s, "F9")->formula, "SUMIF($B$2:$B$10,D9)");
    EXPECT_EQ(at(s, "E3")->value, Variant(CellError::Div0));
    EXPECT_EQ(at(s, "M2")->value, Variant(CellError::NA));
    EXPECT_EQ(at(s, "E2")->value, Variant(5.0));
    EXPECT_EQ(at(s, "D1")->value.kind(), Variant::Kind::String);
}
