// Content the engine does not model follows the rows and columns it sits on.
#include "office/calc/structure.h"
#include "office/files/carried.h"
#include "office/files/workbook_file.h"
#include "office/ooxml/xlsx.h"

#include <gtest/gtest.h>

namespace {

using namespace office;
using namespace office::calc;

const char* kComments =
    R"(<?xml version="1.0" encoding="UTF-8" standalone="yes"?>)"
    R"(<comments xmlns="http://schemas.openxmlformats.org/spreadsheetml/2006/main"><authors><author>a</author></authors>)"
    R"(<commentList><comment ref="B6" authorId="0"><text><t>看这里</t></text></comment></commentList></comments>)";
const char* kVml =
    R"(<xml xmlns:v="urn:schemas-microsoft-com:vml" xmlns:x="urn:schemas-microsoft-com:office:excel">)"
    R"(<v:shape><x:ClientData ObjectType="Note"><x:Row>5</x:Row><x:Column>1</x:Column></x:ClientData></v:shape></xml>)";

std::unique_ptr<Workbook> sheetWithCarriedContent()
{
    ooxml::Workbook file;
    file.sheets.resize(1);
    file.sheets[0].name = "S";
    file.sheets[0].carriedElements = {
        {"conditionalFormatting",
         R"(<conditionalFormatting sqref="A3:A10 C2"><cfRule type="cellIs" dxfId="0" priority="1" operator="equal"><formula>1</formula></cfRule></conditionalFormatting>)"},
        {"dataValidations",
         R"(<dataValidations count="2"><dataValidation type="list" sqref="A5"><formula1>"是,否"</formula1></dataValidation><dataValidation type="list" sqref="D1:D2"><formula1>"a"</formula1></dataValidation></dataValidations>)"},
    };
    file.sheets[0].carriedParts = {
        {"xl/comments1.xml",
         "application/vnd.openxmlformats-officedocument.spreadsheetml.comments+xml",
         kComments,
         {}},
        {"xl/drawings/vmlDrawing1.vml", "application/vnd.openxmlformats-officedocument.vmlDrawing", kVml, {}},
    };
    return files::fromFileModel(file, std::make_shared<FormulaHooks>());
}

struct Case
{
    const char* name;
    void (*edit)(Workbook&, Sheet&);
    const char* conditional; // sqref after the edit, "" when gone
    const char* validations; // the validations element after the edit, "" when gone
    const char* comment;     // the comment's ref, "" when gone
    const char* boxRow;      // the comment box's 0-based row
};

std::string between(const std::string& s, const std::string& from, const std::string& to)
{
    const auto a = s.find(from);
    if (a == std::string::npos) return "";
    const auto b = s.find(to, a + from.size());
    return s.substr(a + from.size(), b - a - from.size());
}

TEST(CarriedContent, FollowsStructuralEdits)
{
    const Case cases[] = {
        {"insert 2 rows at 4", [](Workbook& wb, Sheet& s) { insertRows(wb, s, 4, 2); }, "A3:A12 C2",
         R"(<dataValidations count="2"><dataValidation type="list" sqref="A7">)", "B8", "7"},
        {"delete row 5", [](Workbook& wb, Sheet& s) { deleteRows(wb, s, 5, 1); }, "A3:A9 C2",
         R"(<dataValidations count="1"><dataValidation type="list" sqref="D1:D2">)", "B5", "4"},
        {"delete rows 1-10", [](Workbook& wb, Sheet& s) { deleteRows(wb, s, 1, 10); }, "", "", "", "0"},
        {"insert a column at A", [](Workbook& wb, Sheet& s) { insertColumns(wb, s, 1, 1); }, "B3:B10 D2",
         R"(<dataValidations count="2"><dataValidation type="list" sqref="B5">)", "C6", "5"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto wb = sheetWithCarriedContent();
        c.edit(*wb, wb->sheetAt(0));
        const auto file = files::toFileModel(*wb);
        const auto& sheet = file.sheets[0];
        std::string conditional, validations;
        for (const auto& el : sheet.carriedElements) {
            if (el.name == "conditionalFormatting") conditional = between(el.xml, "sqref=\"", "\"");
            if (el.name == "dataValidations") validations = el.xml.substr(0, el.xml.find("><formula1>") + 1);
        }
        EXPECT_EQ(conditional, c.conditional);
        EXPECT_EQ(validations, c.validations);
        ASSERT_EQ(sheet.carriedParts.size(), 2u);
        EXPECT_EQ(between(sheet.carriedParts[0].data, "<comment ref=\"", "\""), c.comment);
        EXPECT_EQ(between(sheet.carriedParts[1].data, "<x:Row>", "<"), c.boxRow);
    }
}

} // namespace

namespace {

// Formatted parts of a cell's text stay with the cell while its text is unchanged.
TEST(CarriedContent, FormattedTextMovesWithItsCell)
{
    ooxml::Workbook file;
    file.sheets.resize(1);
    file.sheets[0].name = "S";
    for (int row : {2, 3}) {
        auto& c = file.sheets[0].cell(row, 1);
        c.value = Variant(std::string("红字黑字"));
        c.richText = R"(<r><rPr><color rgb="FFFF0000"/></rPr><t>红字</t></r><r><t>黑字</t></r>)";
    }
    auto wb = files::fromFileModel(file, std::make_shared<FormulaHooks>());
    insertRows(*wb, wb->sheetAt(0), 1, 2);
    wb->sheetAt(0).cells().put({5, 1}, Cell{Variant(std::string("改了")), nullptr, kDefaultStyle});
    const auto back = ooxml::loadWorkbookFromBytes(ooxml::workbookBytes(files::toFileModel(*wb)));
    const auto* kept = back.sheets[0].findCell(4, 1);
    const auto* changed = back.sheets[0].findCell(5, 1);
    ASSERT_TRUE(kept && changed);
    EXPECT_EQ(kept->richText, file.sheets[0].cell(2, 1).richText);
    EXPECT_EQ(changed->richText, "");
}

// A copied sheet takes its comments along; both copies must save and load back.
TEST(CarriedContent, CopiedSheetSavesWithItsOwnParts)
{
    auto wb = sheetWithCarriedContent();
    wb->sheetAt(0).setCarried(std::make_shared<files::CarriedSheet>([] {
        files::CarriedSheet c;
        c.relationships = {{"rId1",
                            "http://schemas.openxmlformats.org/officeDocument/2006/relationships/comments",
                            "xl/comments1.xml", false}};
        c.parts = {{"xl/comments1.xml",
                    "application/vnd.openxmlformats-officedocument.spreadsheetml.comments+xml",
                    kComments,
                    {}}};
        return c;
    }()));
    wb->copySheet(wb->sheetAt(0).id());
    const auto back = ooxml::loadWorkbookFromBytes(ooxml::workbookBytes(files::toFileModel(*wb)));
    ASSERT_EQ(back.sheets.size(), 2u);
    for (const auto& s : back.sheets) {
        ASSERT_EQ(s.carriedParts.size(), 1u) << s.name;
        EXPECT_NE(s.carriedParts[0].data.find("看这里"), std::string::npos);
    }
    EXPECT_NE(back.sheets[0].carriedParts[0].name, back.sheets[1].carriedParts[0].name);
    // a change to one copy's comments does not reach the other's
    insertRows(*wb, wb->sheetAt(1), 1, 1);
    const auto again = ooxml::loadWorkbookFromBytes(ooxml::workbookBytes(files::toFileModel(*wb)));
    EXPECT_NE(again.sheets[0].carriedParts[0].data.find("ref=\"B6\""), std::string::npos);
    EXPECT_NE(again.sheets[1].carriedParts[0].data.find("ref=\"B7\""), std::string::npos);
}

} // namespace
