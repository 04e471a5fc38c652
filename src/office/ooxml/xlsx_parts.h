#pragma once
// Private to the xlsx reader and writer: one function pair per kind of part.

#include "office/ooxml/xlsx.h"
#include "office/ooxml/xlsx_model.h"
#include "office/ooxml/xml.h"

#include <atomic>
#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace office::ooxml::detail {

inline constexpr std::string_view kMainNs = "http://schemas.openxmlformats.org/spreadsheetml/2006/main";
inline constexpr std::string_view kRelNs =
    "http://schemas.openxmlformats.org/officeDocument/2006/relationships";
inline constexpr std::string_view kXmlHeader =
    "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\n";

// The last segment of a relationship type: transitional and strict files name types differently
// but end alike ("…/worksheet").
std::string_view relKind(std::string_view type);

// Sheet names ordered case-blind, as the engine compares them ("Ärger" and "ärger" are one name).
struct SheetNameLess
{
    bool operator()(const std::string& a, const std::string& b) const;
};

Color readColor(pugi::xml_node node);
// Appends <name …/> for a set colour; nothing for Kind::None.
void writeColor(std::string& out, std::string_view name, const Color& color);

Styles readStyles(const pugi::xml_document& doc);
std::string writeStyles(const Styles& styles);

// A string item: its text (a String value, held once for every cell that uses the item) and, when
// parts of it are formatted, its runs as XML.
struct StringItem
{
    Variant text;
    std::string rich;
};
std::vector<StringItem> readSharedStrings(const pugi::xml_document& doc);
// The text of a string item (plain or rich text runs, phonetic runs left out) and its runs.
StringItem stringItem(pugi::xml_node si);

class SharedStringTable
{
  public:
    // Adds a cell's text; formatted runs are kept only while they spell that text.
    void add(const Variant& text, const std::string& rich);
    // The index of a text added before; safe to call from several threads at once.
    int indexOf(const std::string& text, const std::string& rich) const;
    std::size_t size() const { return items_.size(); }
    std::size_t uses() const { return uses_; }
    // Appends item i as the content of an <si> element.
    void appendItem(std::string& out, std::size_t i) const;

  private:
    struct Item
    {
        const std::string* text;
        const std::string* rich; // null for plain text
    };
    std::unordered_map<std::string, int> plain_;
    // Cells share the text of one string: found by its address, a long text is hashed once, not
    // once per cell.
    std::unordered_map<const std::string*, int> byAddress_;
    std::vector<Variant> pinned_; // keeps each address found above from being reused by another text
    std::unordered_map<std::string, std::pair<std::string, int>>
        rich_; // runs -> text, index (-1: runs do not match)
    std::vector<Item> items_;
    std::size_t uses_ = 0;
};
std::string writeSharedStrings(const SharedStringTable& table);

// Fills `sheet` from its worksheet part. Relationships and parts are the caller's business.
// `date1904` tells how dates written as text (t="d") become serials.
// What the sheets of one load have created so far, against the bounds (shared by the sheets read
// side by side).
struct LoadBudget
{
    explicit LoadBudget(const LoadLimits& l) : limits(l) {}
    const LoadLimits& limits;
    std::atomic<std::size_t> cells{0};
    std::atomic<std::uint64_t> textBytes{0};
    std::atomic<std::size_t> elements{0};
    // Raise once the cells, the text held per cell or the sheets' XML elements pass their bounds.
    void spend(std::size_t newCells, std::uint64_t newTextBytes);
    void spendElements(std::size_t newElements);
};
// `xml` is the worksheet part (named `partName` in errors). A large sheet's rows are read in pieces:
// after each, `piece` may take the piece's cells and rows (see SheetConsumer::rowsRead).
using RowsPiece = std::function<bool(Sheet& sheet, std::map<int, RowInfo>& rows)>;
void readSheet(std::string_view xml, const std::string& partName,
               const std::vector<StringItem>& sharedStrings, bool date1904, Sheet& sheet, LoadBudget& budget,
               const RowsPiece& piece = {});
// Adds the sheet's texts to the table, in the order the sheet writer would meet them.
void collectStrings(const std::vector<Cell>& cells, SharedStringTable& strings);
// The worksheet part; every text of the sheet must be in `strings` already. Date values (Variant
// dates, in the automation serials) are written as serials of the workbook's date system.
std::string writeSheet(const Sheet& sheet, const SharedStringTable& strings, bool date1904);
// The same with cells given apart from the sheet (which then holds none).
std::string writeSheet(const Sheet& sheet, const std::vector<Cell>& cells, const SharedStringTable& strings,
                       bool date1904);

ExternalLink readExternalLink(const pugi::xml_document& doc, std::string target);
std::string writeExternalLink(const ExternalLink& link);

} // namespace office::ooxml::detail
