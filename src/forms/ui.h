#pragma once
// Ui: the one user interface through which the program shows its dialogs, message boxes and
// input boxes. The Qt renderer and the scripted driver of the tests implement it.
//
// Forms: one instance per form class at a time. show<F>() makes the instance when there is none
// (Form_Initialize, then Form_Load), shows it and activates it (Form_Activate); showing a form that
// is already open brings it forward. unload() asks Form_QueryUnload and Form_Unload, closes the
// window and drops the instance — after the event procedure that asked for it has returned, so
// `Unload Me` inside a click handler is safe.

#include "forms/constants.h"
#include "forms/form.h"

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <typeindex>
#include <utility>
#include <vector>

namespace forms {

class Ui {
public:
    Ui() = default;
    Ui(const Ui&) = delete;
    Ui& operator=(const Ui&) = delete;
    virtual ~Ui();

    // MsgBox(text, buttons | icon | default button, title): vbOK, vbCancel, vbYes, vbNo, …
    // Without a title the box shows the application title. The text is shown as given, line
    // feeds included.
    virtual int msgBox(std::string_view text, int style = vbOKOnly,
                       const std::optional<std::string>& title = std::nullopt) = 0;
    // InputBox(prompt, title, default, x, y): the text entered, "" on Cancel. x and y place the
    // box's top-left corner on the screen in twips; left out, the box is centred.
    virtual std::string inputBox(std::string_view prompt, const std::optional<std::string>& title = std::nullopt,
                                 std::string_view defaultText = {}, std::optional<int> x = std::nullopt,
                                 std::optional<int> y = std::nullopt) = 0;

    // Form.Show for the default instance of F, made from args when there is none. Modal waits
    // until the form is hidden or unloaded. Returns the instance, or null when it is no longer
    // loaded when show returns (a modal form that unloaded itself).
    template <class F, class... A>
    F* show(int mode = vbModeless, A&&... args)
    {
        Scope scope(*this);
        F* form = find<F>();
        if (!form)
            form = &make<F>(std::forward<A>(args)...);
        if (!form->loaded())
            return nullptr; // Form_Initialize or Form_Load unloaded it
        show(*form, mode);
        return find<F>();
    }
    // Load F: made and loaded (Form_Initialize, Form_Load) but not shown. Null when the form
    // unloaded itself while starting.
    template <class F, class... A>
    F* load(A&&... args)
    {
        Scope scope(*this);
        if (F* form = find<F>())
            return form;
        make<F>(std::forward<A>(args)...);
        return find<F>();
    }
    // The open instance of F, or null.
    template <class F>
    F* find() const
    {
        for (const auto& e : open_)
            if (e.type == std::type_index(typeid(F)))
                return static_cast<F*>(e.form.get());
        return nullptr;
    }
    // Unload F; true when it is gone (or was not open).
    template <class F>
    bool unload(int mode = vbFormCode)
    {
        F* form = find<F>();
        return !form || unload(*form, mode);
    }

    void show(Form& form, int mode = vbModeless);
    void hide(Form& form);
    bool unload(Form& form, int mode = vbFormCode);

    // Open forms in the order they were made.
    std::vector<Form*> openForms() const;
    bool hasOpenForms() const { return !open_.empty(); }
    Form* findByName(std::string_view name) const;
    // The form that was shown or brought forward last and is still visible.
    Form* activeForm() const { return active_; }

    // Runs an event procedure at its boundary: nothing it throws leaves here. Forms dropped while
    // it runs are destroyed when the outermost event procedure has returned.
    bool dispatch(const std::function<void()>& handler);
    // Called before and after each outermost event procedure (not around the events it causes),
    // at the same boundary; empty functions call nothing.
    void setEventHooks(std::function<void()> starts, std::function<void()> ends);

protected:
    // The front end's part. displayForm puts the form on the screen; for a modal form it returns
    // when the form has been hidden or unloaded. raiseForm brings an open form forward; hideForm
    // takes it off the screen; closeForm destroys its window (the instance goes afterwards).
    virtual void displayForm(Form& form, bool modal) = 0;
    virtual void raiseForm(Form& form) = 0;
    virtual void hideForm(Form& form) = 0;
    virtual void closeForm(Form& form) = 0;

    // Keeps dropped forms alive until the outermost call into the forms has returned.
    class Scope {
    public:
        explicit Scope(Ui& ui) : ui_(ui) { ++ui_.depth_; }
        ~Scope();
        Scope(const Scope&) = delete;
        Scope& operator=(const Scope&) = delete;

    private:
        Ui& ui_;
    };

private:
    struct Entry {
        std::type_index type;
        std::unique_ptr<Form> form;
    };

    template <class F, class... A>
    F& make(A&&... args)
    {
        auto owned = std::make_unique<F>(std::forward<A>(args)...);
        F& form = *owned;
        open_.push_back(Entry{std::type_index(typeid(F)), std::move(owned)});
        started(form);
        return form;
    }
    void started(Form& form);
    void activate(Form& form);
    void drop(Form& form);

    std::vector<Entry> open_;
    std::vector<std::unique_ptr<Form>> dropped_;
    Form* active_ = nullptr;
    int depth_ = 0;
    int eventsRunning_ = 0; // event procedures under way, nested ones included
    std::function<void()> eventStarts_;
    std::function<void()> eventEnds_;
};

} // namespace forms
