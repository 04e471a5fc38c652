#include "workbook/protection.h"

#include <string>

namespace workbook {

void protectSheet(const office::xl::Worksheet& sheet)
{
    sheet.Protect(std::string(kSheetPassword), true, true, true, true);
}

void protectSheetPasswordOnly(const office::xl::Worksheet& sheet)
{
    sheet.Protect(std::string(kSheetPassword));
}

void unprotectSheet(const office::xl::Worksheet& sheet)
{
    sheet.Unprotect(std::string(kSheetPassword));
}

void protectWorkbook(const office::xl::Workbook& book)
{
    book.Protect(std::string(kWorkbookPassword));
}

void unprotectWorkbook(const office::xl::Workbook& book)
{
    book.Unprotect(std::string(kWorkbookPassword));
}

} // namespace workbook
