#pragma once
// A project made from 评估项目表.xlt, open in the in-process office, with assets on its detail
// tables, generation marks written as the selection dialogs write them, and readers for the new
// calculation workbook and for a fingerprint of the project.

#include "support/project_world.h"

#include "office/excel/workbook.h"
#include "office/excel/worksheet.h"
#include "sheets/member.h"
#include "workbook/protection.h"

#include <sstream>
#include <string>
#include <vector>

namespace sheetstest {

namespace xl = office::xl;
namespace calc = office::calc;
namespace vb = office::vb;
using office::Variant;

inline constexpr const char* kEntity = "苇舟测试有限公司";
inline constexpr double kBaseDate = 45291; // 2023-12-31

struct SheetsWorld
{
    projtest::World w;
    xl::Workbook project;

    SheetsWorld()
    {
        w.ui.onFailure([](const std::string& m) { ADD_FAILURE() << m; });
        project = w.open();
        w.poke("参数", "H5", kEntity);
        w.poke("参数", "H6", Variant::date(kBaseDate));
    }

    // One asset's cells by column letter, written into its row of the detail sheet.
    void asset(const std::string& sheet, long row, const std::vector<std::pair<std::string, Variant>>& cells)
    {
        for (const auto& [col, v] : cells)
            w.poke(sheet, col + std::to_string(row), v);
    }
    // "√" in column IV of the rows, as the dialog writes them (sheet unprotected, then protected).
    void mark(const std::string& sheet, const std::vector<long>& rows)
    {
        auto ws = w.sheet(sheet);
        workbook::unprotectSheet(ws);
        for (long r : rows)
            ws.Range("IV" + std::to_string(r)).setValue("√");
        workbook::protectSheet(ws);
    }
    void markRange(const std::string& sheet, long first, long last)
    {
        auto ws = w.sheet(sheet);
        workbook::unprotectSheet(ws);
        ws.Range("IV" + std::to_string(first) + ":IV" + std::to_string(last)).setValue("√");
        workbook::protectSheet(ws);
    }
    // The state a generator starts from: the project active, its detail sheet active.
    void ready(const sheets::Member& m)
    {
        project.Activate();
        w.select(std::string(m.detailSheet));
    }

    long workbookCount() { return w.app.Workbooks().Count(); }
    xl::Workbook active() { return w.app.ActiveWorkbook(); }
    calc::Sheet& model(const xl::Worksheet& ws)
    {
        return dynamic_cast<office::excel::Worksheet&>(*ws.object()).ref().sheet();
    }
    calc::Workbook& model(const xl::Workbook& wb)
    {
        return dynamic_cast<office::excel::Workbook&>(*wb.object()).model();
    }

    // Everything of the project a generator could touch: cells, formats, protection, page setup,
    // breaks, visibility, views.
    std::string fingerprint()
    {
        w.app.Calculate(); // cached results current, so that only a change shows
        const auto& wb = model(project);
        std::ostringstream out;
        for (int i = 0; i < wb.sheetCount(); ++i) {
            const auto& s = wb.sheetAt(i);
            const auto& ps = s.pageSetup();
            out << s.name() << ' ' << static_cast<int>(s.visibility()) << ' ' << s.protection().isProtected()
                << ' ' << ps.leftMargin << ' ' << ps.topMargin << ' ' << ps.zoom.value_or(0) << ' '
                << ps.blackAndWhite << ' ' << ps.centerVertically << ' ' << s.view().displayGridlines << ' '
                << s.rowBreaks().size() << ' ' << s.rowHeight(100) << ' ' << s.columnHidden(256) << '\n';
            s.cells().forCells(calc::Range{1, 1, 65536, 256}, [&](calc::CellPos p, const calc::Cell& c) {
                out << p.row << ',' << p.col << '=' << c.value.debugString() << (c.hasFormula() ? "f" : "")
                    << '/' << c.style << ';';
            });
            out << '\n';
        }
        return out.str();
    }
};

// Where two fingerprints part, with a little of each, for a failure message.
inline std::string firstDifference(const std::string& a, const std::string& b)
{
    std::size_t i = 0;
    while (i < a.size() && i < b.size() && a[i] == b[i])
        ++i;
    const std::size_t from = a.rfind('\n', i) == std::string::npos ? 0 : a.rfind('\n', i) + 1;
    return "before: " + a.substr(from, i - from + 80) + "\nafter:  " + b.substr(from, i - from + 80);
}

} // namespace sheetstest
