#pragma once
// FormWindow: one form of the model as a real Qt dialog. Every control becomes its widget at its
// twip position, scaled to the screen; what the user does in a widget goes to the model (which runs
// the form's event procedures), and every change of the model is drawn back into the widgets.

#include "forms/form.h"
#include "forms/qt/pictures.h"

#include <QDialog>

#include <functional>
#include <unordered_map>

namespace forms {
class Ui;
}

namespace forms::qt {

class FormWindow : public QDialog, public FormObserver {
public:
    // dpi: the screen's logical resolution that twips are scaled with (96: 15 twips a pixel).
    FormWindow(Form& form, Ui& ui, double dpi, const Pictures& pictures);
    ~FormWindow() override;

    Form* form() const { return form_; }
    // The widget that draws a control; null for a control of another form.
    QWidget* widgetFor(const Control& control) const;
    double dpi() const { return dpi_; }
    int px(int twips) const;

    // Called when the model hides the form or drops it: ends a modal wait.
    void setOnGone(std::function<void()> onGone) { onGone_ = std::move(onGone); }
    void gone();
    // The form is being dropped: the window no longer speaks to it.
    void detach();

    // FormObserver
    void controlChanged(Control& control) override;
    void formChanged() override;

protected:
    void closeEvent(QCloseEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void reject() override;

private:
    void build();
    QWidget* create(Control& control, QWidget* parent);
    void connectUser(Control& control, QWidget* widget);
    void sync(Control& control);
    void syncForm();
    void applyTabOrder();
    // Runs a user action on the model at the boundary of an event.
    void userAction(const std::function<void()>& action);

    Form* form_;
    Ui& ui_;
    double dpi_;
    const Pictures& pictures_;
    QPixmap background_;
    std::unordered_map<const Control*, QWidget*> widgets_;
    std::function<void()> onGone_;
    bool syncing_ = false;
};

} // namespace forms::qt
