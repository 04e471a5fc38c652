/*
 * Translates a MsgBox style number into the buttons, icon and default answer a message box shows,
 * and names styles, icons and results for text output. The style is read as separate bit fields:
 * the low four bits choose the button set, the next three the icon, and bits 8 and 9 the default
 * button. An unknown button set or icon raises error 5, while the name functions fall back to "?"
 * or an empty name instead of raising.
 */
#include "forms/message_box.h"

#include "forms/constants.h"
#include "office/automation/error.h"

namespace forms {

namespace {
constexpr int ButtonsMask = 0x0F;
constexpr int IconMask = 0x70;
constexpr int DefaultMask = 0x300;
} // namespace

MsgBoxLayout msgBoxLayout(int style)
{
    MsgBoxLayout layout;
    // Esc answers with escapeResult; vbAbortRetryIgnore and vbYesNo set none, leaving whatever
    // MsgBoxLayout holds by default.
    switch (style & ButtonsMask) {
    case vbOKOnly:
        layout.buttons = {vbOK};
        layout.escapeResult = vbOK;
        break;
    case vbOKCancel:
        layout.buttons = {vbOK, vbCancel};
        layout.escapeResult = vbCancel;
        break;
    case vbAbortRetryIgnore:
        layout.buttons = {vbAbort, vbRetry, vbIgnore};
        break;
    case vbYesNoCancel:
        layout.buttons = {vbYes, vbNo, vbCancel};
        layout.escapeResult = vbCancel;
        break;
    case vbYesNo:
        layout.buttons = {vbYes, vbNo};
        break;
    case vbRetryCancel:
        layout.buttons = {vbRetry, vbCancel};
        layout.escapeResult = vbCancel;
        break;
    default:
        office::raise(office::err::InvalidProcedureCall, "Invalid procedure call or argument");
    }

    switch (style & IconMask) {
    case 0: layout.icon = MsgIcon::None; break;
    case vbCritical: layout.icon = MsgIcon::Critical; break;
    case vbQuestion: layout.icon = MsgIcon::Question; break;
    case vbExclamation: layout.icon = MsgIcon::Exclamation; break;
    case vbInformation: layout.icon = MsgIcon::Information; break;
    default: office::raise(office::err::InvalidProcedureCall, "Invalid procedure call or argument");
    }

    // Bits 8 and 9 give an index from 0 to 3 into the buttons; one past the set falls back to the
    // first, e.g. index 2 with vbYesNo's two buttons gives vbYes.
    const auto defaultIndex = static_cast<std::size_t>((style & DefaultMask) >> 8);
    layout.defaultResult = layout.buttons[defaultIndex < layout.buttons.size() ? defaultIndex : 0];
    return layout;
}

std::string_view buttonsName(int style)
{
    switch (style & ButtonsMask) {
    case vbOKOnly: return "vbOKOnly";
    case vbOKCancel: return "vbOKCancel";
    case vbAbortRetryIgnore: return "vbAbortRetryIgnore";
    case vbYesNoCancel: return "vbYesNoCancel";
    case vbYesNo: return "vbYesNo";
    case vbRetryCancel: return "vbRetryCancel";
    default: return "?";
    }
}

std::string_view iconName(MsgIcon icon)
{
    switch (icon) {
    // No icon has an empty name.
    case MsgIcon::None: return "";
    case MsgIcon::Critical: return "vbCritical";
    case MsgIcon::Question: return "vbQuestion";
    case MsgIcon::Exclamation: return "vbExclamation";
    case MsgIcon::Information: return "vbInformation";
    }
    return "";
}

std::string_view resultName(int result)
{
    switch (result) {
    case vbOK: return "vbOK";
    case vbCancel: return "vbCancel";
    case vbAbort: return "vbAbort";
    case vbRetry: return "vbRetry";
    case vbIgnore: return "vbIgnore";
    case vbYes: return "vbYes";
    case vbNo: return "vbNo";
    default: return "?";
    }
}

std::string titleOrAppTitle(const std::optional<std::string>& title)
{
    // Only a missing title uses AppTitle; an empty title passed in stays empty.
    return title ? *title : std::string(AppTitle);
}

} // namespace forms
