#include "templates/save.h"

#include "office/calc/formula_engine.h"
#include "office/files/workbook_file.h"

namespace templates {

bool canSaveTemplates()
{
    return true;
}

void saveTemplate(const office::calc::Workbook& wb, const std::filesystem::path& file)
{
    office::files::SaveOptions options;
    options.asTemplate = true;
    office::files::saveWorkbookFile(wb, file.string(), options);
}

FormulaReader engineFormulaReader(const office::calc::Workbook& wb)
{
    return [&wb](const office::calc::Sheet& s, office::calc::CellPos p) -> std::optional<FormulaText> {
        const auto* c = s.cell(p);
        if (!c || !c->formula) return std::nullopt;
        return FormulaText{office::calc::formulaText(wb, s, p, office::calc::Notation::R1C1),
                           office::calc::Notation::R1C1};
    };
}

} // namespace templates
