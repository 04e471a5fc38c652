/*
 * Keeps the entries and current index shared by list boxes and combo boxes, plus the selection or
 * field text each one adds. ListControl edits the entry vector, shifts listIndex_ to follow the
 * entries, then calls the inserted, removed or cleared hook so the subclass adjusts its own state,
 * and finally changed to notify the form. ListBox keeps a flag per entry for multiple selection,
 * parallel to items_; ComboBox keeps the field's text. Setters raise Click or Change last, after
 * state and notification.
 */
#include "forms/list_controls.h"

#include "forms/constants.h"
#include "office/automation/error.h"

namespace forms {

namespace {
[[noreturn]] void invalidArgument()
{
    office::raise(office::err::InvalidProcedureCall, "Invalid procedure call or argument");
}
[[noreturn]] void invalidPropertyValue()
{
    office::raise(err::InvalidPropertyValue, "Invalid property value");
}
} // namespace

// ---- ListControl ----

void ListControl::checkIndex(int index) const
{
    // Error 381 for List, setList and Selected; AddItem and RemoveItem report a bad index as error
    // 5 instead.
    if (index < 0 || index >= listCount())
        office::raise(err::InvalidPropertyArrayIndex, "Invalid property array index");
}

const std::string& ListControl::list(int index) const
{
    checkIndex(index);
    return items_[static_cast<std::size_t>(index)];
}

void ListControl::setList(int index, std::string text)
{
    checkIndex(index);
    items_[static_cast<std::size_t>(index)] = std::move(text);
    changed();
}

int ListControl::indexOf(std::string_view text) const
{
    for (std::size_t i = 0; i < items_.size(); ++i)
        if (items_[i] == text)
            return static_cast<int>(i);
    return -1;
}

void ListControl::addItem(std::string text, std::optional<int> index)
{
    // Inserting accepts ListCount itself, which appends, unlike the other index checks.
    const int at = index.value_or(listCount());
    if (at < 0 || at > listCount())
        invalidArgument();
    items_.insert(items_.begin() + at, std::move(text));
    // The current entry moves with its text: current 2, insert at 1 gives current 3; insert at 3
    // leaves it at 2; -1 stays -1.
    if (listIndex_ >= at)
        ++listIndex_;
    inserted(at);
    changed();
}

void ListControl::removeItem(int index)
{
    if (index < 0 || index >= listCount())
        invalidArgument();
    items_.erase(items_.begin() + index);
    // With current 2: removing 2 leaves none, removing 0 makes it 1, removing 3 keeps 2.
    if (listIndex_ == index)
        listIndex_ = -1;
    else if (listIndex_ > index)
        --listIndex_;
    // The hook runs after listIndex_ is adjusted, so ComboBox::removed sees -1 when the current
    // entry was removed.
    removed(index);
    changed();
}

void ListControl::clear()
{
    items_.clear();
    listIndex_ = -1;
    cleared();
    changed();
}

// ---- ListBox ----

ListBox::ListBox(Form& form, std::string name, TwipRect rect, MultiSelect multi)
    : ListControl(form, ControlKind::ListBox, std::move(name), rect), multi_(multi)
{
}

ListBox::ListBox(Frame& frame, std::string name, TwipRect rect, MultiSelect multi)
    : ListControl(frame, ControlKind::ListBox, std::move(name), rect), multi_(multi)
{
}

void ListBox::setListIndex(int index)
{
    if (index < -1 || index >= listCount())
        invalidPropertyValue();
    // Setting the same index again raises no Click.
    if (index == listIndex_)
        return;
    // With multiple selection this moves only the focus; selected_ is left as it was.
    listIndex_ = index;
    changed();
    raiseClick();
}

bool ListBox::selected(int index) const
{
    checkIndex(index);
    // With single selection selected_ is not consulted; the current entry is the selected one.
    if (!isMultiSelect())
        return index == listIndex_;
    return selected_[static_cast<std::size_t>(index)];
}

void ListBox::setSelected(int index, bool on)
{
    checkIndex(index);
    if (!isMultiSelect()) {
        if (on)
            setListIndex(index);
        else if (index == listIndex_)
            setListIndex(-1);
        return;
    }
    const auto i = static_cast<std::size_t>(index);
    // Returns only when both the flag and the focus are already as asked; the same flag on a
    // different entry still moves the focus and raises Click.
    if (selected_[i] == on && listIndex_ == index)
        return;
    selected_[i] = on;
    listIndex_ = index;
    changed();
    raiseClick();
}

int ListBox::selCount() const
{
    if (!isMultiSelect())
        return listIndex_ >= 0 ? 1 : 0;
    int n = 0;
    for (bool s : selected_)
        n += s ? 1 : 0;
    return n;
}

std::string ListBox::text() const
{
    return listIndex_ >= 0 ? items_[static_cast<std::size_t>(listIndex_)] : std::string();
}

void ListBox::inserted(int index)
{
    // Keeps selected_ the same length as items_ so each flag stays with its entry as others are
    // inserted or removed.
    selected_.insert(selected_.begin() + index, false);
}

void ListBox::removed(int index)
{
    selected_.erase(selected_.begin() + index);
}

void ListBox::cleared()
{
    selected_.clear();
}

// ---- ComboBox ----

ComboBox::ComboBox(Form& form, std::string name, TwipRect rect, ComboStyle style)
    : ListControl(form, ControlKind::ComboBox, std::move(name), rect), style_(style)
{
}

ComboBox::ComboBox(Frame& frame, std::string name, TwipRect rect, ComboStyle style)
    : ListControl(frame, ControlKind::ComboBox, std::move(name), rect), style_(style)
{
}

void ComboBox::assignText(std::string text)
{
    // Compared before the move, since text is moved from afterwards.
    const bool differs = text != text_;
    text_ = std::move(text);
    changed();
    // A drop-down list has no edit field to change, so it raises no Change. The event comes last:
    // its procedure may unload the form.
    if (differs && style_ != ComboStyle::DropdownList)
        raise(change_);
}

void ComboBox::setText(std::string text)
{
    const int match = indexOf(text);
    // An empty text is accepted even when no entry matches, leaving none current.
    if (style_ == ComboStyle::DropdownList && match < 0 && !text.empty())
        office::raise(office::err::ReadOnlyProperty, "'Text' property is read-only");
    // listIndex_ is set directly, so choosing an entry through setText raises Change when the text
    // differs, never Click.
    listIndex_ = match;
    assignText(std::move(text));
}

void ComboBox::typeText(std::string text)
{
    listIndex_ = -1;
    assignText(std::move(text));
}

void ComboBox::setListIndex(int index)
{
    if (index < -1 || index >= listCount())
        invalidPropertyValue();
    if (index == listIndex_)
        return;
    listIndex_ = index;
    // The text is written directly instead of through assignText, so choosing an entry raises
    // Click but never Change.
    text_ = index >= 0 ? items_[static_cast<std::size_t>(index)] : std::string();
    changed();
    raiseClick();
}

void ComboBox::inserted(int) {}

void ComboBox::removed(int)
{
    // Removing the current entry of a drop-down list empties its field; an editable combo keeps
    // whatever text it shows.
    if (listIndex_ < 0 && style_ == ComboStyle::DropdownList)
        text_.clear();
}

void ComboBox::cleared()
{
    text_.clear();
}

} // namespace forms
