#pragma once
// Builders of the project template's sheets other than the detail tables and the two settings
// sheets: the summary sheets, 目录, 资产减值准备, 评估分析 and bg.

#include "office/calc/workbook.h"
#include "templates/catalogue.h"
#include "templates/summary_lines.h"

#include <span>

namespace templates {

struct SummaryOptions
{
    bool inTenThousands = false; // 汇总表: figures in 万元
    bool partyLines = false;     // rows 3 and 4 show the entity and the base date (list rows 4–6)
    bool sourceMarker = false;   // A1 = 1: the sheet a consolidation accepts as its source
};

// A summary sheet of lines 8 onwards: A 行次, B 项目, C 账面价值, D 评估价值, E 增减值, F 增值率%.
void buildSummarySheet(office::calc::Workbook& wb, office::calc::Sheet& sheet, const TableList& list,
                       const TableEntry& entry, std::span<const SummaryLine> lines,
                       const SummaryOptions& options);

void buildContentsSheet(office::calc::Workbook& wb, office::calc::Sheet& sheet, std::string_view title);
void buildProvisionSheet(office::calc::Workbook& wb, office::calc::Sheet& sheet, const TableEntry& entry);
void buildAgingSheet(office::calc::Workbook& wb, office::calc::Sheet& sheet);
void buildReportValues(office::calc::Workbook& wb, office::calc::Sheet& bg, const TableList& list);

class SheetWriter;

// 增减值 in E and 增值率% in F of a line whose book value is in C and appraised value in D; each
// shows "" while the line is empty.
void writeChangeFormulas(SheetWriter& w, int row);
// The common end of a printed sheet with title rows 2–7: their heights, the body rows' height,
// page setup with the table number, print area, no gridlines, protection with the four options.
void finishPrintedSheet(SheetWriter& w, std::string_view tableNo, const office::calc::Range& printArea,
                        double bodyHeight, bool landscape = false);

// The first and last rows of 资产减值准备's input blocks, and its total rows.
inline constexpr int kProvisionFirst = 8;
inline constexpr int kProvisionLast = 36;

} // namespace templates
