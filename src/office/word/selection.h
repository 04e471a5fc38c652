#pragma once
// A document's window with its selection, and the selection's Find. The selection lies in one
// story: the main text, or a header while the window's view is in header view (SeekView).

#include "office/word/core.h"

#include <map>

namespace office::word {

class Selection;

class Window : public Object
{
  public:
    explicit Window(std::weak_ptr<Document> doc);
    const MemberTable& members() const override;

    Document& document() const;
    Selection& selection() const { return *selection_; }
    ObjectRef selectionRef() const;
    long seekView() const { return seekView_; }
    // 9 (or 1): the primary header of the section holding the selection; 0: back to the main text
    // where the selection stood before.
    void setSeekView(long view);

  private:
    std::weak_ptr<Document> doc_;
    std::shared_ptr<Selection> selection_;
    std::shared_ptr<writer::Anchor> mainBeforeHeader_;
    long seekView_ = 0;
};

// Window.ActivePane and Pane.View / Window.View: both reach the window's seek view.
class Pane : public Object
{
  public:
    explicit Pane(std::weak_ptr<Document> doc) : doc_(std::move(doc)) {}
    const MemberTable& members() const override;
    Window& window() const;

  private:
    std::weak_ptr<Document> doc_;
};

class View : public Object
{
  public:
    explicit View(std::weak_ptr<Document> doc) : doc_(std::move(doc)) {}
    const MemberTable& members() const override;
    Window& window() const;

  private:
    std::weak_ptr<Document> doc_;
};

class Find;

class Selection : public Object
{
  public:
    explicit Selection(std::weak_ptr<Document> doc);
    const MemberTable& members() const override;

    Document& document() const;
    writer::Story& story() const;
    std::size_t start() const { return anchor_->start; }
    std::size_t end() const { return anchor_->end; }
    // Places the selection in a story.
    void set(writer::Story& story, std::size_t start, std::size_t end);
    void setRange(std::size_t start, std::size_t end) { set(story(), start, end); }
    StoryRef storyRef() const { return {doc_, story_}; }

    void goToBookmark(const std::string& name);
    void wholeStory() { setRange(0, story().length()); }
    void typeText(const std::string& text);
    void moveUpLines(long count);

  private:
    std::weak_ptr<Document> doc_;
    writer::Story* story_ = nullptr;
    std::shared_ptr<writer::Anchor> anchor_;
    std::shared_ptr<Find> find_;

    friend struct SelectionMembers;
};

class Replacement : public Object
{
  public:
    const MemberTable& members() const override;
    std::string text;
};

// Literal, case-sensitive find over the story holding the selection. The options a caller sets
// (case, wildcards, wrap …) are kept for reading but change nothing: the searches stay literal.
class Find : public Object
{
  public:
    explicit Find(std::weak_ptr<Selection> selection) : selection_(std::move(selection)) {}
    const MemberTable& members() const override;

    Variant execute(const Params& p);

    std::string text;
    std::shared_ptr<Replacement> replacement = std::make_shared<Replacement>();
    std::map<std::string, Variant, std::less<>> options;

  private:
    std::weak_ptr<Selection> selection_;
};

} // namespace office::word
