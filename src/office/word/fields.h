#pragma once
// Fields of a story: the collection is the list of fields at the moment it was taken, so that
// unlinking one while walking it skips none; each field is found again by its begin mark.

#include "office/word/core.h"

#include <vector>

namespace office::word {

class Fields : public Object
{
  public:
    // The fields whose begin mark lies in [start, end).
    Fields(StoryRef story, std::size_t start, std::size_t end);
    const MemberTable& members() const override;

    long count() const { return static_cast<long>(begins_.size()); }
    // 0 when every field could be updated, else the (1-based) index of the first that could not.
    long update();

  private:
    StoryRef story_;
    std::vector<pugi::xml_node> begins_;
};

class Field : public Object
{
  public:
    Field(StoryRef story, pugi::xml_node begin) : story_(std::move(story)), begin_(begin) {}
    const MemberTable& members() const override;

    // The field's index in its story now; error when it is gone.
    int index() const;
    const StoryRef& storyRef() const { return story_; }
    bool update();
    void unlink();

  private:
    StoryRef story_;
    pugi::xml_node begin_;
};

// Field.Code and Field.Result: their Text.
class FieldText : public Object
{
  public:
    FieldText(std::shared_ptr<Field> field, bool code) : field_(std::move(field)), code_(code) {}
    const MemberTable& members() const override;

  private:
    std::shared_ptr<Field> field_;
    bool code_;
};

// Updates one field from its code: TITLE shows its argument (and sets the document's Title) or,
// without one, the Title; LINK shows the linked cell's displayed text; other kinds keep their
// result. False when the field could not be updated (a LINK whose source or item is missing).
bool updateField(Document& doc, writer::Story& story, int field);

} // namespace office::word
