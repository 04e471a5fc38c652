#include "support.h"

#include "office/calc/cell_edits.h"
#include "office/calc/structure.h"
#include "office/formula/formula.h"

#include <array>
#include <cstdio>
#include <fstream>
#include <random>
#include <sstream>

#include <sys/wait.h>

namespace filestest {

using namespace office;
using namespace office::calc;

ScratchDir::ScratchDir()
{
    std::random_device random;
    path_ = std::filesystem::temp_directory_path() / ("wz-files-" + std::to_string(random()));
    std::filesystem::create_directories(path_);
}

ScratchDir::~ScratchDir()
{
    std::error_code ec;
    std::filesystem::permissions(path_, std::filesystem::perms::owner_all, std::filesystem::perm_options::add,
                                 ec);
    std::filesystem::remove_all(path_, ec);
}

CommandResult run(const std::string& command)
{
    CommandResult r;
    FILE* pipe = ::popen((command + " 2>&1").c_str(), "r");
    if (!pipe) return r;
    std::array<char, 4096> buffer{};
    std::size_t n = 0;
    while ((n = std::fread(buffer.data(), 1, buffer.size(), pipe)) > 0)
        r.output.append(buffer.data(), n);
    const int status = ::pclose(pipe);
    r.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return r;
}

std::string readFile(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

void writeFile(const std::string& path, const std::string& data)
{
    std::ofstream(path, std::ios::binary) << data;
}

void Book::set(const char* sheet, const char* cell, const Variant& v)
{
    writeValue(*wb, *wb->findSheet(sheet), parseA1(cell).value(), v);
}

Variant Book::value(const char* sheet, const char* cell)
{
    return engine->value(*wb, wb->findSheet(sheet)->id(), parseA1(cell).value().topLeft());
}

void buildRichWorkbook(Book& b)
{
    Workbook& wb = *b.wb;
    Sheet& main = wb.addSheet(-1, "评估明细表");
    Sheet& data = wb.addSheet(-1, "Data 2");
    Sheet& hidden = wb.addSheet(-1, "参数");
    b.engine->attach(wb, "/tmp/rich.xlsx");

    b.set("Data 2", "A1", 1.5);
    b.set("Data 2", "A2", -3.0);
    b.set("Data 2", "A3", std::string("银行存款"));
    b.set("Data 2", "A4", true);
    b.set("Data 2", "A5", Variant(CellError::NA));
    b.set("Data 2", "B1", std::string("=A1*2"));
    b.set("Data 2", "B2", std::string("=SUM(A1:A2)"));
    b.set("评估明细表", "A1", std::string("=SUM('Data 2'!A1:A2)+参数!B2"));
    b.set("评估明细表", "A2", std::string("=IF(A1>0,\"正\",\"负\")"));
    b.set("评估明细表", "A3", std::string("=ROUND(A1/3,2)"));
    b.set("评估明细表", "C5", std::string("0123 kept as text"));
    b.set("参数", "B2", 10.0);

    formatCells(wb, main, parseA1("A1:C3").value(), [](Style& s) {
        s.font.name = "黑体";
        s.font.size = 14;
        s.font.bold = true;
        s.font.italic = true;
        s.font.underline = Underline::Double;
        s.font.colorIndex = 3;
        s.fill.pattern = Pattern::Solid;
        s.fill.colorIndex = 6;
        s.numberFormat = "#,##0.00_);[Red](#,##0.00)";
        s.alignment.horizontal = HAlign::CenterAcrossSelection;
        s.alignment.vertical = VAlign::Center;
        s.alignment.wrapText = true;
        s.alignment.indent = 2;
    });
    formatCells(wb, main, parseA1("D1").value(), [](Style& s) {
        s.alignment.shrinkToFit = true;
        s.alignment.rotation = -45;
        s.font.superscript = true;
        s.font.strikethrough = true;
        s.fill.pattern = Pattern::Gray25;
        s.fill.colorIndex = 15;
        s.fill.patternColorIndex = 10;
        s.numberFormat = "yyyy-m-d";
    });
    formatCells(wb, main, parseA1("D2").value(), [](Style& s) {
        s.alignment.rotation = kRotationVertical;
        s.numberFormat = "@";
        s.formulaHidden = true;
    });
    setBorder(wb, main, parseA1("A5:B6").value(), 9, {LineStyle::Continuous, BorderWeight::Medium, 5});
    setBorder(wb, main, parseA1("A5").value(), 7, {LineStyle::Double, BorderWeight::Thick, kColorAutomatic});
    setBorder(wb, main, parseA1("B5").value(), 5, {LineStyle::Dash, BorderWeight::Thin, 12});
    setBorder(wb, main, parseA1("B5").value(), 6, {LineStyle::Dash, BorderWeight::Thin, 12});
    setBorder(wb, main, parseA1("B6").value(), 8, {LineStyle::Continuous, BorderWeight::Hairline, 1});
    setLocked(wb, main, parseA1("E1:E10").value(), false);

    merge(wb, main, parseA1("A8:D8").value());
    merge(wb, main, parseA1("F1:F3").value());
    setRowHeight(wb, main, 1, 1, 30.75);
    setRowHeight(wb, main, 4, 5, 9);
    setRowsHidden(wb, main, 7, 7, true);
    setColumnWidth(wb, main, 1, 1, 25.5);
    setColumnWidth(wb, main, 2, 4, 12);
    setColumnsHidden(wb, main, 7, 8, true);
    main.setDefaultRowHeight(13.5);

    main.addRowBreak(21);
    main.addRowBreak(41);
    auto& ps = main.pageSetup();
    ps.orientation = Orientation::Landscape;
    ps.leftMargin = 36;
    ps.rightMargin = 28.35;
    ps.topMargin = 56.7;
    ps.bottomMargin = 42.5;
    ps.headerMargin = 14.15;
    ps.footerMargin = 20;
    ps.centerHeader = "&\"宋体,加粗\"&16资产评估明细表";
    ps.rightHeader = "第&P页";
    ps.leftFooter = "评估人员：";
    ps.centerFooter = "共&N页 && 续";
    ps.zoom.reset();
    ps.fitToPagesWide = 1;
    ps.fitToPagesTall = 0;
    ps.firstPageNumber = 3;
    ps.centerHorizontally = true;
    ps.printGridlines = true;
    ps.blackAndWhite = true;
    ps.printArea = {parseA1("A1:H40").value(), parseA1("A50:H60").value()};
    ps.titleRows = std::pair{1, 3};
    ps.titleCols = std::pair{1, 2};
    data.pageSetup().zoom = 85;
    data.pageSetup().paperSize = 8;

    auto& view = main.view();
    view.selection = {parseA1("B3:C4").value(), parseA1("E7").value()};
    view.activeCell = {3, 2};
    view.topLeft = {2, 1};
    view.displayGridlines = false;
    view.displayZeros = false;
    view.zoom = 85;
    data.view().selection = {parseA1("A2").value()};
    data.view().activeCell = {2, 1};

    wb.defineName("基准日", std::nullopt, "='参数'!$B$2",
                  b.engine->parse(wb, hidden.id(), {1, 1}, "='参数'!$B$2", Notation::A1));
    wb.defineName("Local", data.id(), "='Data 2'!$A$1:$A$3",
                  b.engine->parse(wb, data.id(), {1, 1}, "='Data 2'!$A$1:$A$3", Notation::A1));
    b.set("Data 2", "C1", std::string("=SUM(Local)+基准日"));

    SheetProtectionOptions options;
    options.allowFormattingColumns = true;
    options.allowInsertingRows = true;
    options.allowDeletingRows = true;
    options.drawingObjects = false;
    main.protection().protect("abc", options);
    main.protection().setSelectable(Selectable::Unlocked);
    data.protection().protect("", {});

    wb.setVisibility(hidden.id(), Visibility::Hidden);
    wb.activate(data.id());
    wb.protection().protect("wb");
}

namespace {

std::string describe(const Variant& v)
{
    std::ostringstream s;
    s << static_cast<int>(v.kind()) << ":";
    if (v.isNumber())
        s << v.number();
    else if (v.isString())
        s << v.string();
    else if (v.isBoolean())
        s << v.boolean();
    else if (v.isError())
        s << static_cast<int>(v.error());
    return s.str();
}

std::string valueText(const Variant& v)
{
    // a number saved as Integer comes back as Double: the number matters, not its width
    return v.isNumber() && !v.isDate() ? describe(Variant(v.number())) : describe(v);
}

} // namespace

void expectSameWorkbook(const Workbook& a, const Workbook& b)
{
    ASSERT_EQ(a.sheetCount(), b.sheetCount());
    EXPECT_EQ(a.activeSheet().name(), b.activeSheet().name());
    EXPECT_EQ(a.protection().structureLocked(), b.protection().structureLocked());
    EXPECT_EQ(a.protection().lock().hash(), b.protection().lock().hash());
    for (int i = 0; i < a.sheetCount(); ++i) {
        const Sheet& x = a.sheetAt(i);
        const Sheet& y = b.sheetAt(i);
        SCOPED_TRACE("sheet " + x.name());
        EXPECT_EQ(x.name(), y.name());
        EXPECT_EQ(x.visibility(), y.visibility());
        EXPECT_EQ(x.cells().cellCount(), y.cells().cellCount());
        x.cells().forCells(Range::sheet(), [&](CellPos p, const Cell& c) {
            SCOPED_TRACE(formatA1(Range::cell(p)));
            const Cell* d = y.cell(p);
            ASSERT_NE(d, nullptr);
            EXPECT_EQ(valueText(c.value), valueText(d->value));
            EXPECT_EQ(formulaText(a, x, p, Notation::A1), formulaText(b, y, p, Notation::A1));
            EXPECT_EQ(a.styles().get(c.style), b.styles().get(d->style));
        });
        for (const auto& row : x.cells().rows())
            EXPECT_EQ(row.props, y.rowProps(row.index)) << "row " << row.index;
        for (const auto& row : y.cells().rows())
            EXPECT_EQ(x.rowProps(row.index), row.props) << "row " << row.index;
        for (int col = 1; col <= 20; ++col)
            EXPECT_EQ(x.colProps(col), y.colProps(col)) << "column " << col;
        EXPECT_EQ(x.defaultRowHeight(), y.defaultRowHeight());
        EXPECT_EQ(x.merges(), y.merges());
        EXPECT_EQ(x.rowBreaks(), y.rowBreaks());
        EXPECT_EQ(x.view(), y.view());
        EXPECT_EQ(x.pageSetup(), y.pageSetup());
        EXPECT_EQ(x.protection().isProtected(), y.protection().isProtected());
        EXPECT_EQ(x.protection().lock().hash(), y.protection().lock().hash());
        if (x.protection().isProtected()) {
            EXPECT_EQ(x.protection().options(), y.protection().options());
            EXPECT_EQ(x.protection().selectable(), y.protection().selectable());
        }
    }
    ASSERT_EQ(a.names().size(), b.names().size());
    for (std::size_t i = 0; i < a.names().size(); ++i) {
        const auto& n = a.names()[i];
        const auto& m = b.names()[i];
        EXPECT_EQ(n.name, m.name);
        EXPECT_EQ(n.scope ? a.sheet(*n.scope).name() : "", m.scope ? b.sheet(*m.scope).name() : "");
        // the text a name was defined with may differ in quoting: what it refers to may not
        EXPECT_EQ(n.formula ? n.formula->toA1({1, 1}) : n.refersTo,
                  m.formula ? m.formula->toA1({1, 1}) : m.refersTo);
        EXPECT_EQ(n.visible, m.visible);
    }
}

} // namespace filestest
