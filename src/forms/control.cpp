/*
 * Gives every control its shared behavior: the name of its kind, the access key and shown text of
 * a caption, and the base Control's state. Each control enrols with its form while it is built, so
 * the form knows it before any handler can run. Drawing setters store a new value and pass the
 * control to the form's controlChanged through changed() only when the value differs. Handlers run
 * through the form's fire.
 */
#include "forms/control.h"

#include "forms/controls.h"
#include "forms/form.h"

namespace forms {

std::string_view kindName(ControlKind kind)
{
    switch (kind) {
    case ControlKind::Label: return "Label";
    case ControlKind::CommandButton: return "CommandButton";
    case ControlKind::TextBox: return "TextBox";
    case ControlKind::ListBox: return "ListBox";
    case ControlKind::ComboBox: return "ComboBox";
    case ControlKind::CheckBox: return "CheckBox";
    case ControlKind::OptionButton: return "OptionButton";
    case ControlKind::Frame: return "Frame";
    case ControlKind::Image: return "Image";
    case ControlKind::PictureBox: return "PictureBox";
    case ControlKind::Line: return "Line";
    case ControlKind::ProgressBar: return "ProgressBar";
    }
    // Reached only by a value outside the named kinds, which still gets a name.
    return "Control";
}

std::optional<char> accelerator(std::string_view caption)
{
    // Stops one short of the end, so a trailing '&' has no key after it and gives none; "A&&B&c"
    // skips the pair and returns 'C'.
    for (std::size_t i = 0; i + 1 < caption.size(); ++i) {
        if (caption[i] != '&')
            continue;
        const char next = caption[i + 1];
        if (next == '&') {
            ++i; // "&&" is a literal ampersand
            continue;
        }
        // The search ends here and does not look for a later '&'.
        if (static_cast<unsigned char>(next) >= 0x80)
            return std::nullopt; // only ASCII keys serve as access keys
        return static_cast<char>(next >= 'a' && next <= 'z' ? next - 'a' + 'A' : next);
    }
    return std::nullopt;
}

std::string displayCaption(std::string_view caption)
{
    std::string out;
    out.reserve(caption.size());
    for (std::size_t i = 0; i < caption.size(); ++i) {
        // A trailing '&' has nothing to mark and is kept, while "&&" keeps its second '&'.
        if (caption[i] == '&' && i + 1 < caption.size())
            ++i;
        out += caption[i];
    }
    return out;
}

Control::Control(Form& form, ControlKind kind, std::string name, TwipRect rect)
    : form_(form), kind_(kind), name_(std::move(name)), rect_(rect)
{
    form_.enrol(*this);
}

Control::Control(Frame& frame, ControlKind kind, std::string name, TwipRect rect)
    : form_(frame.form()), container_(&frame), kind_(kind), name_(std::move(name)), rect_(rect)
{
    form_.enrol(*this);
}

void Control::setRect(TwipRect r)
{
    if (r == rect_)
        return;
    rect_ = r;
    changed();
}

void Control::setEnabled(bool on)
{
    if (on == enabled_)
        return;
    enabled_ = on;
    changed();
}

void Control::setVisible(bool on)
{
    if (on == visible_)
        return;
    visible_ = on;
    changed();
}

bool Control::reachable() const
{
    // Walks from the control out through its frames; a disabled or hidden frame makes everything
    // inside it unreachable.
    for (const Control* c = this; c; c = c->container_)
        if (!c->enabled_ || !c->visible_)
            return false;
    return true;
}

void Control::setTabStop(bool on)
{
    // The renderer is not told, since a tab stop changes nothing drawn.
    tabStop_ = on;
}

void Control::setToolTipText(std::string text)
{
    if (text == toolTip_)
        return;
    toolTip_ = std::move(text);
    changed();
}

void Control::setFont(Font font)
{
    if (font == font_)
        return;
    font_ = std::move(font);
    changed();
}

void Control::raiseClick()
{
    raise(click_);
}

void Control::changed()
{
    form_.controlChanged(*this);
}

void Control::raise(const std::function<void()>& handler)
{
    if (handler)
        form_.fire(handler);
}

} // namespace forms
