#pragma once
// Document.Sections, a section's headers and footers (the primary one, inherited from earlier
// sections when the section has none of its own).

#include "office/word/core.h"

namespace office::word {

class Sections : public Object
{
  public:
    explicit Sections(std::weak_ptr<Document> doc) : doc_(std::move(doc)) {}
    const MemberTable& members() const override;

  private:
    std::weak_ptr<Document> doc_;
};

class Section : public Object
{
  public:
    Section(std::weak_ptr<Document> doc, std::size_t index) : doc_(std::move(doc)), index_(index) {}
    const MemberTable& members() const override;

  private:
    std::weak_ptr<Document> doc_;
    std::size_t index_;
};

class HeadersFooters : public Object
{
  public:
    HeadersFooters(std::weak_ptr<Document> doc, std::size_t section) : doc_(std::move(doc)), section_(section)
    {
    }
    const MemberTable& members() const override;

  private:
    std::weak_ptr<Document> doc_;
    std::size_t section_;
};

class HeaderFooter : public Object
{
  public:
    HeaderFooter(std::weak_ptr<Document> doc, std::size_t section) : doc_(std::move(doc)), section_(section)
    {
    }
    const MemberTable& members() const override;

  private:
    std::weak_ptr<Document> doc_;
    std::size_t section_;
};

} // namespace office::word
