#pragma once
// What the object model does not tell but scenarios check: how a sheet or a workbook is protected
// (the options and the password's hash), the print jobs and previews sent; and what scenarios set that no
// program can: the office's version. A late-bound object, so that the runner asks it the same way in-process
// and in the private office of --remote, where it is registered as a kind of its own.

#include "office/automation/object.h"
#include "office/excel/office.h"

#include <memory>
#include <string_view>

namespace scenario {

inline constexpr std::string_view kInspectorKind = "Scenario.Inspector";

class ProtectionInspector : public office::Object
{
  public:
    ProtectionInspector(office::excel::Office& office, std::shared_ptr<office::excel::PrintRecorder> printer)
        : office_(office), printer_(std::move(printer))
    {
    }
    // SheetProtection(sheet): {protected, contents, drawing objects, scenarios, formatting cells
    // allowed, password hash or -1}. WorkbookProtection(book): {structure locked, hash or -1}.
    // PrintJobs(print): {sheet, copies} a row per print job (True) or preview (False), Empty when
    // there is none.
    // SetVersion(v): Application.Version of the running instance and of instances made from now on.
    const office::MemberTable& members() const override;

  private:
    office::excel::Office& office_;
    std::shared_ptr<office::excel::PrintRecorder> printer_;
};

} // namespace scenario
