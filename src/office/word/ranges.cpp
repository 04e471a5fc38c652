#include "office/word/ranges.h"

#include "office/word/document.h"
#include "office/word/fields.h"
#include "office/word/selection.h"
#include "office/writer/edit.h"

#include <algorithm>

namespace office::word {

Range::Range(StoryRef story, std::size_t start, std::size_t end)
    : story_(std::move(story)), anchor_(story_.get().anchor(start, end))
{
}

std::string Range::text() const
{
    return story_.get().text().visibleText(start(), end());
}

void Range::setText(const std::string& text)
{
    writer::Story& s = story_.get();
    const std::size_t start = this->start(), end = this->end();
    if (start == 0 && end >= s.length())
        writer::replaceWholeStory(s, text);
    else
        writer::typeText(s, start, end, text);
    anchor_->start = start;
    anchor_->end = start + writer::flatLength(text);
    story_.document().touch();
}

const MemberTable& Range::members() const
{
    using R = Range;
    static const auto t = MemberTableOf<R>("Range")
                              .property(
                                  "Text", [](R& r, const Params&) { return Variant(r.text()); },
                                  [](R& r, const Params&, const Variant& v) { r.setText(argText(v)); })
                              .property("Start",
                                        [](R& r, const Params&) {
                                            r.storyRef().get();
                                            return Variant(static_cast<long>(r.start()));
                                        })
                              .property("End",
                                        [](R& r, const Params&) {
                                            r.storyRef().get();
                                            return Variant(static_cast<long>(r.end()));
                                        })
                              .property("Fields",
                                        [](R& r, const Params&) {
                                            return Variant(make<Fields>(r.storyRef(), r.start(), r.end()));
                                        })
                              .method("Select", [](R& r, const Params&) {
                                  Document& d = r.storyRef().document();
                                  d.window().selection().set(r.storyRef().get(), r.start(), r.end());
                                  return Variant();
                              });
    return t;
}

const MemberTable& Bookmarks::members() const
{
    using B = Bookmarks;
    static const auto t =
        MemberTableOf<B>("Bookmarks")
            .property("Count",
                      [](B& b, const Params&) {
                          auto d = StoryRef{b.doc_, nullptr}.document().self();
                          return Variant(static_cast<long>(d->model().main().text().bookmarks.size()));
                      })
            .method("Exists",
                    [](B& b, const Params& p) {
                        auto& d = StoryRef{b.doc_, nullptr}.document();
                        return Variant(d.model().main().text().bookmark(argText(p[0])) != nullptr);
                    },
                    {"Name"})
            .method("Item",
                    [](B& b, const Params& p) {
                        auto& d = StoryRef{b.doc_, nullptr}.document();
                        const std::string name = argText(p[0]);
                        if (!d.model().main().text().bookmark(name)) failMissingMember();
                        return Variant(make<Bookmark>(b.doc_, name));
                    },
                    {"Index"});
    return t;
}

const MemberTable& Bookmark::members() const
{
    using B = Bookmark;
    static const auto t =
        MemberTableOf<B>("Bookmark")
            .property("Name", [](B& b, const Params&) { return Variant(b.name_); })
            .property("Range", [](B& b, const Params&) {
                auto& d = StoryRef{b.doc_, nullptr}.document();
                auto& main = d.model().main();
                const writer::BookmarkSpan* span = main.text().bookmark(b.name_);
                if (!span) fail(kNoSuchBookmark, "This bookmark does not exist.");
                return Variant(make<Range>(StoryRef{b.doc_, &main}, span->start, span->end));
            });
    return t;
}

} // namespace office::word
