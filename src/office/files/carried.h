#pragma once
// What a loaded file held beyond the engine's model, kept on the engine's sheet and workbook.

#include "office/calc/sheet.h"
#include "office/calc/workbook.h"
#include "office/files/style_map.h"
#include "office/ooxml/xlsx_model.h"

#include <map>
#include <optional>
#include <vector>

namespace office::files {

struct CarriedSheet final : calc::CarriedContent
{
    std::optional<ooxml::Color> tabColor;
    std::string paneXml;
    std::string codeName; // the macros' name for the sheet
    std::vector<ooxml::CarriedElement> elements;
    std::vector<ooxml::Relationship> relationships;
    std::vector<ooxml::CarriedPart> parts;
    // Formatted runs of cell texts by (row, column); the file writer keeps them only while they
    // still spell the cell's text.
    std::map<std::pair<int, int>, std::string> richText;
    // Formulas of the file that the engine cannot read (syntax it lacks, such as structured
    // references), by (row, column). The cell keeps the result the file saved (#NAME? where it
    // saved none) as a constant; while it holds that value, saving writes the formula back as
    // read and asks the next program to calculate the workbook afresh.
    struct UnreadFormula
    {
        std::string text;
        Variant value;
    };
    std::map<std::pair<int, int>, UnreadFormula> unreadFormulas;

    // Areas of comments, validations, conditional formats and hyperlinks, and the anchors of
    // drawings and comment boxes, follow the rows and columns they sit on; what lay wholly in
    // deleted rows or columns goes with them. Formulas inside rules are left as written.
    calc::CarriedPtr moved(const calc::StructuralEdit& edit) const override;
    bool holdsSubtotal(calc::CellPos at, const Variant& value) const override;
    bool filters(int row) const override;
};

struct CarriedBook final : calc::CarriedContent
{
    std::vector<ooxml::CarriedPart> parts;
    std::vector<ooxml::Workbook::CarriedLink> links;
    std::string dxfsXml, tableStylesXml; // the formats conditional formats and tables refer to
    std::string colorsXml;               // the file's own palette, written back as it came
    std::optional<Palette> palette;      // … and what its indexed colours are
    // Names whose reference was lost (#REF!) where the engine holds no such thing (a print area),
    // written back as the file gave them while the sheet they belong to has no name of its own.
    struct LostName
    {
        std::string name;
        std::optional<calc::SheetId> scope;
        std::string formula;
        bool hidden = false;
    };
    std::vector<LostName> lostNames;
    bool fullCalcOnLoad = false;         // the file asked to be calculated afresh when opened
    std::string codeName;                // the macros' name for the workbook
};

// The palette the workbook's file gave; null for the default one.
const Palette* paletteOf(const calc::Workbook& wb);

} // namespace office::files
