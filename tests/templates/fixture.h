#pragma once
// Built templates shared by the tests of one program (building the project template takes a
// moment), and readers for cells, formulas and formats.

#include "office/calc/address.h"
#include "office/calc/workbook.h"
#include "templates/check.h"
#include "templates/formula_text.h"
#include "templates/templates.h"

#include <map>
#include <memory>
#include <string>

namespace tpltest {

namespace calc = office::calc;

inline std::unique_ptr<calc::Workbook> build(std::string_view fileName)
{
    const auto* info = templates::findTemplate(fileName);
    if (!info) throw std::invalid_argument("no template " + std::string(fileName));
    return templates::buildTemplate(*info, templates::makeFormulaTextHooks());
}

// One workbook per template, built on first use and shared read-only.
inline const calc::Workbook& built(const std::string& fileName)
{
    static std::map<std::string, std::unique_ptr<calc::Workbook>> cache;
    auto& slot = cache[fileName];
    if (!slot) slot = build(fileName);
    return *slot;
}

inline calc::CellPos at(std::string_view a1)
{
    return calc::parseA1(a1).value().topLeft();
}

inline const calc::Sheet& sheet(const calc::Workbook& wb, std::string_view name)
{
    const auto* s = wb.findSheet(name);
    if (!s) throw std::invalid_argument("no sheet " + std::string(name));
    return *s;
}

inline office::Variant value(const calc::Workbook& wb, std::string_view name, std::string_view a1)
{
    return sheet(wb, name).value(at(a1));
}

inline std::string text(const calc::Workbook& wb, std::string_view name, std::string_view a1)
{
    const auto v = value(wb, name, a1);
    return v.isString() ? v.string() : v.debugString();
}

// The formula as written, "" when the cell has none.
inline std::string formula(const calc::Workbook& wb, std::string_view name, std::string_view a1)
{
    const auto f = templates::textFormulaReader()(sheet(wb, name), at(a1));
    return f ? f->text : "";
}

inline bool locked(const calc::Workbook& wb, std::string_view name, std::string_view a1)
{
    const auto& s = sheet(wb, name);
    return wb.styles().get(s.styleAt(at(a1))).locked;
}

inline const calc::Style& style(const calc::Workbook& wb, std::string_view name, std::string_view a1)
{
    const auto& s = sheet(wb, name);
    return wb.styles().get(s.styleAt(at(a1)));
}

} // namespace tpltest
