/*
 * Builds workbooks attached to a FormulaEngine and wraps writes, value reads and formula-text
 * reads in A1-string shorthand, so tests can type cells as a user would. Several books can share
 * one engine. Reads go through the engine or formulaText, so they reflect the last edit.
 */
#pragma once
// Workbooks wired to the real formula engine, with short ways to write a cell as typed and read
// back its current value and formula text.

#include "office/calc/cell_edits.h"
#include "office/calc/formula_engine.h"

#include <memory>
#include <string>

namespace enginetest {

using namespace office::calc;
using office::Variant;

inline CellPos at(std::string_view a1)
{
    // Throws from value() when the text is not a valid reference. A range such as "A1:B2" yields
    // its top-left cell.
    return parseA1(a1).value().topLeft();
}
inline Range area(std::string_view a1)
{
    return parseA1(a1).value();
}

struct Book
{
    std::shared_ptr<FormulaEngine> engine;
    Workbook wb;

    // Sheets are added before attach, so the engine sees all of them under fullName. Passing one
    // engine to several books lets their formulas refer to each other's workbooks.
    explicit Book(std::initializer_list<const char*> sheets = {"Sheet1"}, std::string fullName = "Book1",
                  std::shared_ptr<FormulaEngine> shared = nullptr)
        : engine(shared ? std::move(shared) : std::make_shared<FormulaEngine>()), wb(engine)
    {
        for (const char* n : sheets)
            wb.addSheet(-1, n);
        wb.activate(wb.sheetAt(0).id());
        engine->attach(wb, std::move(fullName));
    }

    Sheet& operator[](std::string_view name) { return *wb.findSheet(name); }
    Sheet& first() { return wb.sheetAt(0); }

    void set(Sheet& s, std::string_view cell, const Variant& v) { writeValue(wb, s, area(cell), v); }
    void set(std::string_view cell, const Variant& v) { set(first(), cell, v); }
    void setR1C1(Sheet& s, std::string_view cell, const std::string& text)
    {
        writeValue(wb, s, area(cell), Variant(text), Notation::R1C1);
    }
    Variant value(Sheet& s, std::string_view cell) { return engine->value(wb, s.id(), at(cell)); }
    Variant value(std::string_view cell) { return value(first(), cell); }
    std::string a1(Sheet& s, std::string_view cell) { return formulaText(wb, s, at(cell), Notation::A1); }
    std::string a1(std::string_view cell) { return a1(first(), cell); }
    std::string r1c1(Sheet& s, std::string_view cell) { return formulaText(wb, s, at(cell), Notation::R1C1); }
};

} // namespace enginetest
