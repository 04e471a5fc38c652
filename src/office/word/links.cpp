#include "office/word/links.h"

#include "office/automation/numfmt.h"
#include "office/calc/address.h"
#include "office/calc/workbook.h"
#include "office/excel/application.h"
#include "office/excel/office.h"
#include "office/excel/workbook.h"
#include "office/files/workbook_file.h"

#include <cctype>

namespace office::word {
namespace {

// "R2C3" (or "r2c3") as a cell; nullopt for anything else.
std::optional<calc::CellPos> parseR1C1(std::string_view s)
{
    if (s.size() < 4 || std::toupper(static_cast<unsigned char>(s[0])) != 'R') return std::nullopt;
    std::size_t i = 1;
    int row = 0, col = 0;
    while (i < s.size() && std::isdigit(static_cast<unsigned char>(s[i])) && row <= calc::kMaxRows)
        row = row * 10 + (s[i++] - '0');
    if (i == 1 || i >= s.size() || std::toupper(static_cast<unsigned char>(s[i])) != 'C') return std::nullopt;
    const std::size_t colStart = ++i;
    while (i < s.size() && std::isdigit(static_cast<unsigned char>(s[i])) && col <= calc::kMaxCols)
        col = col * 10 + (s[i++] - '0');
    if (i == colStart || i != s.size()) return std::nullopt;
    const calc::CellPos p{row, col};
    return calc::validPos(p) ? std::optional(p) : std::nullopt;
}

// The item's sheet and first cell: "Sheet1!R2C3", "'My sheet'!B2", "Sheet1!R2C3:R4C4".
std::optional<std::pair<std::string, calc::CellPos>> parseItem(const std::string& item)
{
    const auto bang = item.rfind('!');
    if (bang == std::string::npos) return std::nullopt;
    std::string sheet = item.substr(0, bang);
    if (sheet.size() >= 2 && sheet.front() == '\'' && sheet.back() == '\'')
        sheet = sheet.substr(1, sheet.size() - 2);
    std::string_view cell = std::string_view(item).substr(bang + 1);
    cell = cell.substr(0, cell.find(':'));
    if (auto p = parseR1C1(cell)) return std::make_pair(sheet, *p);
    if (auto r = calc::parseA1(cell); r && r->isCell()) return std::make_pair(sheet, r->topLeft());
    return std::nullopt;
}

std::optional<std::string> displayed(const calc::Workbook& book, const std::string& item)
{
    const auto where = parseItem(item);
    if (!where) return std::nullopt;
    const calc::Sheet* sheet = book.findSheet(where->first);
    if (!sheet) return std::nullopt;
    const Variant value = sheet->value(where->second);
    return numfmt::format(value, book.styles().get(sheet->styleAt(where->second)).numberFormat);
}

std::optional<std::string> fromFile(const std::string& file, const std::string& item)
{
    try {
        if (!files::regularFileExists(file)) return std::nullopt;
        const auto loaded = files::loadWorkbookFile(file, std::make_shared<calc::FormulaHooks>());
        return displayed(*loaded.book, item);
    } catch (const Error&) {
        return std::nullopt;
    }
}

class ClosedFileLinks : public LinkSource
{
  public:
    std::optional<std::string> read(const std::string& file, const std::string& item) override
    {
        return fromFile(file, item);
    }
};

class SpreadsheetLinks : public LinkSource
{
  public:
    explicit SpreadsheetLinks(const excel::Office& office) : office_(office) {}
    std::optional<std::string> read(const std::string& file, const std::string& item) override
    {
        for (const auto& app : office_.instances())
            for (const auto& book : app->workbooks())
                if (book->fullName() == file) return displayed(book->model(), item);
        return fromFile(file, item);
    }

  private:
    const excel::Office& office_;
};

} // namespace

std::shared_ptr<LinkSource> closedFileLinks()
{
    return std::make_shared<ClosedFileLinks>();
}

std::shared_ptr<LinkSource> spreadsheetLinks(const excel::Office& office)
{
    return std::make_shared<SpreadsheetLinks>(office);
}

} // namespace office::word
