#include "office/word/sections.h"

#include "office/word/document.h"
#include "office/word/fields.h"
#include "office/word/ranges.h"

namespace office::word {
namespace {

std::shared_ptr<Document> lockDoc(const std::weak_ptr<Document>& w)
{
    return StoryRef{w, nullptr}.document().self();
}

} // namespace

const MemberTable& Sections::members() const
{
    using S = Sections;
    static const auto t =
        MemberTableOf<S>("Sections")
            .property("Count",
                      [](S& s, const Params&) {
                          return Variant(static_cast<long>(lockDoc(s.doc_)->model().sections().size()));
                      })
            .method("Item",
                    [](S& s, const Params& p) {
                        const long i = argLong(p[0]);
                        if (i < 1 || i > static_cast<long>(lockDoc(s.doc_)->model().sections().size()))
                            failMissingMember();
                        return Variant(make<Section>(s.doc_, static_cast<std::size_t>(i - 1)));
                    },
                    {"Index"});
    return t;
}

const MemberTable& Section::members() const
{
    using S = Section;
    static const auto t =
        MemberTableOf<S>("Section")
            .method("Headers",
                    [](S& s, const Params& p) {
                        if (!p.has(0)) return Variant(make<HeadersFooters>(s.doc_, s.index_));
                        if (argLong(p[0]) != 1) fail(kNotAvailable, "Only the primary header is available.");
                        return Variant(make<HeaderFooter>(s.doc_, s.index_));
                    },
                    {"Index"})
            .property("Index", [](S& s, const Params&) { return Variant(static_cast<long>(s.index_ + 1)); });
    return t;
}

const MemberTable& HeadersFooters::members() const
{
    using H = HeadersFooters;
    static const auto t = MemberTableOf<H>("HeadersFooters")
                              .method("Item",
                                      [](H& h, const Params& p) {
                                          if (argLong(p[0]) != 1)
                                              fail(kNotAvailable, "Only the primary header is available.");
                                          return Variant(make<HeaderFooter>(h.doc_, h.section_));
                                      },
                                      {"Index"})
                              .property("Count", [](H&, const Params&) { return Variant(3L); });
    return t;
}

namespace {

// The range of a header that no section up to this one has: empty, without fields. Reading it
// changes nothing; writing its text makes the header.
class MissingHeaderRange : public Object
{
  public:
    MissingHeaderRange(std::weak_ptr<Document> doc, std::size_t section)
        : doc_(std::move(doc)), section_(section)
    {
    }
    const MemberTable& members() const override
    {
        using R = MissingHeaderRange;
        static const auto t =
            MemberTableOf<R>("Range")
                .property(
                    "Text", [](R&, const Params&) { return Variant(std::string("\r")); },
                    [](R& r, const Params&, const Variant& v) {
                        auto d = lockDoc(r.doc_);
                        writer::Story& story = d->model().ensurePrimaryHeader(r.section_);
                        Range(StoryRef{r.doc_, &story}, 0, story.length()).setText(argText(v));
                    })
                .property("Start", [](R&, const Params&) { return Variant(0L); })
                .property("End", [](R&, const Params&) { return Variant(0L); })
                .property("Fields", [](R& r, const Params&) {
                    auto d = lockDoc(r.doc_);
                    return Variant(make<Fields>(StoryRef{r.doc_, &d->model().main()}, 0, 0));
                });
        return t;
    }

  private:
    std::weak_ptr<Document> doc_;
    std::size_t section_;
};

} // namespace

const MemberTable& HeaderFooter::members() const
{
    using H = HeaderFooter;
    static const auto t =
        MemberTableOf<H>("HeaderFooter")
            .property("Range",
                      [](H& h, const Params&) {
                          auto d = lockDoc(h.doc_);
                          writer::Story* story = d->model().primaryHeader(h.section_);
                          if (!story) return Variant(make<MissingHeaderRange>(h.doc_, h.section_));
                          return Variant(make<Range>(StoryRef{h.doc_, story}, 0, story->length()));
                      })
            .property("Exists", [](H& h, const Params&) {
                return Variant(lockDoc(h.doc_)->model().primaryHeader(h.section_) != nullptr);
            });
    return t;
}

} // namespace office::word
