#pragma once
// What a MsgBox style means: the buttons in their order, the result of each, the default button,
// the answer of Esc and the close box, and the icon. Every front end (the Qt renderer, the scripted
// driver) reads a style through here, so they cannot disagree.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace forms {

enum class MsgIcon { None, Critical, Question, Exclamation, Information };

struct MsgBoxLayout {
    std::vector<int> buttons;        // results, left to right: {vbYes, vbNo}
    int defaultResult = 0;           // the button Enter presses
    std::optional<int> escapeResult; // Esc and the close box; none for Yes/No and Abort/Retry/Ignore
    MsgIcon icon = MsgIcon::None;
};

// Decodes buttons | icon | default button. An unknown button set or icon raises error 5, as the
// runtime does. A default button beyond the last button falls back to the first.
MsgBoxLayout msgBoxLayout(int style);

// Names for transcripts and failure messages: "vbYesNo", "vbQuestion", "vbYes".
std::string_view buttonsName(int style);
std::string_view iconName(MsgIcon icon);
std::string_view resultName(int result);

// The title a message box or input box shows: the given one, or the application title.
std::string titleOrAppTitle(const std::optional<std::string>& title);

} // namespace forms
