#pragma once
// The base of every control on a form: its name, kind, place in twips (relative to its container:
// the form or a frame), Enabled, Visible, tab order and tool tip, and the Click event.
//
// Controls are members of their form class and enrol with the form when they are built:
//     CommandButton Command1{*this, "Command1", {3720, 360, 1095, 495}, "确定(&Y)"};
//     Label Label1{Frame1, "Label1", {240, 360, 975, 255}, "选择科目："};   // inside a frame

#include "forms/geometry.h"

#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace forms {

class Form;
class Frame;

enum class ControlKind {
    Label,
    CommandButton,
    TextBox,
    ListBox,
    ComboBox,
    CheckBox,
    OptionButton,
    Frame,
    Image,
    PictureBox,
    Line,
    ProgressBar
};
std::string_view kindName(ControlKind kind);

// The access key of a caption: the character after a single '&', upper-cased ("确定(&Y)" → 'Y');
// "&&" is a literal ampersand.
std::optional<char> accelerator(std::string_view caption);
// The caption as displayed, without the marking '&' ("确定(&Y)" → "确定(Y)", "A&&B" → "A&B").
std::string displayCaption(std::string_view caption);

// A control's font: the face (empty for the dialogs' own), the size in points and boldness. A face
// the machine lacks is drawn with the renderer's CJK faces.
struct Font {
    std::string name;
    double size = 9;
    bool bold = false;
    friend bool operator==(const Font&, const Font&) = default;
};

class Control {
public:
    Control(const Control&) = delete;
    Control& operator=(const Control&) = delete;
    virtual ~Control() = default;

    ControlKind kind() const { return kind_; }
    const std::string& name() const { return name_; }
    Form& form() const { return form_; }
    // The frame the control sits in; null when it sits on the form itself.
    Frame* container() const { return container_; }

    // Left, Top, Width, Height in twips, relative to the container.
    const TwipRect& rect() const { return rect_; }
    void setRect(TwipRect r);

    bool enabled() const { return enabled_; }
    void setEnabled(bool on);
    bool visible() const { return visible_; }
    void setVisible(bool on);
    // Whether the user can reach the control: it and every frame around it visible and enabled.
    bool reachable() const;

    int tabIndex() const { return tabIndex_; }
    bool tabStop() const { return tabStop_; }
    void setTabStop(bool on);
    const std::string& toolTipText() const { return toolTip_; }
    void setToolTipText(std::string text);
    const Font& font() const { return font_; }
    void setFont(Font font);

    // The Click event handler (`Command1_Click`); the form sets it in its constructor.
    void onClick(std::function<void()> handler) { click_ = std::move(handler); }
    // Raises Click as if the control had been clicked: runs the handler at its boundary.
    void raiseClick();

protected:
    Control(Form& form, ControlKind kind, std::string name, TwipRect rect);
    Control(Frame& frame, ControlKind kind, std::string name, TwipRect rect);

    // Tells the form's renderer that the control's state changed.
    void changed();
    // Runs a handler of the form's code at its boundary; an empty handler does nothing.
    void raise(const std::function<void()>& handler);

private:
    friend class Form;
    Form& form_;
    Frame* container_ = nullptr;
    ControlKind kind_;
    std::string name_;
    TwipRect rect_;
    bool enabled_ = true;
    bool visible_ = true;
    bool tabStop_ = true;
    int tabIndex_ = 0;
    std::string toolTip_;
    Font font_;
    std::function<void()> click_;
};

} // namespace forms
