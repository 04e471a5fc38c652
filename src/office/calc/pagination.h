#pragma once
// How a sheet falls into printed pages: the print area (or the used range) cut by the paper, the
// margins, the scale, the print titles and the manual row breaks, and the header and footer texts
// with their codes expanded. Display-free, so that the print recorder and tests use the same pages
// the printer and the preview draw.

#include "office/calc/sheet.h"

#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace office::calc {

// Sizes in points as printing and the windows measure them. A column of w characters is w digits
// of the default font (8 pixels at 96 dpi) plus 5 pixels of padding; a hidden one is 0.
double columnWidthPoints(double chars);
double columnPoints(const Sheet& sheet, int col); // 0 when hidden
double rowPoints(const Sheet& sheet, int row);    // 0 when hidden

// The paper of a PaperSize code, portrait, in points; A4 for a code we do not know.
struct PaperSize
{
    double width = 0, height = 0;
};
PaperSize paperSize(int code);

struct PrintedPage
{
    int number = 1;                               // as printed in &P
    Range area;                                   // the cells of the print area on this page
    std::optional<std::pair<int, int>> titleRows; // repeated above, when the page starts below them
    std::optional<std::pair<int, int>> titleCols; // repeated on the left
};

struct PageLayout
{
    double paperWidth = 0, paperHeight = 0; // points, turned as the orientation says
    double scale = 1;                       // the zoom, or what fit-to chose
    std::vector<PrintedPage> pages;         // down, then over
    int pageCount() const { return static_cast<int>(pages.size()); }
};

// The pages of a sheet as its page setup prints them; none when there is nothing to print.
// A page on which no visible cell holds a value or a formula is not printed, whatever formats,
// borders or fills its cells carry: the used range may reach far past the table (a stray value, a
// mark in a hidden column), and other suites print no such page either. As in those, a formula
// counts whatever it shows, so a table page with empty rows still prints. The pages left keep where
// the breaks put them and are numbered in turn, so that &P and &N count printed pages only.
PageLayout paginate(const Sheet& sheet, const PageSetup& setup);
inline PageLayout paginate(const Sheet& sheet)
{
    return paginate(sheet, sheet.pageSetup());
}

// One piece of a header or footer section with the font it is printed in.
struct HeaderFooterRun
{
    std::string text;
    std::string fontName; // empty: the section's default
    std::string fontStyle;
    double size = 0; // 0: the default size
    bool bold = false, italic = false, underline = false;
};

struct HeaderFooterContext
{
    int page = 1;
    int pages = 1;
    std::string sheetName;
    std::string fileName;
    std::string date; // as &D prints it
    std::string time; // as &T prints it
};

// Expands the codes of one section: &P (with &P+n, &P-n), &N, &D, &T, &A, &F, &Z (empty), &"font,style",
// a size (&9, &12), &B &I &U (toggles), && for "&". Unknown codes print nothing.
std::vector<HeaderFooterRun> expandHeaderFooter(std::string_view section, const HeaderFooterContext& context);
// The runs' texts joined.
std::string headerFooterText(std::string_view section, const HeaderFooterContext& context);

} // namespace office::calc
