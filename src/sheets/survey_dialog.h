#pragma once
// "现场勘察表": the asset chooser of the site-survey sheets. The design of the selection dialogs,
// and while the marks are written, a sheet named like an asset is shown when the asset is chosen
// and hidden when it is not. 确定 then makes the survey forms of the active table.

#include "sheets/selection_dialog.h"

namespace sheets {

// The survey forms of the active table: buildings, machinery or vehicles; none for another sheet.
void GenerateActiveTableSurveySheets(shell::Context& cx);

class Form13 : public SelectionDialog
{
  public:
    explicit Form13(shell::Context& cx)
        : SelectionDialog("Form13", "现场勘察表", cx, GenerateActiveTableSurveySheets)
    {
    }

  protected:
    void Marked(const office::xl::Worksheet& sheet, const std::string& name, bool chosen) override;
};

} // namespace sheets
