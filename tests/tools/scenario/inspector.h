#pragma once
// What the object model does not tell but scenarios check: how a sheet or a workbook is protected
// (the options and the password's hash). A late-bound object, so that the runner asks it the same
// way in-process and in the private office of --remote, where it is registered as a kind of its
// own.

#include "office/automation/object.h"

#include <string_view>

namespace scenario {

inline constexpr std::string_view kInspectorKind = "Scenario.Inspector";

class ProtectionInspector : public office::Object
{
  public:
    // SheetProtection(sheet): {protected, contents, drawing objects, scenarios, formatting cells
    // allowed, password hash or -1}. WorkbookProtection(book): {structure locked, hash or -1}.
    const office::MemberTable& members() const override;
};

} // namespace scenario
