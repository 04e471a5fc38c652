#include "fixture.h"

#include "office/automation/dates.h"

using namespace xltest;

TEST(Cells, WritingAsTyped)
{
    Xl x;
    x.book();
    auto ws = x.sheet();
    struct Case {
        const char* name;
        std::function<void(xl::Range)> write;
        Variant value;
    };
    const std::vector<Case> cases = {
        {"Value text", [](xl::Range r) { r.setValue("√"); }, "√"},
        {"Value empty text clears", [](xl::Range r) { r.setValue(""); }, Variant()},
        {"Formula number text", [](xl::Range r) { r.setFormula("1"); }, 1.0},
        {"Formula true", [](xl::Range r) { r.setFormula("true"); }, true},
        {"FormulaR1C1 false", [](xl::Range r) { r.setFormulaR1C1("false"); }, false},
        {"a code in a General cell is a number", [](xl::Range r) { r.setValue("001"); }, 1.0},
        {"apostrophe", [](xl::Range r) { r.setValue("'123"); }, "123"},
        {"a date", [](xl::Range r) { r.setValue("2008-3-5"); }, Variant::date(oleSerial(2008, 3, 5))},
        {"a VB date", [](xl::Range r) { r.setValue(Variant::date(oleSerial(2010, 1, 2))); },
         Variant::date(oleSerial(2010, 1, 2))},
        {"a copied value", [](xl::Range r) { r.setValue(r.Offset(0, 1).asVariant()); }, "beside"},
    };
    for (const auto& c : cases) {
        auto r = ws.Range("B2");
        r.setValue("old");
        ws.Range("C2").setValue("beside");
        c.write(r);
        EXPECT_EQ(r.Value(), c.value) << c.name;
    }
    EXPECT_EQ(errorOf([&] { ws.Range("B2").setFormula("=)("); }), err::ApplicationDefined);
    EXPECT_EQ(ws.Range("B2").Value(), Variant("beside")) << "a refused formula changes nothing";
}

// An entry in a General cell brings the format the application gives it, and Text shows the value
// as the user typed it.
TEST(Cells, EntriesBringTheirFormatAndShowAsTyped)
{
    Xl x;
    x.book();
    auto ws = x.sheet();
    struct Case {
        const char* typed;
        const char* format;
        const char* shown;
    };
    const std::vector<Case> cases = {
        {"2601.50", "General", "2601.5"},
        {"1,000.50", "#,##0.00", "1,000.50"},
        {"12%", "0%", "12%"},
        {"(500)", "General", "-500"},
        {"¥1,000", "\"¥\"#,##0;\"¥\"\\-#,##0", "¥1,000"},
        {"1 1/2", "# ?/?", "1 1/2"},
        {"2008-1-5", "yyyy-m-d", "2008-1-5"},
        {"2024年3月", "yyyy\"年\"m\"月\"", "2024年3月"},
        {"9:30 PM", "h:mm AM/PM", "9:30 PM"},
        {"'0009", "General", "0009"},
    };
    long row = 1;
    for (const auto& c : cases) {
        auto r = ws.Range("A" + std::to_string(row++));
        r.setValue(c.typed);
        EXPECT_EQ(r.NumberFormat(), Variant(c.format)) << c.typed;
        EXPECT_EQ(r.Text(), Variant(c.shown)) << c.typed;
    }
    // a Text cell keeps the entry and shows it
    ws.Range("B1").setNumberFormat("@");
    ws.Range("B1").setValue("0009");
    EXPECT_EQ(ws.Range("B1").Value(), Variant("0009"));
    EXPECT_EQ(ws.Range("B1").Text(), Variant("0009"));
    // cells showing different texts give Null, like ones all showing the same give that text
    EXPECT_EQ(ws.Range("A1:A2").Text(), Variant::null());
    ws.Range("C1:C2").setValue("12%");
    EXPECT_EQ(ws.Range("C1:C2").Text(), Variant("12%"));
}

