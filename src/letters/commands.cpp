#include "letters/commands.h"

#include "letters/aging.h"
#include "letters/counterparties.h"
#include "letters/declaration.h"
#include "letters/letters.h"
#include "letters/reclassification.h"

namespace letters {

void registerCommands(shell::CommandTable& table)
{
    table.add("NewLetterWorkbook", NewLetterWorkbook);
    table.add("SelectAllCounterparties", SelectAllCounterparties);
    table.add("NumberMarkedCounterparties", NumberMarkedCounterparties);
    table.add("GenerateConfirmationLetters", GenerateConfirmationLetters);
    table.add("ClearConfirmationLetters", ClearConfirmationLetters);
    table.add("ConvertProjectToDeclaration", ConvertProjectToDeclaration);
    table.add("ConfirmConvertToProject", ConfirmConvertToProject);
    table.add("StartReclassification", StartReclassification);
    table.add("StartAgingAnalysis", StartAgingAnalysis);
}

} // namespace letters
