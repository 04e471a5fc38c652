#include "templates/formula_text.h"

#include "office/automation/error.h"

namespace templates {

office::calc::FormulaPtr FormulaTextHooks::parse(const office::calc::Workbook&, office::calc::SheetId,
                                                 office::calc::CellPos, std::string_view text,
                                                 office::calc::Notation notation)
{
    if (text.size() < 2 || text.front() != '=')
        office::raise(office::err::ApplicationDefined, "not a formula: " + std::string(text));
    auto kept = std::make_shared<FormulaText>(FormulaText{std::string(text), notation});
    // The engine treats the pointer as opaque; the aliasing constructor keeps our object alive.
    const auto* opaque = reinterpret_cast<const office::formula::Formula*>(kept.get());
    return office::calc::FormulaPtr(std::move(kept), opaque);
}

const FormulaText& FormulaTextHooks::textOf(const office::formula::Formula& formula)
{
    return reinterpret_cast<const FormulaText&>(formula);
}

std::shared_ptr<FormulaTextHooks> makeFormulaTextHooks()
{
    return std::make_shared<FormulaTextHooks>();
}

} // namespace templates