TEST(Cells, BlocksAndFormulaTextOfConstants)
{
    Xl x;
    x.book();
    auto ws = x.sheet();
    Array a(2, 2);
    a(1, 1) = 1.0, a(1, 2) = "x", a(2, 1) = true, a(2, 2) = Variant(CellError::NA);
    ws.Range("A1:B2").setValue(Variant(a));
    EXPECT_EQ(ws.Range("A1:B2").Value(), Variant(a));
    EXPECT_EQ(ws.Range("A1").Formula(), Variant("1"));
    EXPECT_EQ(ws.Range("A2").Formula(), Variant("TRUE"));
    EXPECT_EQ(ws.Range("B2").Formula(), Variant("#N/A"));
    EXPECT_EQ(ws.Range("C9").Formula(), Variant(""));
    ws.Range("A1:B2").ClearContents();
    EXPECT_EQ(ws.Range("A1").Value(), Variant());
    EXPECT_EQ(errorOf([&] { ws.Cells().Value(); }), err::ApplicationDefined) << "the whole grid as one block";
}

TEST(Cells, FormatsReadBackAndMixedIsNull)
{
    Xl x;
    x.book();
    auto ws = x.sheet();
    ws.Range("A1:B1").Font().setColorIndex(3);
    EXPECT_EQ(ws.Range("A1:B1").Font().ColorIndex(), Variant(3L));
    EXPECT_EQ(ws.Range("A1:C1").Font().ColorIndex(), Variant::null());
    ws.Range("A1").Font().setFontStyle("加粗");
    EXPECT_EQ(ws.Range("A1").Font().FontStyle(), Variant("加粗"));
    EXPECT_EQ(ws.Range("A1").Font().Bold(), Variant(true));
    EXPECT_EQ(errorOf([&] { ws.Range("A1").Font().setColorIndex(57); }), err::ApplicationDefined);
    ws.Range("A2:C4").Borders(xl::InsideHorizontal).setLineStyle(xl::Continuous);
    EXPECT_EQ(ws.Range("B2").Borders(xl::EdgeBottom).LineStyle(), Variant(static_cast<long>(xl::Continuous)));
    EXPECT_EQ(ws.Range("B4").Borders(xl::EdgeBottom).LineStyle(), Variant(static_cast<long>(xl::None)));
    ws.Columns("B:C").setColumnWidth(12.5);
    EXPECT_EQ(ws.Range("B1:C9").ColumnWidth(), Variant(12.5));
    EXPECT_EQ(errorOf([&] { ws.Columns(2).setColumnWidth(256.0); }), err::ApplicationDefined);
    EXPECT_EQ(errorOf([&] { ws.Columns(2).setColumnWidth("wide"); }), err::TypeMismatch);
    ws.Rows("3:5").setRowHeight(23.25);
    EXPECT_EQ(ws.Rows("3:5").RowHeight(), Variant(23.25));
    EXPECT_EQ(ws.Rows("2:5").RowHeight(), Variant::null());
    ws.Rows(4).setHidden(true);
    EXPECT_EQ(ws.Rows(4).Hidden(), Variant(true));
    ws.Rows(4).setRowHeight(15.75);
    EXPECT_EQ(ws.Rows(4).Hidden(), Variant(false)) << "a height unhides the row";
    EXPECT_EQ(errorOf([&] { ws.Range("A1").setHidden(true); }), err::ApplicationDefined);
}

