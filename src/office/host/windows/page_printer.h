#pragma once
// Printed pages of a sheet, drawn from the pagination of office/calc: the cells of each page with
// its print titles, scaled and centred as the page setup says, and the header and footer with their
// codes expanded. The same drawing feeds the printer, a PDF file and the preview.

#include "office/calc/pagination.h"
#include "office/calc/workbook.h"

#include <QDateTime>
#include <QPainter>
#include <QString>

#include <functional>

class QPagedPaintDevice;
class QPrinter;

namespace office::windows {

struct SheetPrint
{
    const calc::Workbook* workbook = nullptr;
    const calc::Sheet* sheet = nullptr;
    calc::PageSetup setup; // as it stood when the job was sent
    std::string fileName;  // what &F prints: the workbook's name
    QDateTime when = QDateTime::currentDateTime();
};

// The painter's units to a point when a page is drawn.
inline constexpr double kUnitsPerPoint = 10;

// Draws one page; the painter's unit is a tenth of a point from the paper's top-left corner.
void paintPage(QPainter& painter, const SheetPrint& job, const calc::PageLayout& layout, int index);

// Told before each page is drawn: its index and the number of pages; false stops the job there.
using PageProgress = std::function<bool(int page, int pages)>;

// Prints every page on a printer (set up here for the sheet's paper); false when nothing was
// printed (no pages, or the device refused) or the job was stopped.
bool printSheet(QPrinter& printer, const SheetPrint& job, const PageProgress& progress = {});
// Writes the pages to a PDF file; false when it could not or the job was stopped (no file then).
bool writePdf(const SheetPrint& job, const QString& path, const PageProgress& progress = {});

} // namespace office::windows
