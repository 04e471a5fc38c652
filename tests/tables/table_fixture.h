#pragma once
// A detail table of a real project template, open in the test world, with readers for what the
// page arithmetic promises: system cells, totals, heights, hidden rows, print area, protection.

#include "support/project_world.h"

#include "office/automation/vb.h"
#include "templates/catalogue.h"

#include <string>

namespace tabletest {

using office::Variant;
namespace xl = office::xl;
using projtest::Guard;

inline std::string cell(const std::string& column, long row)
{
    return column + std::to_string(row);
}

struct Table
{
    projtest::World w;
    std::string name;
    long settingsRow = 0;

    explicit Table(std::string tab = "现金", const std::string& templ = "评估项目表.xlt")
        : name(std::move(tab))
    {
        w.open(templ);
        int row = 0;
        templates::projectTables().find(name, &row);
        settingsRow = row;
        w.select(name, "A8");
    }

    xl::Worksheet sheet() { return w.sheet(name); }
    Variant value(const std::string& c) { return w.value(name, c); }
    double number(const std::string& c) { return office::vb::CDbl(value(c)); }
    long a1() { return static_cast<long>(number("A1")); }
    long b1() { return static_cast<long>(number("B1")); }
    Variant setting(const std::string& column) { return w.value("cs", cell(column, settingsRow)); }
    long pages() { return office::vb::CLng(setting("I")); }
    bool subtotals() { return setting("K").isBoolean() && setting("K").boolean(); }
    std::string r1c1(const std::string& c) { return office::vb::CStr(sheet().Range(c).FormulaR1C1()); }
    std::string printArea() { return office::vb::CStr(sheet().PageSetup().PrintArea()); }
    double height(long row) { return office::vb::CDbl(sheet().Range(cell("A", row)).RowHeight()); }
    bool hidden(long row) { return office::vb::isTrue(sheet().Range(cell("A", row)).EntireRow().Hidden()); }
    Guard guard() { return projtest::guardOf(w.protection(name)); }
    std::string statusBar() { return office::vb::CStr(w.app.StatusBar()); }
    void put(const std::string& c, const Variant& v) { w.poke(name, c, v); }
    void at(const std::string& c) { w.select(name, c); }
};

} // namespace tabletest
