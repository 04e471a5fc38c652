#pragma once
// Typed handles over the late-bound word-processor objects, for the commands: each method is one
// call by member name, so the same code runs against an in-process object or a remote proxy.
//   wd::Selection sel = app.Selection();
//   sel.Find().setText("PH1");
//   sel.Find().Replacement().setText("值");
//   sel.Find().Execute(wd::ReplaceAll);

#include "office/automation/object.h"
#include "office/automation/vb.h"
#include "office/word/constants.h"

#include <optional>
#include <string>

namespace office::wd {

using office::Args;
using office::Variant;

class Range;
class Fields;

class Field : public Handle
{
  public:
    using Handle::Handle;
    long Type() const { return static_cast<long>(get("Type").number()); }
    Range Code() const;
    Range Result() const;
    bool Update() const { return vb::CBool(call("Update")); }
    void Unlink() const { call("Unlink"); }
};

class Fields : public Handle
{
  public:
    using Handle::Handle;
    long Count() const { return static_cast<long>(get("Count").number()); }
    Field Item(long index) const { return callAs<Field>("Item", {index}); }
    Field operator()(long index) const { return Item(index); }
    long Update() const { return static_cast<long>(call("Update").number()); }
    void Unlink() const { call("Unlink"); }
    Field Add(const Range& range, const std::string& text) const;
};

class Range : public Handle
{
  public:
    using Handle::Handle;
    std::string Text() const { return get("Text").string(); }
    void setText(const std::string& text) const { put("Text", text); }
    long Start() const { return static_cast<long>(get("Start").number()); }
    long End() const { return static_cast<long>(get("End").number()); }
    wd::Fields Fields() const { return getAs<wd::Fields>("Fields"); }
    void Select() const { call("Select"); }
};

inline Range Field::Code() const
{
    return getAs<Range>("Code");
}
inline Range Field::Result() const
{
    return getAs<Range>("Result");
}
inline Field Fields::Add(const Range& range, const std::string& text) const
{
    return callAs<Field>("Add", Args().named("Range", range.asVariant()).named("Text", text));
}

class Replacement : public Handle
{
  public:
    using Handle::Handle;
    std::string Text() const { return get("Text").string(); }
    void setText(const std::string& text) const { put("Text", text); }
};

class Find : public Handle
{
  public:
    using Handle::Handle;
    std::string Text() const { return get("Text").string(); }
    void setText(const std::string& text) const { put("Text", text); }
    wd::Replacement Replacement() const { return getAs<wd::Replacement>("Replacement"); }
    // Finds the next occurrence after the selection and selects it.
    bool Execute() const { return vb::CBool(call("Execute")); }
    // Execute with Replace:= (and Forward:= when given); the other arguments omitted.
    bool Execute(long replace) const { return vb::CBool(call("Execute", Args().named("Replace", replace))); }
    bool Execute(long replace, bool forward) const
    {
        return vb::CBool(call("Execute", Args().named("Forward", forward).named("Replace", replace)));
    }
    // The same with FindText:= and ReplaceWith:=, which become Text and Replacement.Text as setting
    // them first would: one call where that takes four.
    bool Execute(const std::string& findText, const std::string& replaceWith, long replace,
                 std::optional<bool> forward = std::nullopt) const
    {
        Args args;
        args.named("FindText", findText);
        if (forward) args.named("Forward", *forward);
        args.named("ReplaceWith", replaceWith).named("Replace", replace);
        return vb::CBool(call("Execute", args));
    }
};

class Selection : public Handle
{
  public:
    using Handle::Handle;
    std::string Text() const { return get("Text").string(); }
    long Start() const { return static_cast<long>(get("Start").number()); }
    long End() const { return static_cast<long>(get("End").number()); }
    long StoryType() const { return static_cast<long>(get("StoryType").number()); }
    wd::Range Range() const { return getAs<wd::Range>("Range"); }
    wd::Fields Fields() const { return getAs<wd::Fields>("Fields"); }
    wd::Find Find() const { return getAs<wd::Find>("Find"); }
    void GoTo(long what, const std::string& name) const
    {
        call("GoTo", Args().named("What", what).named("Name", name));
    }
    void WholeStory() const { call("WholeStory"); }
    void SetRange(long start, long end) const { call("SetRange", {start, end}); }
    void TypeText(const std::string& text) const { call("TypeText", Args().named("Text", text)); }
    void MoveUp(long unit, long count) const
    {
        call("MoveUp", Args().named("Unit", unit).named("Count", count));
    }
    void HomeKey(long unit = wd::Story) const { call("HomeKey", Args().named("Unit", unit)); }
    void EndKey(long unit = wd::Story) const { call("EndKey", Args().named("Unit", unit)); }
};

class View : public Handle
{
  public:
    using Handle::Handle;
    long SeekView() const { return static_cast<long>(get("SeekView").number()); }
    void setSeekView(long view) const { put("SeekView", view); }
};

class Pane : public Handle
{
  public:
    using Handle::Handle;
    wd::View View() const { return getAs<wd::View>("View"); }
};

class Window : public Handle
{
  public:
    using Handle::Handle;
    wd::Selection Selection() const { return getAs<wd::Selection>("Selection"); }
    Pane ActivePane() const { return getAs<Pane>("ActivePane"); }
    wd::View View() const { return getAs<wd::View>("View"); }
    void Activate() const { call("Activate"); }
};

class Cell : public Handle
{
  public:
    using Handle::Handle;
    wd::Range Range() const { return getAs<wd::Range>("Range"); }
};

class Table : public Handle
{
  public:
    using Handle::Handle;
    wd::Cell Cell(long row, long column) const { return callAs<wd::Cell>("Cell", {row, column}); }
};

class Tables : public Handle
{
  public:
    using Handle::Handle;
    long Count() const { return static_cast<long>(get("Count").number()); }
    Table Item(long index) const { return callAs<Table>("Item", {index}); }
    Table operator()(long index) const { return Item(index); }
};

class HeaderFooter : public Handle
{
  public:
    using Handle::Handle;
    wd::Range Range() const { return getAs<wd::Range>("Range"); }
};

class Section : public Handle
{
  public:
    using Handle::Handle;
    HeaderFooter Headers(long index) const { return callAs<HeaderFooter>("Headers", {index}); }
};

class Sections : public Handle
{
  public:
    using Handle::Handle;
    long Count() const { return static_cast<long>(get("Count").number()); }
    Section Item(long index) const { return callAs<Section>("Item", {index}); }
    Section operator()(long index) const { return Item(index); }
};

class Bookmark : public Handle
{
  public:
    using Handle::Handle;
    wd::Range Range() const { return getAs<wd::Range>("Range"); }
};

class Bookmarks : public Handle
{
  public:
    using Handle::Handle;
    bool Exists(const std::string& name) const { return vb::CBool(call("Exists", {name})); }
    Bookmark Item(const std::string& name) const { return callAs<Bookmark>("Item", {name}); }
};

class Document : public Handle
{
  public:
    using Handle::Handle;
    std::string Name() const { return get("Name").string(); }
    std::string FullName() const { return get("FullName").string(); }
    bool Saved() const { return vb::CBool(get("Saved")); }
    Window ActiveWindow() const { return getAs<Window>("ActiveWindow"); }
    wd::Tables Tables() const { return getAs<wd::Tables>("Tables"); }
    wd::Sections Sections() const { return getAs<wd::Sections>("Sections"); }
    wd::Fields Fields() const { return getAs<wd::Fields>("Fields"); }
    wd::Bookmarks Bookmarks() const { return getAs<wd::Bookmarks>("Bookmarks"); }
    wd::Range Content() const { return getAs<wd::Range>("Content"); }
    void Activate() const { call("Activate"); }
    void Save() const { call("Save"); }
    void SaveAs(const std::string& path) const { call("SaveAs", Args().named("FileName", path)); }
    void Close(long saveChanges = DoNotSaveChanges) const { call("Close", {saveChanges}); }
};

class Documents : public Handle
{
  public:
    using Handle::Handle;
    long Count() const { return static_cast<long>(get("Count").number()); }
    Document Item(const Variant& index) const { return callAs<Document>("Item", {index}); }
    Document operator()(const Variant& index) const { return Item(index); }
    Document Add(const std::string& templatePath) const
    {
        return callAs<Document>("Add", Args().named("Template", templatePath));
    }
    Document Add() const { return callAs<Document>("Add"); }
    Document Open(const std::string& path) const { return callAs<Document>("Open", {path}); }
};

class Application : public Handle
{
  public:
    using Handle::Handle;
    wd::Documents Documents() const { return getAs<wd::Documents>("Documents"); }
    Document ActiveDocument() const { return getAs<Document>("ActiveDocument"); }
    Window ActiveWindow() const { return getAs<Window>("ActiveWindow"); }
    wd::Selection Selection() const { return getAs<wd::Selection>("Selection"); }
    bool Visible() const { return vb::CBool(get("Visible")); }
    void setVisible(bool v) const { put("Visible", v); }
    Variant StatusBar() const { return get("StatusBar"); }
    void setStatusBar(const std::string& text) const { put("StatusBar", text); }
};

} // namespace office::wd
