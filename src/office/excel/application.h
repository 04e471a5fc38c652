#pragma once
// One instance of the spreadsheet application: its open workbooks in opening order, the active
// workbook (each workbook keeps its own active sheet and selection), the pending copy, and the
// application-wide settings (Calculation, StatusBar, ScreenUpdating, Visible, Version).

#include "office/calc/clipboard.h"
#include "office/excel/core.h"
#include "office/excel/services.h"

#include <map>
#include <optional>
#include <vector>

namespace office::excel {

class Application : public Object {
public:
    explicit Application(OfficeServices services);
    const MemberTable& members() const override;

    std::shared_ptr<Application> self() { return std::static_pointer_cast<Application>(shared_from_this()); }
    OfficeServices& services() { return services_; }

    // Workbooks.
    const std::vector<std::shared_ptr<Workbook>>& workbooks() const { return workbooks_; }
    std::shared_ptr<Workbook> activeWorkbook() const { return active_.lock(); }
    Workbook& requireActiveWorkbook() const; // error 91 when none is open
    SheetRef activeSheet() const;            // the active workbook's active sheet
    std::shared_ptr<Workbook> findWorkbook(std::string_view name) const;
    void activate(const std::shared_ptr<Workbook>& book);
    // Workbooks.Add: a blank workbook of `sheetCount` sheets, or one based on a template file.
    std::shared_ptr<Workbook> addWorkbook(int sheetCount);
    // Workbooks.Open: a template gives a new unsaved workbook named after it; any other file opens
    // as itself. Fails (the previous workbook stays active) when the file is missing or a workbook
    // of the same name is open.
    // Workbooks.Add(Template) opens any file as a template.
    std::shared_ptr<Workbook> openWorkbook(const std::string& path, bool forceTemplate = false);
    void closeWorkbook(Workbook& book);
    // SaveAs renames an open workbook; another open workbook of that name refuses it.
    void requireUniqueName(std::string_view name, const Workbook* except) const;

    // The pending copy (Range.Copy without destination), until CutCopyMode = False or a new copy.
    const calc::CopySnapshot* clipboard() const { return clipboard_ ? &*clipboard_ : nullptr; }
    void setClipboard(calc::CopySnapshot snapshot) { clipboard_ = std::move(snapshot); }
    void clearClipboard() { clipboard_.reset(); }

    int calculation() const { return calculation_; }
    void setCalculation(int mode);
    bool visible() const { return visible_; }
    void setVisible(bool v) { visible_ = v; }
    const Variant& statusBar() const { return statusBar_; }
    bool screenUpdating() const { return screenUpdating_; }

private:
    std::shared_ptr<Workbook> adopt(std::unique_ptr<calc::Workbook> model, std::string name, std::string path);
    std::string nextTemplateName(const std::string& base);

    OfficeServices services_;
    std::vector<std::shared_ptr<Workbook>> workbooks_;
    std::weak_ptr<Workbook> active_;
    std::optional<calc::CopySnapshot> clipboard_;
    int calculation_ = -4105;
    bool visible_ = false;
    bool screenUpdating_ = true;
    bool displayAlerts_ = true;
    Variant statusBar_ = Variant(false);
    int nextBook_ = 1;
    std::map<std::string, int> templateCounters_;
    ObjectRef fileSearch_; // one object, so that its FileName stays between calls

    friend struct ApplicationMembers;
};

} // namespace office::excel
