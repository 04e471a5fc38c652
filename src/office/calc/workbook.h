#pragma once
// A workbook: its sheets in tab order, the active sheet, defined names, interned formats,
// structure protection and the formula layer's hooks. The sheet operations here are the checked
// ones: each fails with office::Error before any change when it cannot be done whole.

#include "office/calc/formula_hooks.h"
#include "office/calc/links.h"
#include "office/calc/protection.h"
#include "office/calc/sheet.h"
#include "office/calc/style.h"

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace office::calc {

inline constexpr std::string_view kPrintArea = "Print_Area";
inline constexpr std::string_view kPrintTitles = "Print_Titles";

// A defined name other than Print_Area and Print_Titles, which live in the sheet's page setup as
// areas (Workbook::defineName routes them there). `refersTo` is the text it was defined with;
// `formula`, when the formula layer has parsed it, is what edits adjust.
struct DefinedName
{
    std::string name;
    std::optional<SheetId> scope; // none: the whole workbook
    std::string refersTo;
    FormulaPtr formula;
    bool visible = true;
};

class Workbook
{
  public:
    explicit Workbook(std::shared_ptr<FormulaHooks> hooks = nullptr);
    ~Workbook();
    Workbook(const Workbook&) = delete;
    Workbook& operator=(const Workbook&) = delete;

    // Sheets, in tab order; indices are 0-based here.
    int sheetCount() const { return static_cast<int>(sheets_.size()); }
    Sheet& sheetAt(int index);
    const Sheet& sheetAt(int index) const;
    Sheet* findSheet(std::string_view name); // case-insensitive; null when none
    const Sheet* findSheet(std::string_view name) const;
    Sheet& sheet(SheetId id); // fails for an unknown id
    const Sheet& sheet(SheetId id) const;
    int indexOf(SheetId id) const; // -1 when unknown

    // Adds a worksheet at `position` (0 … count; -1 = at the end) under `name`, or under the next
    // free default name ("Sheet4") when `name` is empty. The new sheet becomes active.
    Sheet& addSheet(int position = -1, std::string_view name = {});
    void renameSheet(SheetId id, std::string_view name);
    // The last visible sheet cannot be deleted.
    void deleteSheet(SheetId id);
    // Moves the sheet so that it ends at `newIndex`.
    void moveSheet(SheetId id, int newIndex);
    // A copy named "Name (2)" at `position`; it keeps everything of the original, sheet-scoped names
    // included, and becomes active.
    Sheet& copySheet(SheetId id, int position = -1);
    // Setting the current value changes nothing; hiding the last visible sheet fails. Hiding the
    // active sheet activates its nearest visible neighbour.
    void setVisibility(SheetId id, Visibility v);
    // Selecting or activating a sheet that is not visible fails.
    void activate(SheetId id);
    Sheet& activeSheet();
    const Sheet& activeSheet() const;

    // Names. Print_Area and Print_Titles with a sheet scope set that sheet's page setup.
    const std::vector<DefinedName>& names() const { return names_; }
    std::vector<DefinedName>& names() { return names_; }
    void defineName(std::string_view name, std::optional<SheetId> scope, std::string_view refersTo,
                    FormulaPtr formula = nullptr);
    const DefinedName* findName(std::string_view name, std::optional<SheetId> scope) const;
    bool deleteName(std::string_view name, std::optional<SheetId> scope);

    StyleTable& styles() { return styles_; }
    const StyleTable& styles() const { return styles_; }
    WorkbookProtection& protection() { return protection_; }
    const WorkbookProtection& protection() const { return protection_; }
    // The hooks are the formula layer's, not part of the workbook's state: reachable from a const workbook.
    FormulaHooks& hooks() const { return *hooks_; }
    const std::shared_ptr<FormulaHooks>& sharedHooks() const { return hooks_; }

    // The file's parts the engine does not model (see CarriedContent).
    const CarriedPtr& carried() const { return carried_; }
    void setCarried(CarriedPtr c) { carried_ = std::move(c); }

    // Links to other files as the file named them, and whether they may be read yet.
    WorkbookLinks& links() { return links_; }
    const WorkbookLinks& links() const { return links_; }

    // For a file loader: appends a sheet as saved, without checks and without activating it.
    Sheet& appendSheetAsLoaded(std::string_view name, Visibility v = Visibility::Visible);
    void setActiveAsLoaded(SheetId id) { active_ = id; }
    // For a file loader: the results its formula cells hold were saved with the file and may be
    // trusted until what they read changes. The formula layer takes the flag when it first indexes
    // the workbook.
    void setResultsFromFile(bool v) { resultsFromFile_ = v; }
    bool takeResultsFromFile() { return std::exchange(resultsFromFile_, false); }

  private:
    void requireStructure() const;
    void requireNewName(std::string_view name, const Sheet* except) const;
    std::string nextDefaultName() const;
    int visibleCount() const;
    SheetId nearestVisible(int index, SheetId except) const;

    std::shared_ptr<FormulaHooks> hooks_;
    std::vector<std::unique_ptr<Sheet>> sheets_;
    SheetId active_ = 0;
    SheetId nextId_ = 1;
    std::vector<DefinedName> names_;
    StyleTable styles_;
    WorkbookProtection protection_;
    CarriedPtr carried_;
    WorkbookLinks links_;
    bool resultsFromFile_ = false;
};

} // namespace office::calc
