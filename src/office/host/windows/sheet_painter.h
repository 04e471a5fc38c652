#pragma once
// Draws cells of a sheet as the user sees them, for the grid window and for printed pages alike:
// fills, gridlines, merged areas, text by its number format, font and alignment (shrink to fit,
// wrapping, overflow into empty neighbours) and borders. The caller lays out which rows and
// columns are drawn where; everything is measured in the painter's units.

#include "office/calc/workbook.h"
#include "office/files/style_map.h"

#include <QFont>
#include <QPainter>
#include <QString>

#include <vector>

namespace office::windows {

// One row or column drawn: its index, where it starts and how long it is (units).
struct Strip
{
    int index = 0;
    double start = 0;
    double size = 0;
};

struct SheetPaint
{
    const calc::Workbook* workbook = nullptr;
    const calc::Sheet* sheet = nullptr;
    std::vector<Strip> rows; // in order, hidden ones left out
    std::vector<Strip> cols;
    double unitsPerPoint = 1; // how many painter units a point is
    bool gridlines = true;
    bool displayZeros = true;
    bool blackAndWhite = false; // printing without colours: no fills, black text and lines
};

// Brings the formula results of an area up to date before they are read from the sheet: the engine
// calculates lazily, and a stored result may be stale until someone asks for it.
void bringUpToDate(const calc::Workbook& wb, const calc::Sheet& sheet, const calc::Range& area);

void paintCells(QPainter& painter, const SheetPaint& paint);

// The text a cell shows (its value through its number format); empty for a blank cell.
QString displayText(const calc::Workbook& wb, const calc::Sheet& sheet, calc::CellPos pos,
                    bool displayZeros = true);

// A cell font in painter units: the face (with CJK fallbacks), pixel size, bold, italic, underline.
QFont cellFont(const calc::Font& font, double unitsPerPoint);

// The installed faces that draw Chinese, in the order cells fall back on them.
const QStringList& cjkFamilies();

// The colour of a ColorIndex as drawn (through the workbook's own palette, when it has one, and the
// colour its file gave while that holds; the desktop's colours for the system colours); `automatic`
// for the automatic colour.
QColor paletteColor(int colorIndex, QColor automatic, const calc::GivenColor& given = {},
                    const files::Palette* palette = nullptr);

} // namespace office::windows
