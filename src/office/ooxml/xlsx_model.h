#pragma once
// The workbook as the file holds it: plain data, nothing of the spreadsheet engine. Loading a file
// fills it and saving turns it back into a file (xlsx.h). The engine maps to and from it in its own
// adapter.
//
// Units are the file's own except margins: points in the model (the file stores inches).
// Rows and columns count from 1.
//
// What the model carries without understanding it, so that a file edited elsewhere survives
// load + save:
//  - per sheet (Sheet::carriedElements): conditional formats, data validations, hyperlinks,
//    drawings and legacy drawings (comment boxes), table parts, ignored errors, auto filters,
//    extension lists … — every child of the worksheet element we do not model, as XML;
//  - per sheet (Sheet::carriedRelationships / carriedParts): the sheet's relationships and the
//    parts they reach, recursively: comments, VML drawings, drawings with their pictures and charts,
//    tables, external hyperlinks;
//  - per workbook (Workbook::carriedParts): the theme, document properties, custom XML and other
//    parts the workbook or the package links to that are not modelled here;
//  - in the styles: cell styles, differential formats (used by conditional formats), a custom
//    palette and table styles, as XML; formatted runs inside a cell's text (Cell::richText).
// What is dropped (each listed in Workbook::notKept but the first two): the calculation chain
// (rebuilt by whoever recalculates), printer settings binaries, pivot tables and caches, chart
// sheets, dialog sheets and macro sheets. Also dropped: workbook-level views besides the active
// and first tab, the sheet's outline settings, a second sheet view, font effects (outline,
// shadow) and reading order, cell metadata of dynamic arrays, and rich text in formula results
// and in the cached values of links.

#include "office/automation/variant.h"
#include "office/ooxml/cell_ref.h"
#include "office/ooxml/package.h"

#include <map>
#include <optional>
#include <string>
#include <vector>

