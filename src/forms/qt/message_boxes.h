#pragma once
// The message box and input box as Qt dialogs, built apart from running them so that they can be
// inspected (and photographed) before they are shown.

#include <QInputDialog>
#include <QMessageBox>

#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace forms::qt {

// A message box for MsgBox(text, style, title): the buttons of the style in their order, with the
// result of each in the dynamic property "vbResult", its default and escape buttons and its icon.
std::unique_ptr<QMessageBox> makeMessageBox(std::string_view text, int style, const std::optional<std::string>& title);
// The answer of a message box after it ran: the button clicked, or the escape answer.
int messageBoxResult(const QMessageBox& box, int style);

// An input box: prompt, title (the application title when none), default text; x and y in
// twips place its top-left corner on the screen.
std::unique_ptr<QInputDialog> makeInputBox(std::string_view prompt, const std::optional<std::string>& title,
                                           std::string_view defaultText, std::optional<int> x, std::optional<int> y);

} // namespace forms::qt
