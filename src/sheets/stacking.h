#pragma once
// Calculation-form stacking: for every asset marked in the detail sheet, the member's input cells of
// the template sheet are filled and the form, in two blocks, is pasted onto the output sheet of a
// new workbook, one form under the other with a manual page break after each (the site surveys:
// before one fixed row after every form, so one break in all). The project workbook
// is only read; what the run makes lies in the new, unsaved workbook.
//
// Every office step is skipped when it fails, except where the member reads the row bound first
// (RowBound::EndWhenUnreadable). Before it places anything the run stops, with a message, when the
// batch exceeds the output sheet or when no workbook with the member's sheets could be made.

#include "sheets/member.h"
#include "shell/context.h"

#include <string_view>

namespace sheets {

void StackForms(shell::Context& cx, const Member& member);

// StackForms over one member, as a command of its own: each generator is this over its member.
template <const Member& (*member)()>
void StackFormsOf(shell::Context& cx)
{
    StackForms(cx, member());
}

// The template file the member's opener reads, for the message when it is missing.
std::string_view templateFileOf(const Member& member);

} // namespace sheets
