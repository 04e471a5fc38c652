#pragma once
// The simple controls: Label, CommandButton, TextBox, CheckBox, OptionButton, Frame, Image,
// PictureBox, Line and ProgressBar. List boxes and combo boxes are in list_controls.h.
//
// Setting a property from code raises the same events as the user's action does in the runtime
// these dialogs come from: a CheckBox or OptionButton value raises Click, a TextBox text raises
// Change — each only when the value really changes.

#include "forms/control.h"

#include <string>

namespace forms {

// A control with a caption that may carry an accelerator ("确定(&Y)").
class CaptionedControl : public Control {
public:
    const std::string& caption() const { return caption_; }
    void setCaption(std::string caption);
    std::optional<char> accessKey() const { return accelerator(caption_); }

protected:
    CaptionedControl(Form& form, ControlKind kind, std::string name, TwipRect rect, std::string caption);
    CaptionedControl(Frame& frame, ControlKind kind, std::string name, TwipRect rect, std::string caption);

private:
    std::string caption_;
};

enum class Alignment { Left = 0, Right = 1, Center = 2 };

class Label : public CaptionedControl {
public:
    Label(Form& form, std::string name, TwipRect rect, std::string caption = {});
    Label(Frame& frame, std::string name, TwipRect rect, std::string caption = {});

    Alignment alignment() const { return alignment_; }
    void setAlignment(Alignment a);
    // BackStyle: a transparent label lets the form's background show through.
    bool transparent() const { return transparent_; }
    void setTransparent(bool on);

private:
    Alignment alignment_ = Alignment::Left;
    bool transparent_ = false;
};

class CommandButton : public CaptionedControl {
public:
    CommandButton(Form& form, std::string name, TwipRect rect, std::string caption = {});
    CommandButton(Frame& frame, std::string name, TwipRect rect, std::string caption = {});

    // The default button answers Enter, the cancel button Esc; at most one of each per form, so
    // making one the default takes the role from the other.
    bool isDefault() const { return default_; }
    void setDefault(bool on);
    bool isCancel() const { return cancel_; }
    void setCancel(bool on);

    // An icon shown on the button (a resource path); empty for a text button.
    const std::string& picture() const { return picture_; }
    void setPicture(std::string path);

    // Value = True: clicks the button from code.
    void press() { raiseClick(); }

private:
    bool default_ = false;
    bool cancel_ = false;
    std::string picture_;
};

class TextBox : public Control {
public:
    TextBox(Form& form, std::string name, TwipRect rect, std::string text = {});
    TextBox(Frame& frame, std::string name, TwipRect rect, std::string text = {});

    const std::string& text() const { return text_; }
    // Raises Change when the text differs from before.
    void setText(std::string text);

    bool multiLine() const { return multiLine_; }
    void setMultiLine(bool on);
    // A locked text box shows its text but the user cannot type into it.
    bool locked() const { return locked_; }
    void setLocked(bool on);
    // The character shown instead of each typed one; 0 for none.
    char passwordChar() const { return passwordChar_; }
    void setPasswordChar(char c);

    void onChange(std::function<void()> handler) { change_ = std::move(handler); }

private:
    std::string text_;
    bool multiLine_ = false;
    bool locked_ = false;
    char passwordChar_ = 0;
    std::function<void()> change_;
};

class CheckBox : public CaptionedControl {
public:
    CheckBox(Form& form, std::string name, TwipRect rect, std::string caption = {});
    CheckBox(Frame& frame, std::string name, TwipRect rect, std::string caption = {});

    // vbUnchecked, vbChecked or vbGrayed; anything else is error 380. A change raises Click.
    int value() const { return value_; }
    void setValue(int value);

private:
    int value_ = 0;
};

// Option buttons form one group per container: the form, or each frame.
class OptionButton : public CaptionedControl {
public:
    OptionButton(Form& form, std::string name, TwipRect rect, std::string caption = {});
    OptionButton(Frame& frame, std::string name, TwipRect rect, std::string caption = {});

    bool value() const { return value_; }
    // True clears the other buttons of the group and raises Click; False only clears this one.
    void setValue(bool on);

private:
    bool value_ = false;
};

class Frame : public CaptionedControl {
public:
    Frame(Form& form, std::string name, TwipRect rect, std::string caption = {});
    Frame(Frame& frame, std::string name, TwipRect rect, std::string caption = {});
};

// A picture without a border (Image) or in a box with one (PictureBox): icons of dialogs.
class Image : public Control {
public:
    Image(Form& form, std::string name, TwipRect rect, std::string picture = {});
    Image(Frame& frame, std::string name, TwipRect rect, std::string picture = {});

    const std::string& picture() const { return picture_; }
    void setPicture(std::string path);
    bool stretch() const { return stretch_; }
    void setStretch(bool on);

protected:
    Image(Form& form, ControlKind kind, std::string name, TwipRect rect, std::string picture);
    Image(Frame& frame, ControlKind kind, std::string name, TwipRect rect, std::string picture);

private:
    std::string picture_;
    bool stretch_ = false;
};

class PictureBox : public Image {
public:
    PictureBox(Form& form, std::string name, TwipRect rect, std::string picture = {});
    PictureBox(Frame& frame, std::string name, TwipRect rect, std::string picture = {});
};

// A line from (X1, Y1) to (X2, Y2) in twips; its rect is the box around the two ends.
struct TwipLine {
    int x1 = 0, y1 = 0, x2 = 0, y2 = 0;
    friend bool operator==(const TwipLine&, const TwipLine&) = default;
};

class Line : public Control {
public:
    Line(Form& form, std::string name, TwipLine ends);
    Line(Frame& frame, std::string name, TwipLine ends);

    const TwipLine& ends() const { return ends_; }
    void setEnds(TwipLine ends);

private:
    TwipLine ends_;
};

class ProgressBar : public Control {
public:
    ProgressBar(Form& form, std::string name, TwipRect rect);
    ProgressBar(Frame& frame, std::string name, TwipRect rect);

    int min() const { return min_; }
    int max() const { return max_; }
    void setRange(int min, int max); // min < max, else error 380; the value is kept inside
    int value() const { return value_; }
    void setValue(int value);        // outside min..max is error 380

private:
    int min_ = 0;
    int max_ = 100;
    int value_ = 0;
};

} // namespace forms
