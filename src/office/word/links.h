#pragma once
// Where LINK fields read their values: a workbook's cell as the spreadsheet shows it.

#include <memory>
#include <optional>
#include <string>

namespace office::excel {
class Office;
}

namespace office::word {

class LinkSource
{
  public:
    virtual ~LinkSource() = default;
    // The displayed text of `item` ("Sheet1!R2C3", "Sheet1!B2", a range's first cell) of the
    // workbook at `file`; nothing when the file, the sheet or the item is missing.
    virtual std::optional<std::string> read(const std::string& file, const std::string& item) = 0;
};

// Reads the values saved in the file, never recalculated.
std::shared_ptr<LinkSource> closedFileLinks();
// Reads a workbook open in one of the office's spreadsheet instances under that path, else the file.
std::shared_ptr<LinkSource> spreadsheetLinks(const excel::Office& office);

} // namespace office::word
