#pragma once
// Sheet and workbook protection: the legacy 16-bit password hash that saved files carry, and the
// one set of predicates every edit consults ("may this write, edit or format happen?").
//
// A protected sheet refuses writes to locked cells, structural edits, row heights, column widths and
// hiding, and cell formatting unless the matching Allow option was given; writes to unlocked cells,
// selection, reading, page setup and the print area stay allowed. Protection covers the cells only
// while Contents is on (the object model's default).

#include <cstdint>
#include <optional>
#include <string_view>

namespace office::calc {

// Excel's legacy password verifier ("password" → 0x83AF). Characters are taken as UTF-16 units; the
// passwords in use are ASCII, for which saved files interoperate.
std::uint16_t legacyPasswordHash(std::string_view password);

struct SheetProtectionOptions
{
    bool drawingObjects = true;
    bool contents = true;
    bool scenarios = true;
    bool userInterfaceOnly = false;
    bool allowFormattingCells = false;
    bool allowFormattingColumns = false;
    bool allowFormattingRows = false;
    bool allowInsertingColumns = false;
    bool allowInsertingRows = false;
    bool allowInsertingHyperlinks = false;
    bool allowDeletingColumns = false;
    bool allowDeletingRows = false;
    bool allowSorting = false;
    bool allowFiltering = false;
    bool allowUsingPivotTables = false;
    friend bool operator==(const SheetProtectionOptions&, const SheetProtectionOptions&) = default;
};

// What a password-checked lock needs: on/off and the hash (none when protected without password).
class PasswordLock
{
  public:
    bool on() const { return on_; }
    std::optional<std::uint16_t> hash() const { return hash_; }

    // Locking an unlocked object always succeeds; locking a locked one succeeds only with the same
    // password (false: nothing changed).
    bool lock(std::string_view password);
    // A wrong password fails (false) and the lock stays; unlocking an unlocked object succeeds.
    bool unlock(std::string_view password);
    // For file loading: the state as saved.
    void restore(bool on, std::optional<std::uint16_t> hash);

  private:
    bool matches(std::string_view password) const;
    bool on_ = false;
    std::optional<std::uint16_t> hash_;
};

// What the user may select while a sheet is protected (the object model's EnableSelection, the
// file's selectLockedCells and selectUnlockedCells).
enum class Selectable { All, Unlocked, None };

class SheetProtection
{
  public:
    bool isProtected() const { return lock_.on(); }
    const SheetProtectionOptions& options() const { return options_; }
    const PasswordLock& lock() const { return lock_; }

    // Protect on an already protected sheet succeeds with the same password and takes the new
    // options; with another password it fails (false) and changes nothing.
    bool protect(std::string_view password, const SheetProtectionOptions& options);
    bool unprotect(std::string_view password);
    void restore(bool on, std::optional<std::uint16_t> hash, const SheetProtectionOptions& options);

    // The predicates. `locked` is the Locked flag of the cell concerned.
    bool mayWriteCell(bool locked) const { return !cellsProtected() || !locked; }
    bool mayFormatCells() const { return !cellsProtected() || options_.allowFormattingCells; }
    bool mayFormatRows() const { return !cellsProtected() || options_.allowFormattingRows; }
    bool mayFormatColumns() const { return !cellsProtected() || options_.allowFormattingColumns; }
    bool mayInsertRows() const { return !cellsProtected() || options_.allowInsertingRows; }
    bool mayInsertColumns() const { return !cellsProtected() || options_.allowInsertingColumns; }
    // Deleting also needs every cell of the deleted rows or columns unlocked.
    bool mayDeleteRows(bool anyLocked) const
    {
        return !cellsProtected() || (options_.allowDeletingRows && !anyLocked);
    }
    bool mayDeleteColumns(bool anyLocked) const
    {
        return !cellsProtected() || (options_.allowDeletingColumns && !anyLocked);
    }
    // Locked/FormulaHidden flags and merging are never open to a protected sheet.
    bool mayChangeCellProtection() const { return !cellsProtected(); }
    bool mayMerge() const { return !cellsProtected(); }
    bool mayEditPageSetup() const { return true; }
    // Selecting is the user's alone: commands select any cell.
    bool maySelectCell(bool locked) const
    {
        return !lock_.on() || selectable_ == Selectable::All ||
               (selectable_ == Selectable::Unlocked && !locked);
    }
    Selectable selectable() const { return selectable_; }
    void setSelectable(Selectable s) { selectable_ = s; }

  private:
    bool cellsProtected() const { return lock_.on() && options_.contents; }
    PasswordLock lock_;
    SheetProtectionOptions options_;
    Selectable selectable_ = Selectable::All;
};

// Workbook structure protection: refuses showing, hiding, adding, renaming, deleting and moving
// sheets; cell edits, sheet protection and page setup stay open.
class WorkbookProtection
{
  public:
    bool structureLocked() const { return lock_.on(); }
    const PasswordLock& lock() const { return lock_; }
    bool protect(std::string_view password) { return lock_.lock(password); }
    bool unprotect(std::string_view password) { return lock_.unlock(password); }
    void restore(bool on, std::optional<std::uint16_t> hash) { lock_.restore(on, hash); }
    bool mayChangeStructure() const { return !lock_.on(); }

  private:
    PasswordLock lock_;
};

} // namespace office::calc
