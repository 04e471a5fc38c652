#pragma once
// A range of a story (Selection.Range, Document.Content, HeaderFooter.Range, a bookmark's range):
// its two positions follow the edits of the story.

#include "office/word/core.h"

namespace office::word {

class Range : public Object
{
  public:
    Range(StoryRef story, std::size_t start, std::size_t end);
    const MemberTable& members() const override;

    const StoryRef& storyRef() const { return story_; }
    std::size_t start() const { return anchor_->start; }
    std::size_t end() const { return anchor_->end; }
    std::string text() const;
    void setText(const std::string& text);

  private:
    StoryRef story_;
    std::shared_ptr<writer::Anchor> anchor_;
};

// Document.Bookmarks and one bookmark, found by exact name in the main text.
class Bookmarks : public Object
{
  public:
    explicit Bookmarks(std::weak_ptr<Document> doc) : doc_(std::move(doc)) {}
    const MemberTable& members() const override;

  private:
    std::weak_ptr<Document> doc_;
};

class Bookmark : public Object
{
  public:
    Bookmark(std::weak_ptr<Document> doc, std::string name) : doc_(std::move(doc)), name_(std::move(name)) {}
    const MemberTable& members() const override;

  private:
    std::weak_ptr<Document> doc_;
    std::string name_;
};

} // namespace office::word