namespace office::ooxml {

// ---- styles ----------------------------------------------------------------------------------

struct Color
{
    enum class Kind { None, Rgb, Indexed, Theme, Auto };
    Kind kind = Kind::None;
    std::string rgb; // "FFRRGGBB" for Kind::Rgb
    int index = 0;   // palette index for Kind::Indexed, theme colour for Kind::Theme
    double tint = 0;
    bool isSet() const { return kind != Kind::None; }
    friend bool operator==(const Color&, const Color&) = default;
};

struct Font
{
    std::string name = "Calibri";
    double size = 11;
    bool bold = false;
    bool italic = false;
    bool strike = false;
    std::string underline; // "" none, "single", "double", "singleAccounting", "doubleAccounting"
    std::string vertAlign; // "" baseline, "superscript", "subscript"
    Color color;
    int family = 0;     // 0 = not written
    int charset = -1;   // -1 = not written
    std::string scheme; // "minor", "major" or ""
    friend bool operator==(const Font&, const Font&) = default;
};

struct Fill
{
    std::string pattern = "none"; // "none", "solid", "gray125", …
    Color fg;
    Color bg;
    std::string gradientXml; // a gradient fill, carried as XML; pattern is ignored when set
    friend bool operator==(const Fill&, const Fill&) = default;
};

struct BorderLine
{
    std::string style; // "" none, "thin", "medium", "dashed", "double", …
    Color color;
    friend bool operator==(const BorderLine&, const BorderLine&) = default;
};

struct Border
{
    BorderLine left, right, top, bottom, diagonal;
    bool diagonalUp = false;
    bool diagonalDown = false;
    friend bool operator==(const Border&, const Border&) = default;
};

struct Alignment
{
    std::string horizontal; // "" general, "left", "center", "right", "fill", "justify", "centerContinuous",
                            // "distributed"
    std::string vertical;   // "" bottom, "top", "center", "justify", "distributed"
    bool wrapText = false;
    bool shrinkToFit = false;
    int indent = 0;
    int textRotation = 0; // 0-180 or 255 (stacked)
    bool isDefault() const { return *this == Alignment{}; }
    friend bool operator==(const Alignment&, const Alignment&) = default;
};

struct CellFormat
{
    int numFmtId = 0;
    int fontId = 0;
    int fillId = 0;
    int borderId = 0;
    int xfId = 0; // the cell style it derives from
    Alignment alignment;
    bool locked = true;
    bool hidden = false; // formula hidden when the sheet is protected
    bool quotePrefix = false; // a text entered behind an apostrophe
    friend bool operator==(const CellFormat&, const CellFormat&) = default;
};

struct Styles
{
    std::map<int, std::string> numFmts; // custom number formats by id (ids 164 and up by convention)
    std::vector<Font> fonts{Font{}};
    std::vector<Fill> fills{Fill{}, Fill{"gray125", {}, {}, {}}};
    std::vector<Border> borders{Border{}};
    std::vector<CellFormat> cellXfs{CellFormat{}};
    // Carried as XML: the cell styles and their formats, differential formats (used by conditional
    // formats), a custom palette, table styles.
    std::string cellStyleXfsXml =
        R"(<cellStyleXfs count="1"><xf numFmtId="0" fontId="0" fillId="0" borderId="0"/></cellStyleXfs>)";
    std::string cellStylesXml =
        R"(<cellStyles count="1"><cellStyle name="Normal" xfId="0" builtinId="0"/></cellStyles>)";
    std::string dxfsXml, colorsXml, tableStylesXml;
    friend bool operator==(const Styles&, const Styles&) = default;
};

// ---- sheets ----------------------------------------------------------------------------------

struct Cell
{
    int row = 1;
    int col = 1;
    // Empty, Double, String, Boolean or Error; for a formula cell the value cached in the file.
    // Reading gives dates as the numbers the file holds; a Variant date given to the writer is
    // turned into the workbook's serial.
    Variant value;
    std::string formula;    // A1 text without the leading "="; "" for a constant
    std::string arrayRange; // "A1:B3" when the formula is an array formula entered over that range
    int style = 0;          // index into Styles::cellXfs
    // A String value with parts formatted differently: its runs as XML ("<r><rPr>…</rPr><t>…</t></r>…").
    // Saved only while the runs still spell `value`, so changing the value is enough to drop them.
    std::string richText;
    friend bool operator==(const Cell&, const Cell&) = default;
};

struct RowInfo
{
    double height = 0; // points; 0 = default height
    bool customHeight = false;
    bool hidden = false;
    int style = -1;       // -1 = no row style
    int outlineLevel = 0; // grouping depth, 0-7
    bool collapsed = false;
    friend bool operator==(const RowInfo&, const RowInfo&) = default;
};

struct ColumnInfo
{
    int min = 1;
    int max = 1;
    double width = 0; // characters; 0 = default width
    bool customWidth = false;
    bool hidden = false;
    int style = 0;
    int outlineLevel = 0; // grouping depth, 0-7
    bool collapsed = false;
    friend bool operator==(const ColumnInfo&, const ColumnInfo&) = default;
};

struct SheetView
{
    bool showGridLines = true;
    bool showZeros = true;
    int zoomScale = 100;
    bool tabSelected = false;
    std::string topLeftCell;       // "" = A1
    std::string activeCell = "A1"; // the selection's active cell
    std::string selection = "A1";  // the selected ranges, space-separated ("A1:B2 D4")
    std::string paneXml;           // frozen or split panes, carried as XML
    friend bool operator==(const SheetView&, const SheetView&) = default;
};

// The flags are the file's: true means the action is locked while the sheet is protected, except
// the two select flags which lock when true as well (selectLockedCells = true forbids selecting
// locked cells). Defaults are those of a freshly protected sheet.
struct SheetProtection
{
    bool sheet = false;   // protection is on
    std::string password; // legacy hash as 4 hex digits, "" for none
    bool objects = false, scenarios = false;
    bool formatCells = true, formatColumns = true, formatRows = true;
    bool insertColumns = true, insertRows = true, insertHyperlinks = true;
    bool deleteColumns = true, deleteRows = true;
    bool selectLockedCells = false, selectUnlockedCells = false;
    bool sort = true, autoFilter = true, pivotTables = true;
    // The modern hash, carried when a file has one.
    std::string algorithmName, hashValue, saltValue;
    long long spinCount = 0;
    friend bool operator==(const SheetProtection&, const SheetProtection&) = default;
};

struct PageSetup
{
    std::string orientation; // "" default, "portrait", "landscape"
    int paperSize = 0;       // 0 = not written (the printer's default); 9 = A4
    int scale = 100;
    bool fitToPage = false; // use fitToWidth/fitToHeight instead of scale
    int fitToWidth = 1;
    int fitToHeight = 1;
    std::optional<int> firstPageNumber; // set = useFirstPageNumber
    std::string pageOrder;              // "" down then over, "overThenDown"
    bool blackAndWhite = false;
    bool draft = false;
    friend bool operator==(const PageSetup&, const PageSetup&) = default;
};

struct Margins
{                                                            // points
    double left = 50.4, right = 50.4, top = 54, bottom = 54; // 0.7 and 0.75 inches
    double header = 21.6, footer = 21.6;                     // 0.3 inches
    friend bool operator==(const Margins&, const Margins&) = default;
};

struct PrintOptions
{
    bool gridLines = false;
    bool headings = false;
    bool horizontalCentered = false;
    bool verticalCentered = false;
    friend bool operator==(const PrintOptions&, const PrintOptions&) = default;
};

struct HeaderFooter
{
    std::string oddHeader, oddFooter, evenHeader, evenFooter, firstHeader, firstFooter;
    bool differentOddEven = false;
    bool differentFirst = false;
    bool scaleWithDoc = true;
    bool alignWithMargins = true;
    bool isEmpty() const { return *this == HeaderFooter{}; }
    friend bool operator==(const HeaderFooter&, const HeaderFooter&) = default;
};

// A worksheet element we carry without modelling it (see the top of this file).
struct CarriedElement
{
    std::string name; // local name, e.g. "conditionalFormatting"; decides where it is written
    std::string xml;
    friend bool operator==(const CarriedElement&, const CarriedElement&) = default;
};

// A part carried along unchanged, with its own relationships.
struct CarriedPart
{
    std::string name; // part name in the package, e.g. "xl/drawings/drawing1.xml"
    std::string contentType;
    std::string data;
    std::vector<Relationship> relationships;
    friend bool operator==(const CarriedPart&, const CarriedPart&) = default;
};

struct Sheet
{
    enum class State { Visible, Hidden, VeryHidden };
    std::string name;
    State state = State::Visible;
    std::optional<Color> tabColor;

