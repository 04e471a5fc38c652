#pragma once
// Form: the base of every dialog class. A dialog is a class named as the program names it
// (`Form1`, `Form16`), with its controls as members and its event procedures as methods:
//
//     class Form1 : public forms::Form {
//     public:
//         explicit Form1(Context& cx);
//         forms::ListBox List1{*this, "List1", {240, 240, 3135, 3630}, forms::MultiSelect::Simple};
//         forms::CommandButton Command1{*this, "Command1", {3720, 360, 1095, 495}, "确定(&Y)"};
//         void Form_Initialize() override;
//         void Command1_Click();
//     };
//     Form1::Form1(Context& cx) : Form("Form1"), cx_(cx)
//     {
//         setCaption("选择评估表");
//         setClientSize(5145, 4200);
//         Command1.onClick([this] { Command1_Click(); });
//     }
//
// Instances are made, shown and dropped by a Ui (ui.h): one instance per class at a time.

#include "forms/constants.h"
#include "forms/control.h"

#include <functional>
#include <initializer_list>
#include <string>
#include <vector>

namespace forms {

class Ui;
class CommandButton;

// What a renderer hears from the model: a control's or the form's own properties changed.
class FormObserver {
public:
    virtual ~FormObserver() = default;
    virtual void controlChanged(Control& control) = 0;
    virtual void formChanged() = 0;
};

enum class BorderStyle { None = 0, FixedSingle = 1, Sizable = 2, FixedDialog = 3, FixedToolWindow = 4 };
// Where a form's window first appears.
enum class StartUpPosition { Manual = 0, CenterOwner = 1, CenterScreen = 2, WindowsDefault = 3 };

class Form {
public:
    explicit Form(std::string name);
    Form(const Form&) = delete;
    Form& operator=(const Form&) = delete;
    virtual ~Form();

    // The class name ("Form16"): what transcripts and failure messages call the dialog.
    const std::string& name() const { return name_; }

    const std::string& caption() const { return caption_; }
    void setCaption(std::string caption);
    // The client area in twips.
    int clientWidth() const { return clientWidth_; }
    int clientHeight() const { return clientHeight_; }
    void setClientSize(int width, int height);
    bool topMost() const { return topMost_; }
    void setTopMost(bool on);
    BorderStyle borderStyle() const { return borderStyle_; }
    void setBorderStyle(BorderStyle style);
    bool showInTaskbar() const { return showInTaskbar_; }
    void setShowInTaskbar(bool on);
    // A picture resource for the window icon; empty for the program's.
    const std::string& icon() const { return icon_; }
    void setIcon(std::string path);

    // A picture drawn under the controls, stretched over the client area; empty for none.
    const std::string& picture() const { return picture_; }
    void setPicture(std::string path);
    StartUpPosition startUpPosition() const { return startUpPosition_; }
    void setStartUpPosition(StartUpPosition position);
    // On the screen: shown and not hidden.
    bool visible() const { return visible_; }
    bool modal() const { return modal_; }
    // Attached to a Ui (made by one and not yet unloaded).
    bool loaded() const { return ui_ != nullptr; }

    // The controls in the order they were built.
    const std::vector<Control*>& controls() const { return controls_; }
    Control* find(std::string_view name) const;
    // Controls by TabIndex. Built order unless setTabOrder says otherwise.
    std::vector<Control*> tabOrder() const;
    // Sets TabIndex 0, 1, … in the order given; controls not named follow in built order.
    void setTabOrder(std::initializer_list<Control*> order);

    CommandButton* defaultButton() const;
    CommandButton* cancelButton() const;

    // The Ui that made the form; using it on a form that is not loaded raises error 91.
    Ui& ui() const;
    // Me.Show, Me.Hide, Unload Me. unload() is false when Form_QueryUnload or Form_Unload cancelled.
    void show(int mode = vbModeless);
    void hide();
    bool unload();

    // Runs a piece of the form's code (an event procedure) at its boundary.
    void fire(const std::function<void()>& handler);

    void setObserver(FormObserver* observer) { observer_ = observer; }

    // Event procedures. QueryUnload receives Cancel and the unload mode (vbFormControlMenu,
    // vbFormCode, …); setting Cancel to non-zero keeps the form.
    virtual void Form_Initialize() {}
    virtual void Form_Load() {}
    virtual void Form_Activate() {}
    virtual void Form_QueryUnload(int& /*cancel*/, int /*unloadMode*/) {}
    virtual void Form_Unload(int& /*cancel*/) {}

private:
    friend class Control;
    friend class CommandButton;
    friend class Ui;
    void enrol(Control& control);
    void controlChanged(Control& control);
    void formChanged();

    std::string name_;
    std::string caption_;
    int clientWidth_ = 4800;
    int clientHeight_ = 3600;
    bool topMost_ = false;
    BorderStyle borderStyle_ = BorderStyle::FixedDialog;
    bool showInTaskbar_ = false;
    std::string icon_;
    std::string picture_;
    StartUpPosition startUpPosition_ = StartUpPosition::WindowsDefault;
    bool visible_ = false;
    bool modal_ = false;
    bool unloading_ = false;
    std::vector<Control*> controls_;
    Ui* ui_ = nullptr;
    FormObserver* observer_ = nullptr;
};

} // namespace forms
