// Bounds on what opening a workbook builds in the engine, beyond what its file holds.
#include "office/automation/error.h"
#include "office/calc/formula_hooks.h"
#include "office/files/workbook_file.h"
#include "office/ooxml/package.h"
#include "office/ooxml/xlsx.h"
#include "support.h"

#include <gtest/gtest.h>

namespace {

using namespace office;

// One sheet whose shared formula, a sum of `terms` cells of the row above, covers `cells` cells of
// column B: its text is stored once.
std::string spreadFormula(int terms, int cells)
{
    std::string formula;
    for (int i = 0; i < terms; ++i)
        formula += (i ? "+" : "") + std::string(1, static_cast<char>('A' + i % 26)) + "1";
    std::string sheet = "<worksheet xmlns=\"http://schemas.openxmlformats.org/spreadsheetml/2006/main\"><sheetData>";
    for (int r = 2; r < 2 + cells; ++r)
        sheet += "<row r=\"" + std::to_string(r) + "\"><c r=\"B" + std::to_string(r) + "\"><f t=\"shared\" si=\"0\"" +
                 (r == 2 ? " ref=\"B2:B" + std::to_string(1 + cells) + "\">" + formula + "</f>" : "/>") +
                 "</c></row>";
    sheet += "</sheetData></worksheet>";
    const std::string rel = "http://schemas.openxmlformats.org/officeDocument/2006/relationships/";
    ooxml::PackageWriter w;
    w.add("xl/workbook.xml", std::string(ooxml::kWorkbookContentType),
          "<workbook xmlns=\"http://schemas.openxmlformats.org/spreadsheetml/2006/main\" xmlns:r=\"" +
              rel.substr(0, rel.size() - 1) + "\"><sheets><sheet name=\"S\" sheetId=\"1\" r:id=\"rId1\"/></sheets></workbook>");
    w.add("xl/worksheets/sheet1.xml", "application/vnd.openxmlformats-officedocument.spreadsheetml.worksheet+xml",
          sheet);
    w.addRelationships("xl/workbook.xml", {{"rId1", rel + "worksheet", "worksheets/sheet1.xml", false}});
    w.addRelationships("", {{"rId1", rel + "officeDocument", "xl/workbook.xml", false}});
    return w.bytes();
}

TEST(LoadBounds, ASharedFormulaCountsItsPartsAtEveryCellItCovers)
{
    filestest::ScratchDir dir;
    ooxml::LoadLimits limits;
    limits.maxFormulaParts = 1000; // the formula parses into 201 cells and 200 additions: 401 parts
    auto open = [&](int cells) {
        const std::string path = dir.file(std::to_string(cells) + ".xlsx");
        filestest::writeFile(path, spreadFormula(201, cells));
        return files::loadWorkbookFile(path, std::make_shared<calc::FormulaHooks>(), limits);
    };
    EXPECT_TRUE(open(2).book);
    try {
        open(3);
        ADD_FAILURE() << "three cells of 401 parts opened";
    } catch (const Error& e) {
        EXPECT_NE(e.description().find("formulas hold more than 1000 parts"), std::string::npos)
            << e.description();
    }
}

} // namespace
