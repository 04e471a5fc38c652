#include "forms/ui.h"

#include "office/automation/error.h"
#include "office/automation/failure.h"

#include <algorithm>

namespace forms {

Ui::~Ui()
{
    // Forms still open when the interface goes are dropped without their events.
    for (auto& e : open_)
        e.form->ui_ = nullptr;
}

Ui::Scope::~Scope()
{
    if (--ui_.depth_ == 0)
        ui_.dropped_.clear();
}

bool Ui::dispatch(const std::function<void()>& handler)
{
    Scope scope(*this);
    const bool outermost = eventsRunning_++ == 0;
    if (outermost && eventStarts_) office::atBoundary(eventStarts_);
    const bool ran = office::atBoundary(handler);
    if (outermost && eventEnds_) office::atBoundary(eventEnds_);
    --eventsRunning_;
    return ran;
}

void Ui::setEventHooks(std::function<void()> starts, std::function<void()> ends)
{
    eventStarts_ = std::move(starts);
    eventEnds_ = std::move(ends);
}

void Ui::started(Form& form)
{
    form.ui_ = this;
    dispatch([&] { form.Form_Initialize(); });
    if (form.loaded())
        dispatch([&] { form.Form_Load(); });
}

void Ui::activate(Form& form)
{
    if (active_ == &form)
        return;
    active_ = &form;
    dispatch([&] { form.Form_Activate(); });
}

void Ui::show(Form& form, int mode)
{
    if (form.ui_ != this)
        office::raise(office::err::ObjectNotSet, "Object variable or With block variable not set");
    Scope scope(*this);
    const bool modal = mode != vbModeless;
    if (form.visible_) {
        if (modal)
            office::raise(err::CannotShowModally, "Form already displayed; can't show modally");
        raiseForm(form);
        activate(form);
        return;
    }
    form.visible_ = true;
    form.modal_ = modal;
    activate(form);
    if (form.loaded() && form.visible_)
        displayForm(form, modal);
}

void Ui::hide(Form& form)
{
    if (!form.visible_)
        return;
    form.visible_ = false;
    form.modal_ = false;
    if (active_ == &form)
        active_ = nullptr;
    hideForm(form);
}

bool Ui::unload(Form& form, int mode)
{
    if (!form.loaded() || form.unloading_)
        return true;
    Scope scope(*this);
    form.unloading_ = true;
    int cancel = 0;
    dispatch([&] { form.Form_QueryUnload(cancel, mode); });
    if (cancel == 0)
        dispatch([&] { form.Form_Unload(cancel); });
    form.unloading_ = false;
    if (cancel != 0)
        return false;
    drop(form);
    return true;
}

void Ui::drop(Form& form)
{
    form.visible_ = false;
    form.modal_ = false;
    if (active_ == &form)
        active_ = nullptr;
    closeForm(form);
    form.ui_ = nullptr;
    form.observer_ = nullptr;
    const auto it = std::find_if(open_.begin(), open_.end(), [&](const Entry& e) { return e.form.get() == &form; });
    if (it != open_.end()) {
        dropped_.push_back(std::move(it->form));
        open_.erase(it);
    }
}

std::vector<Form*> Ui::openForms() const
{
    std::vector<Form*> forms;
    for (const auto& e : open_)
        forms.push_back(e.form.get());
    return forms;
}

Form* Ui::findByName(std::string_view name) const
{
    for (const auto& e : open_)
        if (e.form->name() == name)
            return e.form.get();
    return nullptr;
}

} // namespace forms
