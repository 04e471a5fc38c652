#pragma once
// QtUi: the user interface of the running program. Forms become FormWindows, message boxes and
// input boxes are Qt dialogs; a modal form or box runs its own event loop until it is answered.

#include "forms/qt/form_window.h"
#include "forms/ui.h"

#include <QPointer>

#include <memory>
#include <unordered_map>

namespace forms::qt {

class QtUi : public Ui {
public:
    QtUi();
    ~QtUi() override;

    int msgBox(std::string_view text, int style = vbOKOnly,
               const std::optional<std::string>& title = std::nullopt) override;
    std::string inputBox(std::string_view prompt, const std::optional<std::string>& title = std::nullopt,
                         std::string_view defaultText = {}, std::optional<int> x = std::nullopt,
                         std::optional<int> y = std::nullopt) override;

    // The window of an open form; null when it has none (not shown yet, or unloaded).
    FormWindow* windowOf(const Form& form) const;
    // The pictures the program draws itself, by name (pictures.h).
    Pictures& pictures() { return pictures_; }
    // The window that forms centred on their owner centre on; without one, the active window.
    void setOwner(QWidget* owner) { owner_ = owner; }

protected:
    void displayForm(Form& form, bool modal) override;
    void raiseForm(Form& form) override;
    void hideForm(Form& form) override;
    void closeForm(Form& form) override;

private:
    FormWindow& windowFor(Form& form);
    void placeFirstTime(Form& form, FormWindow& window) const;

    Pictures pictures_;
    QPointer<QWidget> owner_;
    std::unordered_map<const Form*, std::unique_ptr<FormWindow>> windows_;
};

} // namespace forms::qt