    // Sorted by row, then column; at most one per address. Use cell()/findCell() to keep it so.
    std::vector<Cell> cells;
    std::map<int, RowInfo> rows; // only rows with something to say
    std::vector<ColumnInfo> columns;
    double defaultRowHeight = 15;
    bool customDefaultRowHeight = false; // the default height was set by the user
    bool rowsHiddenByDefault = false;    // rows not listed are hidden
    std::optional<double> defaultColumnWidth;
    std::vector<CellRange> merges;

    SheetView view;
    SheetProtection protection;
    PageSetup pageSetup;
    Margins margins;
    PrintOptions printOptions;
    HeaderFooter headerFooter;
    std::vector<int> rowBreaks;    // a page ends after each of these rows
    std::vector<int> columnBreaks; // a page ends after each of these columns

    // The name macros know the sheet by (sheetPr codeName); kept for the macros a file carries.
    std::string codeName;

    std::vector<CarriedElement> carriedElements;
    std::vector<Relationship> carriedRelationships; // ids are those the carried elements use
    std::vector<CarriedPart> carriedParts;

    // The cell at the address, created empty when missing.
    Cell& cell(int row, int col);
    const Cell* findCell(int row, int col) const;

    friend bool operator==(const Sheet&, const Sheet&) = default;
};

// ---- workbook --------------------------------------------------------------------------------

struct DefinedName
{
    std::string name;         // "_xlnm.Print_Area" for the built-in names
    std::optional<int> sheet; // index into Workbook::sheets when local to a sheet
    std::string formula;      // "'评估表'!$A$1:$L$40" (no leading "=")
    bool hidden = false;
    friend bool operator==(const DefinedName&, const DefinedName&) = default;
};

struct WorkbookProtection
{
    bool structure = false;
    bool windows = false;
    std::string password; // legacy hash as 4 hex digits, "" for none
    friend bool operator==(const WorkbookProtection&, const WorkbookProtection&) = default;
};

// A link to another workbook. Formulas refer to it as "[1]Sheet!A1": index 1 is externalLinks[0].
struct ExternalLink
{
    std::string target; // the path as written in the file ("branch.xlsx", "/data/b.xlsx", "file:///…")
    struct CachedCell
    {
        int row = 1;
        int col = 1;
        Variant value;
        friend bool operator==(const CachedCell&, const CachedCell&) = default;
    };
    struct SheetCache
    {
        std::string name;
        std::vector<CachedCell> cells;
        bool refreshError = false; // the last refresh of this sheet failed: its cells are not to be trusted
        friend bool operator==(const SheetCache&, const SheetCache&) = default;
    };
    std::vector<SheetCache> sheets;
    friend bool operator==(const ExternalLink&, const ExternalLink&) = default;
};

struct Workbook
{
    std::vector<Sheet> sheets;
    int activeSheet = 0; // index into sheets
    int firstVisibleTab = 0;
    bool isTemplate = false; // saved as a template: the content type says so, not the extension
    bool date1904 = false;
    bool fullCalcOnLoad = false; // the file asks for every formula to be calculated when it opens
    // Macro-enabled (.xlsm, .xltm): the main part's content type says so, and the macros
    // (vbaProject) are carried as stored among carriedParts. Saved plain, they are left out.
    bool macroEnabled = false;
    std::string codeName; // the workbook's name for macros (workbookPr codeName)
    // What the file holds that the model does not keep, for the notice on opening it.
    struct NotKept
    {
        enum class Kind { ChartSheet, DialogSheet, MacroSheet, PivotTable };
        Kind kind;
        std::string sheet; // the chart, dialog or macro sheet; the worksheet of a pivot table
        friend bool operator==(const NotKept&, const NotKept&) = default;
    };
    std::vector<NotKept> notKept;
    std::vector<DefinedName> definedNames;
    WorkbookProtection protection;
    Styles styles;
    std::vector<ExternalLink> externalLinks;
    std::vector<CarriedPart> carriedParts; // theme, document properties, … with the relationship types below
    // For each carried part linked from the package or the workbook: who links it ("" = the
    // package, else the workbook part) and the relationship type.
    struct CarriedLink
    {
        bool fromWorkbook = true;
        std::string type;
        std::string partName;
        friend bool operator==(const CarriedLink&, const CarriedLink&) = default;
    };
    std::vector<CarriedLink> carriedLinks;

    friend bool operator==(const Workbook&, const Workbook&) = default;
};

} // namespace office::ooxml
