#pragma once
// What scenarios ask of the word processor that no program can: every running instance (the
// programs reach only the earliest started, or a new one) and the user closing one. A late-bound
// object, so that the runner asks it the same way in-process and in the private office of
// --remote, where it is registered as a kind of its own.

#include "office/automation/object.h"
#include "office/word/office.h"

#include <string_view>

namespace scenario {

inline constexpr std::string_view kWordInspectorKind = "Scenario.WordInspector";

class WordInspector : public office::Object
{
  public:
    explicit WordInspector(office::word::Office& office) : office_(office) {}
    // Count: the running instances. Instance(n): the n-th, from 1 in the order started (error 9
    // past the last). Quit(n): the user closes the n-th, with its documents. QuitAll: every one.
    const office::MemberTable& members() const override;

  private:
    office::word::Office& office_;
};

} // namespace scenario