// Copy whole rows that lie below the insertion point and insert them while the copy is pending:
// the inserted rows are the source as it was, hidden flags and heights included, and references
// to rows below move.
TEST(Clipboard, InsertingCopiedRowsAndPaste)
{
    Xl x;
    auto wb = x.book();
    auto ws = wb.Sheets(1);
    ws.Range("A33").setValue("total");
    ws.Range("A34").setValue("spare");
    ws.Rows("34:35").setRowHeight(14.5);
    ws.Rows("34:35").setHidden(true);
    wb.Sheets(2).Range("A1").setFormula("=Sheet1!A33");
    ws.Rows("34:35").Copy();
    EXPECT_EQ(x.xl.CutCopyMode(), Variant(1L));
    ws.Rows(33).Insert(xl::ShiftDown);
    EXPECT_EQ(ws.Range("A33").Value(), Variant("spare"));
    EXPECT_EQ(ws.Rows("33:34").Hidden(), Variant(true)) << "the copies arrive hidden";
    EXPECT_EQ(ws.Rows(33).RowHeight(), Variant(14.5));
    EXPECT_EQ(ws.Range("A35").Value(), Variant("total"));
    EXPECT_EQ(wb.Sheets(2).Range("A1").HasFormula(), Variant(true));
    EXPECT_EQ(x.xl.CutCopyMode(), Variant(1L)) << "the copy stays pending";
    x.xl.setCutCopyMode(false);
    ws.Rows(35).Insert(xl::ShiftDown);
    EXPECT_EQ(ws.Range("A35").Value(), Variant()) << "without a copy a blank row is inserted";
    EXPECT_EQ(ws.Range("A36").Value(), Variant("total"));

    EXPECT_EQ(errorOf([&] { ws.Paste(ws.Range("C1")); }), err::ApplicationDefined) << "nothing copied";
    ws.Range("A36").Copy();
    ws.Range("C36").setNumberFormat("0.00");
    ws.Paste(ws.Range("C1"));
    EXPECT_EQ(ws.Range("C1").Value(), Variant("total"));
    ws.Range("C2").PasteSpecial(xl::PasteValues);
    EXPECT_EQ(ws.Range("C2").Value(), Variant("total"));
    ws.Protect("p");
    EXPECT_EQ(errorOf([&] { ws.Rows(2).Insert(); }), err::ApplicationDefined);
    EXPECT_EQ(ws.Range("A36").Value(), Variant("total"));
}

// A text entered behind an apostrophe keeps the mark (PrefixCharacter "'") until an entry without
// one replaces it.
TEST(Cells, AnApostropheLeavesItsMarkUntilTheNextEntry)
{
    Xl x;
    x.book();
    auto ws = x.sheet();
    struct Step
    {
        const char* typed;
        Variant value;
        const char* prefix;
    };
    const std::vector<Step> steps = {
        {"'001", "001", "'"}, {"'6222021234567890123", "6222021234567890123", "'"},
        {"5", 5.0, ""},       {"'张三", "张三", "'"},
        {"张三", "张三", ""},
    };
    for (const auto& s : steps) {
        ws.Range("B2").setValue(s.typed);
        EXPECT_EQ(ws.Range("B2").Value(), s.value) << s.typed;
        EXPECT_EQ(ws.Range("B2").PrefixCharacter(), s.prefix) << s.typed;
    }
}

// Paste special values stores the copied values as they are: a text never becomes a number, a date
// or a formula.
TEST(Clipboard, PastedValuesAreTheValuesAsTheyWere)
{
    Xl x;
    x.book();
    auto ws = x.sheet();
    const std::vector<Variant> values = {"2024", "1-2", "=1+1", "6222021234567890123", 5.0, true};
    for (std::size_t i = 0; i < values.size(); ++i) {
        const auto cell = ws.Range("A" + std::to_string(i + 1));
        cell.setValue(values[i].isString() ? Variant("'" + values[i].string()) : values[i]);
    }
    ws.Range("A1:A6").Copy();
    ws.Range("C1").PasteSpecial(xl::PasteValues);
    for (std::size_t i = 0; i < values.size(); ++i) {
        const auto cell = ws.Range("C" + std::to_string(i + 1));
        EXPECT_EQ(cell.Value(), values[i]) << i;
        EXPECT_EQ(cell.HasFormula(), Variant(false)) << i;
    }
}
