/*
 * Holds a dialog's window properties and its list of controls, and routes the form's actions to
 * the Ui that loaded it. Each property setter stores the value and then tells the observer through
 * formChanged, so a renderer reads the new state. Controls register themselves through enrol as
 * they are built, which gives each one a built-order tab index; setTabOrder rewrites those indexes
 * and tabOrder sorts by them. show, hide and ui need an attached Ui, while unload and fire still
 * work when there is none.
 */
#include "forms/form.h"

#include "forms/controls.h"
#include "forms/ui.h"
#include "office/automation/error.h"
#include "office/automation/failure.h"

#include <algorithm>

namespace forms {

// caption_ copies name_ after name_ is filled, which works because name_ is declared before
// caption_; a new form's caption is its class name until setCaption.
Form::Form(std::string name) : name_(std::move(name)), caption_(name_) {}

Form::~Form() = default;

void Form::setCaption(std::string caption)
{
    caption_ = std::move(caption);
    formChanged();
}

void Form::setClientSize(int width, int height)
{
    clientWidth_ = width;
    clientHeight_ = height;
    formChanged();
}

void Form::setTopMost(bool on)
{
    topMost_ = on;
    formChanged();
}

void Form::setBorderStyle(BorderStyle style)
{
    borderStyle_ = style;
    formChanged();
}

void Form::setShowInTaskbar(bool on)
{
    showInTaskbar_ = on;
    formChanged();
}

void Form::setIcon(std::string path)
{
    icon_ = std::move(path);
    formChanged();
}

void Form::setPicture(std::string path)
{
    picture_ = std::move(path);
    formChanged();
}

void Form::setStartUpPosition(StartUpPosition position)
{
    startUpPosition_ = position;
    formChanged();
}

Control* Form::find(std::string_view name) const
{
    for (Control* c : controls_)
        if (c->name() == name)
            return c;
    return nullptr;
}

std::vector<Control*> Form::tabOrder() const
{
    auto order = controls_;
    // A stable sort keeps built order among controls with equal TabIndex.
    std::stable_sort(order.begin(), order.end(),
                     [](const Control* a, const Control* b) { return a->tabIndex() < b->tabIndex(); });
    return order;
}

void Form::setTabOrder(std::initializer_list<Control*> order)
{
    // Listed controls get 0, 1, … in the given order and the rest continue from the next number in
    // built order, e.g. listing C then A out of A, B, C gives C=0, A=1, B=2.
    int next = 0;
    for (Control* c : order)
        c->tabIndex_ = next++;
    for (Control* c : controls_)
        if (std::find(order.begin(), order.end(), c) == order.end())
            c->tabIndex_ = next++;
}

CommandButton* Form::defaultButton() const
{
    // The first default button in built order is returned; null when none is set.
    for (Control* c : controls_)
        if (c->kind() == ControlKind::CommandButton && static_cast<CommandButton*>(c)->isDefault())
            return static_cast<CommandButton*>(c);
    return nullptr;
}

CommandButton* Form::cancelButton() const
{
    for (Control* c : controls_)
        if (c->kind() == ControlKind::CommandButton && static_cast<CommandButton*>(c)->isCancel())
            return static_cast<CommandButton*>(c);
    return nullptr;
}

Ui& Form::ui() const
{
    if (!ui_)
        office::raise(office::err::ObjectNotSet, "Object variable or With block variable not set");
    return *ui_;
}

void Form::show(int mode)
{
    ui().show(*this, mode);
}

void Form::hide()
{
    ui().hide(*this);
}

bool Form::unload()
{
    // A form that was never loaded or is already unloaded counts as unloaded, so this reports true
    // without running any unload procedure.
    return !ui_ || ui_->unload(*this, vbFormCode);
}

void Form::fire(const std::function<void()>& handler)
{
    // Without a Ui the handler still runs, at the office boundary directly.
    if (ui_)
        ui_->dispatch(handler);
    else
        office::atBoundary(handler);
}

void Form::enrol(Control& control)
{
    // The index equals the position in controls_, so until setTabOrder the tab order is the built
    // order.
    control.tabIndex_ = static_cast<int>(controls_.size());
    controls_.push_back(&control);
}

void Form::controlChanged(Control& control)
{
    if (observer_)
        observer_->controlChanged(control);
}

void Form::formChanged()
{
    if (observer_)
        observer_->formChanged();
}

} // namespace forms
