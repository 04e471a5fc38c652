#pragma once
// ListBox and ComboBox: a list of text entries in insertion order, counted from 0, and the current
// entry ListIndex (-1 when there is none).
//
// Selection rules of ListBox:
//  - single selection: the selected entry is the current one; Selected(i) = True makes i current,
//    Selected(i) = False on the current entry leaves none;
//  - multiple selection (Simple or Extended): each entry is selected on its own; Selected(i) also
//    moves the current entry (the focus) to i, and ListIndex moves the focus without changing
//    which entries are selected.
// Removing the current entry leaves none current; entries after a removed or inserted one keep
// their selection and move with it. Every change of ListIndex or of a selection raises Click.

#include "forms/control.h"

#include <optional>
#include <string>
#include <vector>

namespace forms {

class ListControl : public Control {
public:
    int listCount() const { return static_cast<int>(items_.size()); }
    // List(i); an index outside 0..ListCount-1 is error 381.
    const std::string& list(int index) const;
    void setList(int index, std::string text);
    const std::vector<std::string>& items() const { return items_; }
    // The index of the first entry equal to the text, or -1.
    int indexOf(std::string_view text) const;

    // AddItem text[, index]: appends, or inserts before the index (0..ListCount, else error 5).
    void addItem(std::string text, std::optional<int> index = std::nullopt);
    // RemoveItem index (0..ListCount-1, else error 5).
    void removeItem(int index);
    void clear();

    int listIndex() const { return listIndex_; }

protected:
    using Control::Control;
    void checkIndex(int index) const;
    virtual void inserted(int index) = 0;
    virtual void removed(int index) = 0;
    virtual void cleared() = 0;

    std::vector<std::string> items_;
    int listIndex_ = -1;
};

enum class MultiSelect { None = 0, Simple = 1, Extended = 2 };

class ListBox : public ListControl {
public:
    ListBox(Form& form, std::string name, TwipRect rect, MultiSelect multi = MultiSelect::None);
    ListBox(Frame& frame, std::string name, TwipRect rect, MultiSelect multi = MultiSelect::None);

    MultiSelect multiSelect() const { return multi_; }
    bool isMultiSelect() const { return multi_ != MultiSelect::None; }

    // -1..ListCount-1, else error 380.
    void setListIndex(int index);
    bool selected(int index) const;
    void setSelected(int index, bool on);
    int selCount() const;
    // The current entry's text; "" when none is current.
    std::string text() const;

protected:
    void inserted(int index) override;
    void removed(int index) override;
    void cleared() override;

private:
    MultiSelect multi_;
    std::vector<bool> selected_; // used with multiple selection
};

enum class ComboStyle { DropdownCombo = 0, Simple = 1, DropdownList = 2 };

// A combo box: an edit field (or, for a drop-down list, a fixed field) over a list. Choosing an
// entry (ListIndex) puts its text into the field and raises Click; a text typed by the user chooses
// no entry and raises Change.
class ComboBox : public ListControl {
public:
    ComboBox(Form& form, std::string name, TwipRect rect, ComboStyle style = ComboStyle::DropdownCombo);
    ComboBox(Frame& frame, std::string name, TwipRect rect, ComboStyle style = ComboStyle::DropdownCombo);

    ComboStyle style() const { return style_; }

    const std::string& text() const { return text_; }
    // Text from code: an entry of equal text becomes current, otherwise none. A drop-down list
    // only takes the text of one of its entries (error 383 otherwise).
    void setText(std::string text);
    // Text typed by the user: no entry is current afterwards. Raises Change.
    void typeText(std::string text);

    // -1..ListCount-1, else error 380. Choosing an entry shows its text; -1 empties the field.
    void setListIndex(int index);

    void onChange(std::function<void()> handler) { change_ = std::move(handler); }

protected:
    void inserted(int index) override;
    void removed(int index) override;
    void cleared() override;

private:
    void assignText(std::string text);
    ComboStyle style_;
    std::string text_;
    std::function<void()> change_;
};

} // namespace forms
