#pragma once
// A sheet's print settings and its window view. Both stay open to change on a protected sheet.

#include "office/calc/address.h"

#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace office::calc {

enum class Orientation : int { Portrait = 1, Landscape = 2 };

inline constexpr int kPaperA4 = 9;

struct PageSetup
{
    Orientation orientation = Orientation::Portrait;
    int paperSize = kPaperA4;
    // Margins in points (the file keeps inches).
    double leftMargin = 54, rightMargin = 54, topMargin = 72, bottomMargin = 72;
    double headerMargin = 36, footerMargin = 36;
    // Header and footer sections as raw texts with their codes (&P, &N, &P+n, &"font,style", &9 …).
    std::string leftHeader, centerHeader, rightHeader;
    std::string leftFooter, centerFooter, rightFooter;
    // The print area (one or more areas; empty: the used range) and the rows and columns repeated
    // on every page. They follow structural edits like any reference.
    std::vector<Range> printArea;
    std::optional<std::pair<int, int>> titleRows;
    std::optional<std::pair<int, int>> titleCols;
    // Scaling: a zoom percent, or (zoom unset) fit to so many pages; 0 pages = no limit that way.
    std::optional<int> zoom = 100;
    int fitToPagesWide = 1;
    int fitToPagesTall = 1;
    bool centerHorizontally = false;
    bool centerVertically = false;
    std::optional<int> firstPageNumber; // unset: automatic
    bool printGridlines = false;
    bool blackAndWhite = false;
    int printQuality = 600;
    bool scaleWithDocHeaderFooter = true;
    bool alignMarginsHeaderFooter = true;
    friend bool operator==(const PageSetup&, const PageSetup&) = default;
};

struct SheetView
{
    std::vector<Range> selection{Range::cell(1, 1)};
    CellPos activeCell{1, 1};
    CellPos topLeft{1, 1};
    bool displayGridlines = true;
    bool displayZeros = true;
    int zoom = 100;
    friend bool operator==(const SheetView&, const SheetView&) = default;
};

// "$A$8:$H$83" or "$A$1:$B$2,$D$4": the print area as the object model hands it out.
std::string printAreaText(const std::vector<Range>& areas);
// Reads the object model's print area text (areas separated by commas, optional "$"); "" clears.
// nullopt when any area is not an address.
std::optional<std::vector<Range>> parsePrintArea(std::string_view text);

} // namespace office::calc
