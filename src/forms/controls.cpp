/*
 * Builds the concrete controls on top of Control: captioned ones, text box, check and option
 * buttons, pictures, lines and a progress bar. Most setters return at once on an equal value, and
 * otherwise store the new one and report it through changed(). Where an event follows, it is
 * raised after the store, so its handler reads the new state. Values outside a property's range
 * raise error 380, and controls that take no focus switch their tab stop off when built.
 */
#include "forms/controls.h"

#include "forms/constants.h"
#include "forms/form.h"
#include "office/automation/error.h"

#include <algorithm>
#include <cstdlib>

namespace forms {

namespace {
// Raises with the number named in constants.h, so form code can catch it by that number.
[[noreturn]] void invalidPropertyValue()
{
    office::raise(err::InvalidPropertyValue, "Invalid property value");
}

TwipRect boundingBox(const TwipLine& l)
{
    // Turns a line's two ends into the box that holds them, whichever way it runs: ends (300, 500)
    // and (100, 200) give left 100, top 200, width 200, height 300.
    return {std::min(l.x1, l.x2), std::min(l.y1, l.y2), std::abs(l.x2 - l.x1), std::abs(l.y2 - l.y1)};
}
} // namespace

CaptionedControl::CaptionedControl(Form& form, ControlKind kind, std::string name, TwipRect rect,
                                   std::string caption)
    : Control(form, kind, std::move(name), rect), caption_(std::move(caption))
{
}

CaptionedControl::CaptionedControl(Frame& frame, ControlKind kind, std::string name, TwipRect rect,
                                   std::string caption)
    : Control(frame, kind, std::move(name), rect), caption_(std::move(caption))
{
}

void CaptionedControl::setCaption(std::string caption)
{
    if (caption == caption_)
        return;
    caption_ = std::move(caption);
    changed();
}

Label::Label(Form& form, std::string name, TwipRect rect, std::string caption)
    : CaptionedControl(form, ControlKind::Label, std::move(name), rect, std::move(caption))
{
    // Labels take no focus; the tab order passes over them.
    setTabStop(false);
}

Label::Label(Frame& frame, std::string name, TwipRect rect, std::string caption)
    : CaptionedControl(frame, ControlKind::Label, std::move(name), rect, std::move(caption))
{
    setTabStop(false);
}

void Label::setAlignment(Alignment a)
{
    if (a == alignment_)
        return;
    alignment_ = a;
    changed();
}

void Label::setTransparent(bool on)
{
    if (on == transparent_)
        return;
    transparent_ = on;
    changed();
}

CommandButton::CommandButton(Form& form, std::string name, TwipRect rect, std::string caption)
    : CaptionedControl(form, ControlKind::CommandButton, std::move(name), rect, std::move(caption))
{
}

CommandButton::CommandButton(Frame& frame, std::string name, TwipRect rect, std::string caption)
    : CaptionedControl(frame, ControlKind::CommandButton, std::move(name), rect, std::move(caption))
{
}

void CommandButton::setDefault(bool on)
{
    // The form's current default button loses the flag first, so a second default moves the flag
    // rather than adding one; this clearing runs before the equality check.
    if (on)
        if (CommandButton* other = form().defaultButton(); other && other != this) {
            other->default_ = false;
            other->changed();
        }
    if (on == default_)
        return;
    default_ = on;
    changed();
}

void CommandButton::setCancel(bool on)
{
    // As with Default, the form's current cancel button gives up the flag before this one takes
    // it.
    if (on)
        if (CommandButton* other = form().cancelButton(); other && other != this) {
            other->cancel_ = false;
            other->changed();
        }
    if (on == cancel_)
        return;
    cancel_ = on;
    changed();
}

void CommandButton::setPicture(std::string path)
{
    if (path == picture_)
        return;
    picture_ = std::move(path);
    changed();
}

TextBox::TextBox(Form& form, std::string name, TwipRect rect, std::string text)
    : Control(form, ControlKind::TextBox, std::move(name), rect), text_(std::move(text))
{
}

TextBox::TextBox(Frame& frame, std::string name, TwipRect rect, std::string text)
    : Control(frame, ControlKind::TextBox, std::move(name), rect), text_(std::move(text))
{
}

void TextBox::setText(std::string text)
{
    if (text == text_)
        return;
    text_ = std::move(text);
    changed();
    // Change follows every text that differs, including text set by the program, and never an
    // equal one.
    raise(change_);
}

void TextBox::setMultiLine(bool on)
{
    // Unlike most setters, these report a change even when the value is the same.
    multiLine_ = on;
    changed();
}

void TextBox::setLocked(bool on)
{
    locked_ = on;
    changed();
}

void TextBox::setPasswordChar(char c)
{
    passwordChar_ = c;
    changed();
}

CheckBox::CheckBox(Form& form, std::string name, TwipRect rect, std::string caption)
    : CaptionedControl(form, ControlKind::CheckBox, std::move(name), rect, std::move(caption))
{
}

CheckBox::CheckBox(Frame& frame, std::string name, TwipRect rect, std::string caption)
    : CaptionedControl(frame, ControlKind::CheckBox, std::move(name), rect, std::move(caption))
{
}

void CheckBox::setValue(int value)
{
    // Only the three states of constants.h pass; 3 raises error 380 before anything is stored.
    if (value != vbUnchecked && value != vbChecked && value != vbGrayed)
        invalidPropertyValue();
    if (value == value_)
        return;
    value_ = value;
    changed();
    // Setting the value from code raises Click, as a click would; an unchanged value raises
    // nothing.
    raiseClick();
}

OptionButton::OptionButton(Form& form, std::string name, TwipRect rect, std::string caption)
    : CaptionedControl(form, ControlKind::OptionButton, std::move(name), rect, std::move(caption))
{
}

OptionButton::OptionButton(Frame& frame, std::string name, TwipRect rect, std::string caption)
    : CaptionedControl(frame, ControlKind::OptionButton, std::move(name), rect, std::move(caption))
{
}

void OptionButton::setValue(bool on)
{
    if (on == value_)
        return;
    // Buttons group by container: those in the same frame, or all on the form itself, lose their
    // value, while a button in another frame keeps its own. The kind check is what lets the cast
    // treat the control as an OptionButton.
    if (on)
        for (Control* c : form().controls())
            if (c != this && c->kind() == ControlKind::OptionButton && c->container() == container()) {
                auto& other = static_cast<OptionButton&>(*c);
                if (other.value_) {
                    // A button switched off here gets no Click; only the one switched on does.
                    other.value_ = false;
                    other.changed();
                }
            }
    value_ = on;
    changed();
    if (on)
        raiseClick();
}

Frame::Frame(Form& form, std::string name, TwipRect rect, std::string caption)
    : CaptionedControl(form, ControlKind::Frame, std::move(name), rect, std::move(caption))
{
    setTabStop(false);
}

Frame::Frame(Frame& frame, std::string name, TwipRect rect, std::string caption)
    : CaptionedControl(frame, ControlKind::Frame, std::move(name), rect, std::move(caption))
{
    setTabStop(false);
}

Image::Image(Form& form, std::string name, TwipRect rect, std::string picture)
    : Image(form, ControlKind::Image, std::move(name), rect, std::move(picture))
{
}

Image::Image(Frame& frame, std::string name, TwipRect rect, std::string picture)
    : Image(frame, ControlKind::Image, std::move(name), rect, std::move(picture))
{
}

// Takes the kind so that PictureBox shares Image's picture handling while reporting its own kind.
Image::Image(Form& form, ControlKind kind, std::string name, TwipRect rect, std::string picture)
    : Control(form, kind, std::move(name), rect), picture_(std::move(picture))
{
    setTabStop(false);
}

Image::Image(Frame& frame, ControlKind kind, std::string name, TwipRect rect, std::string picture)
    : Control(frame, kind, std::move(name), rect), picture_(std::move(picture))
{
    setTabStop(false);
}

void Image::setPicture(std::string path)
{
    if (path == picture_)
        return;
    picture_ = std::move(path);
    changed();
}

void Image::setStretch(bool on)
{
    stretch_ = on;
    changed();
}

PictureBox::PictureBox(Form& form, std::string name, TwipRect rect, std::string picture)
    : Image(form, ControlKind::PictureBox, std::move(name), rect, std::move(picture))
{
}

PictureBox::PictureBox(Frame& frame, std::string name, TwipRect rect, std::string picture)
    : Image(frame, ControlKind::PictureBox, std::move(name), rect, std::move(picture))
{
}

Line::Line(Form& form, std::string name, TwipLine ends)
    : Control(form, ControlKind::Line, std::move(name), boundingBox(ends)), ends_(ends)
{
    setTabStop(false);
}

Line::Line(Frame& frame, std::string name, TwipLine ends)
    : Control(frame, ControlKind::Line, std::move(name), boundingBox(ends)), ends_(ends)
{
    setTabStop(false);
}

void Line::setEnds(TwipLine ends)
{
    ends_ = ends;
    // setRect reports only a changed box, and ends can move inside the same box, as (0, 0)–(100,
    // 100) becoming (0, 100)–(100, 0); so changed() runs again in any case.
    setRect(boundingBox(ends));
    changed();
}

ProgressBar::ProgressBar(Form& form, std::string name, TwipRect rect)
    : Control(form, ControlKind::ProgressBar, std::move(name), rect)
{
    setTabStop(false);
}

ProgressBar::ProgressBar(Frame& frame, std::string name, TwipRect rect)
    : Control(frame, ControlKind::ProgressBar, std::move(name), rect)
{
    setTabStop(false);
}

void ProgressBar::setRange(int min, int max)
{
    // An empty or reversed range is refused: 5, 5 raises error 380 and keeps the old bounds.
    if (min >= max)
        invalidPropertyValue();
    min_ = min;
    max_ = max;
    // The current value is pulled into the new range: 80 with a range of 0 to 50 becomes 50.
    value_ = std::clamp(value_, min_, max_);
    changed();
}

void ProgressBar::setValue(int value)
{
    // A value outside the current bounds is refused, not clamped.
    if (value < min_ || value > max_)
        invalidPropertyValue();
    if (value == value_)
        return;
    value_ = value;
    changed();
}

} // namespace forms
