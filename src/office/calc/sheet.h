#pragma once
// One worksheet: its sparse cells, row and column properties, merges, manual row breaks, view,
// page setup and protection.
//
// The members here store and read without checks: the loader of a file and the formula layer use
// them. What a user or a command does goes through the checked edits (cell_edits.h, structure.h,
// clipboard.h, Workbook), which consult the protection and fail before any change.

#include "office/calc/cell_store.h"
#include "office/calc/page_setup.h"
#include "office/calc/protection.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace office::calc {

using SheetId = std::uint32_t;
struct StructuralEdit;
struct CarriedContent;
using CarriedPtr = std::shared_ptr<const CarriedContent>;

// What a loaded file held that the engine does not model (comments, validations, drawings, the
// theme …). The file layer keeps it here, opaque to the engine, so that saving writes it back.
struct CarriedContent
{
    virtual ~CarriedContent() = default;
    // The content after rows or columns of its sheet were inserted or deleted; null when nothing
    // of it moves.
    virtual CarriedPtr moved(const StructuralEdit&) const { return nullptr; }
    // Whether the cell holds the saved result of a SUBTOTAL formula of the file that the engine
    // could not read (`value` being what the cell holds now).
    virtual bool holdsSubtotal(CellPos, const Variant& value) const
    {
        (void)value;
        return false;
    }
    // Whether a filter of the file covers the row, below its heading row.
    virtual bool filters(int row) const
    {
        (void)row;
        return false;
    }
};

// The object model's values of Worksheet.Visible.
enum class Visibility : int { Visible = -1, Hidden = 0, VeryHidden = 2 };

inline constexpr double kDefaultRowHeight = 14.25;  // points, for the default 12-point font
inline constexpr double kDefaultColumnWidth = 8.38; // characters
inline constexpr double kMaxRowHeight = 409;
inline constexpr double kMaxColumnWidth = 255;

class Sheet
{
  public:
    Sheet(SheetId id, std::string name) : id_(id), name_(std::move(name)) {}

    SheetId id() const { return id_; }
    const std::string& name() const { return name_; }
    Visibility visibility() const { return visibility_; }
    bool visible() const { return visibility_ == Visibility::Visible; }

    // Cells.
    const CellStore& cells() const { return cells_; }
    CellStore& cells() { return cells_; }
    const Cell* cell(CellPos p) const { return cells_.find(p); }
    // The value a reader sees: the constant or the formula's cached result; Empty for a blank cell.
    Variant value(CellPos p) const;
    // The format in force at a cell: its own, else its row's, else its column's.
    StyleId styleAt(CellPos p) const;

    // Rows and columns.
    RowProps rowProps(int row) const { return cells_.rowProps(row); }
    void setRowProps(int row, const RowProps& p) { cells_.setRowProps(row, p); }
    ColProps colProps(int col) const;
    void setColProps(int col, const ColProps& p);
    const std::vector<std::pair<int, ColProps>>& columns() const { return cols_; }
    double rowHeight(int row) const;   // points, hidden or not
    double columnWidth(int col) const; // characters, hidden or not
    bool rowHidden(int row) const { return rowProps(row).hidden; }
    bool columnHidden(int col) const { return colProps(col).hidden; }
    double defaultRowHeight() const { return defaultRowHeight_; }
    double defaultColumnWidth() const { return defaultColumnWidth_; }
    void setDefaultRowHeight(double h) { defaultRowHeight_ = h; }
    void setDefaultColumnWidth(double w) { defaultColumnWidth_ = w; }

    // Merged areas (never overlapping, each of two cells or more).
    const std::vector<Range>& merges() const { return merges_; }
    std::vector<Range>& merges() { return merges_; }
    std::optional<Range> mergeAt(CellPos p) const;
    // Whether an area cuts through a merged area (overlaps it without containing it).
    bool cutsMerge(const Range& r) const;

    // Manual page breaks, each before the row given; kept sorted and unique.
    const std::vector<int>& rowBreaks() const { return rowBreaks_; }
    std::vector<int>& rowBreaks() { return rowBreaks_; }
    void addRowBreak(int beforeRow);
    void removeRowBreak(int beforeRow);

    SheetView& view() { return view_; }
    const SheetView& view() const { return view_; }
    PageSetup& pageSetup() { return pageSetup_; }
    const PageSetup& pageSetup() const { return pageSetup_; }
    SheetProtection& protection() { return protection_; }
    const SheetProtection& protection() const { return protection_; }

    const CarriedPtr& carried() const { return carried_; }
    void setCarried(CarriedPtr c) { carried_ = std::move(c); }

    // The smallest area holding every cell with content or a format of its own; none when empty.
    std::optional<Range> usedRange() const;

    // Whether any cell of the area is locked (positions without a cell use their row's or column's
    // format). Cost: the stored cells of the area plus its rows, not its size.
    bool anyLocked(const Range& r, const StyleTable& styles) const;

  private:
    friend class Workbook;
    void setName(std::string name) { name_ = std::move(name); }
    void setVisibility(Visibility v) { visibility_ = v; }

    SheetId id_;
    std::string name_;
    Visibility visibility_ = Visibility::Visible;
    CellStore cells_;
    std::vector<std::pair<int, ColProps>> cols_; // sorted by column
    double defaultRowHeight_ = kDefaultRowHeight;
    double defaultColumnWidth_ = kDefaultColumnWidth;
    std::vector<Range> merges_;
    std::vector<int> rowBreaks_;
    SheetView view_;
    PageSetup pageSetup_;
    SheetProtection protection_;
    CarriedPtr carried_;
};

} // namespace office::calc
