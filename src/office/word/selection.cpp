#include "office/word/selection.h"

#include "office/word/application.h"
#include "office/word/document.h"
#include "office/word/fields.h"
#include "office/word/ranges.h"
#include "office/writer/edit.h"
#include "office/writer/replace.h"

#include <algorithm>

namespace office::word {
namespace {

constexpr long kSeekMain = 0;

std::shared_ptr<Document> lockDoc(const std::weak_ptr<Document>& w)
{
    auto d = w.lock();
    if (!d || !d->isOpen()) fail(kCommandFailed, "The object has been deleted: its document is closed.");
    return d;
}

// The start of the paragraph holding pos.
std::size_t paragraphStart(const writer::StoryText& st, std::size_t pos)
{
    const auto before = std::string_view(st.text).substr(0, std::min(pos, st.text.size()));
    const auto mark = before.rfind(writer::kParagraphMark);
    return mark == std::string_view::npos ? 0 : mark + 1;
}

} // namespace

Window::Window(std::weak_ptr<Document> doc) : doc_(doc), selection_(std::make_shared<Selection>(doc)) {}

Document& Window::document() const
{
    return *lockDoc(doc_);
}

ObjectRef Window::selectionRef() const
{
    document();
    return selection_;
}

void Window::setSeekView(long view)
{
    Document& doc = document();
    if (view == kSeekMain) {
        if (seekView_ != kSeekMain && mainBeforeHeader_) {
            selection_->set(doc.model().main(), mainBeforeHeader_->start, mainBeforeHeader_->end);
            mainBeforeHeader_.reset();
        }
        seekView_ = kSeekMain;
        return;
    }
    if (view != 9 && view != 1) fail(kNotAvailable, "This view is not available.");
    writer::Story& main = doc.model().main();
    if (seekView_ == kSeekMain) mainBeforeHeader_ = main.anchor(selection_->start(), selection_->end());
    const std::size_t where = mainBeforeHeader_ ? mainBeforeHeader_->start : 0;
    writer::Story& header = doc.model().ensurePrimaryHeader(doc.model().sectionAt(where));
    selection_->set(header, 0, 0);
    seekView_ = view;
}

const MemberTable& Window::members() const
{
    using W = Window;
    static const auto t =
        MemberTableOf<W>("Window")
            .property("Selection", [](W& w, const Params&) { return Variant(w.selectionRef()); })
            .property("ActivePane",
                      [](W& w, const Params&) { return Variant(make<Pane>(w.document().self())); })
            .property("View", [](W& w, const Params&) { return Variant(make<View>(w.document().self())); })
            .property("Document", [](W& w, const Params&) { return Variant(ObjectRef(w.document().self())); })
            .method("Activate", [](W& w, const Params&) {
                w.document().application().activate(w.document().self());
                w.document().application().askForFront();
                return Variant();
            });
    return t;
}

Window& Pane::window() const
{
    return lockDoc(doc_)->window();
}

const MemberTable& Pane::members() const
{
    static const auto t =
        MemberTableOf<Pane>("Pane")
            .property("View", [](Pane& p, const Params&) { return Variant(make<View>(p.doc_)); })
            .property("Selection", [](Pane& p, const Params&) { return Variant(p.window().selectionRef()); });
    return t;
}

Window& View::window() const
{
    return lockDoc(doc_)->window();
}

const MemberTable& View::members() const
{
    static const auto t =
        MemberTableOf<View>("View")
            .property(
                "SeekView", [](View& v, const Params&) { return Variant(v.window().seekView()); },
                [](View& v, const Params&, const Variant& x) { v.window().setSeekView(argLong(x)); })
            .property("Type", [](View&, const Params&) { return Variant(3L); });
    return t;
}

Selection::Selection(std::weak_ptr<Document> doc)
    : doc_(std::move(doc)), anchor_(std::make_shared<writer::Anchor>())
{
}

Document& Selection::document() const
{
    return *lockDoc(doc_);
}

writer::Story& Selection::story() const
{
    document();
    if (!story_) fail(kCommandFailed, "The selection lies in no story.");
    return *story_;
}

void Selection::set(writer::Story& story, std::size_t start, std::size_t end)
{
    const std::size_t len = story.length();
    end = std::min(end, len);
    start = std::min(start, end);
    story_ = &story;
    anchor_ = story.anchor(start, end);
}

void Selection::goToBookmark(const std::string& name)
{
    writer::Story& main = document().model().main();
    const writer::BookmarkSpan* b = main.text().bookmark(name);
    if (!b) fail(kNoSuchBookmark, "This bookmark does not exist.");
    set(main, b->start, b->end);
}

void Selection::typeText(const std::string& text)
{
    writer::Story& s = story();
    const std::size_t start = this->start(), end = this->end();
    if (start == 0 && end >= s.length())
        writer::replaceWholeStory(s, text);
    else
        writer::typeText(s, start, end, text);
    const std::size_t at = start + writer::flatLength(text);
    setRange(at, at);
    document().touch();
}

void Selection::moveUpLines(long count)
{
    // Without a layout a line is a paragraph: the selection collapses to its end and goes to the
    // start of the paragraph before the one holding it.
    const writer::StoryText& st = story().text();
    std::size_t pos = end();
    for (long i = 0; i < count; ++i) {
        const std::size_t here = paragraphStart(st, pos);
        pos = here == 0 ? 0 : paragraphStart(st, here - 1);
    }
    setRange(pos, pos);
}

struct SelectionMembers
{
    static const MemberTable& table()
    {
        using S = Selection;
        static const auto t =
            MemberTableOf<S>("Selection")
                .property("Start",
                          [](S& s, const Params&) {
                              s.story();
                              return Variant(static_cast<long>(s.start()));
                          })
                .property("End",
                          [](S& s, const Params&) {
                              s.story();
                              return Variant(static_cast<long>(s.end()));
                          })
                .property(
                    "Text",
                    [](S& s, const Params&) {
                        return Variant(s.story().text().visibleText(s.start(), s.end()));
                    },
                    [](S& s, const Params&, const Variant& v) {
                        const std::size_t start = s.start();
                        s.typeText(argText(v));
                        s.setRange(start, s.end());
                    })
                .property("Range",
                          [](S& s, const Params&) {
                              return Variant(make<Range>(s.storyRef(), s.start(), s.end()));
                          })
                .property("Fields",
                          [](S& s, const Params&) {
                              s.story();
                              return Variant(make<Fields>(s.storyRef(), s.start(), s.end()));
                          })
                .property("Find",
                          [](S& s, const Params&) {
                              s.story();
                              if (!s.find_)
                                  s.find_ = std::make_shared<Find>(
                                      std::static_pointer_cast<S>(s.shared_from_this()));
                              return Variant(ObjectRef(s.find_));
                          })
                .property("StoryType",
                          [](S& s, const Params&) {
                              switch (s.story().kind()) {
                              case writer::Story::Kind::Main:
                                  return Variant(1L);
                              case writer::Story::Kind::Header:
                                  return Variant(7L);
                              case writer::Story::Kind::Footer:
                                  return Variant(9L);
                              }
                              return Variant(1L);
                          })
                .method("GoTo",
                        [](S& s, const Params& p) {
                            if (argLong(p.valueOr(0, Variant(-1L))) != -1 || !p.has(3))
                                fail(kNotAvailable, "Only a bookmark can be gone to.");
                            s.goToBookmark(argText(p[3]));
                            return Variant(make<Range>(s.storyRef(), s.start(), s.end()));
                        },
                        {"What", "Which", "Count", "Name"})
                .method("WholeStory",
                        [](S& s, const Params&) {
                            s.wholeStory();
                            return Variant();
                        })
                .method("SetRange",
                        [](S& s, const Params& p) {
                            const long a = std::max(0L, argLong(p[0])), b = std::max(0L, argLong(p[1]));
                            s.setRange(static_cast<std::size_t>(std::min(a, b)),
                                       static_cast<std::size_t>(std::max(a, b)));
                            return Variant();
                        },
                        {"Start", "End"})
                .method("TypeText",
                        [](S& s, const Params& p) {
                            s.typeText(argText(p[0]));
                            return Variant();
                        },
                        {"Text"})
                .method("MoveUp",
                        [](S& s, const Params& p) {
                            const long unit = argLong(p.valueOr(0, Variant(5L)));
                            const long count = argLong(p.valueOr(1, Variant(1L)));
                            if (unit != 5 && unit != 4)
                                fail(kNotAvailable, "Only lines and paragraphs can be moved over.");
                            if (p.has(2) && argLong(p[2]) == 1)
                                fail(kNotAvailable, "The selection cannot be extended.");
                            s.moveUpLines(count);
                            return Variant(count);
                        },
                        {"Unit", "Count", "Extend"})
                .method("HomeKey",
                        [](S& s, const Params&) {
                            s.setRange(0, 0);
                            return Variant(1L);
                        },
                        {"Unit", "Extend"})
                .method("EndKey",
                        [](S& s, const Params&) {
                            // The end of the story: before its last paragraph mark.
                            const std::size_t len = s.story().length();
                            s.setRange(len ? len - 1 : 0, len ? len - 1 : 0);
                            return Variant(1L);
                        },
                        {"Unit", "Extend"})
                .method("Collapse",
                        [](S& s, const Params& p) {
                            const bool toEnd = p.has(0) && argLong(p[0]) == 0;
                            const std::size_t at = toEnd ? s.end() : s.start();
                            s.setRange(at, at);
                            return Variant();
                        },
                        {"Direction"});
        return t;
    }
};

const MemberTable& Selection::members() const
{
    return SelectionMembers::table();
}

const MemberTable& Replacement::members() const
{
    static const auto t =
        MemberTableOf<Replacement>("Replacement")
            .property(
                "Text", [](Replacement& r, const Params&) { return Variant(r.text); },
                [](Replacement& r, const Params&, const Variant& v) { r.text = argText(v); })
            .method("ClearFormatting", [](Replacement&, const Params&) { return Variant(); });
    return t;
}

Variant Find::execute(const Params& p)
{
    auto sel = selection_.lock();
    if (!sel) fail(kCommandFailed, "The object has been deleted.");
    if (p.has(0)) text = argText(p[0]);
    if (p.has(9)) replacement->text = argText(p[9]);
    const long mode = p.has(10) ? argLong(p[10]) : 0;
    writer::Story& story = sel->story();
    if (text.empty()) return Variant(false);
    if (mode == 2) {
        const bool any = writer::replace(story, text, replacement->text) > 0;
        if (any) sel->document().touch();
        return Variant(any);
    }
    const auto hit = writer::findNext(story, text, mode == 1 ? sel->start() : sel->end());
    if (!hit) return Variant(false);
    if (mode == 1) {
        writer::replace(story, text, replacement->text, hit->first, 1);
        sel->setRange(hit->first, hit->first + writer::flatLength(replacement->text));
        sel->document().touch();
    } else {
        sel->setRange(hit->first, hit->second);
    }
    return Variant(true);
}

const MemberTable& Find::members() const
{
    auto option = [](const char* name) {
        return std::make_pair(MemberTableOf<Find>::TGetter([name](Find& f, const Params&) {
                                  auto it = f.options.find(std::string_view(name));
                                  return it == f.options.end() ? Variant(false) : it->second;
                              }),
                              MemberTableOf<Find>::TPutter(
                                  [name](Find& f, const Params&, const Variant& v) { f.options[name] = v; }));
    };
    static const auto t = [&] {
        auto table =
            MemberTableOf<Find>("Find")
                .property(
                    "Text", [](Find& f, const Params&) { return Variant(f.text); },
                    [](Find& f, const Params&, const Variant& v) { f.text = argText(v); })
                .property("Replacement",
                          [](Find& f, const Params&) { return Variant(ObjectRef(f.replacement)); })
                .method("ClearFormatting", [](Find&, const Params&) { return Variant(); })
                .method("Execute", [](Find& f, const Params& p) { return f.execute(p); },
                        {"FindText", "MatchCase", "MatchWholeWord", "MatchWildcards", "MatchSoundsLike",
                         "MatchAllWordForms", "Forward", "Wrap", "Format", "ReplaceWith", "Replace",
                         "MatchKashida", "MatchDiacritics", "MatchAlefHamza", "MatchControl"});
        for (const char* name : {"Forward", "Wrap", "MatchCase", "MatchWholeWord", "MatchWildcards",
                                 "MatchSoundsLike", "MatchAllWordForms", "Format"}) {
            auto [get, put] = option(name);
            std::move(table).property(name, get, put);
        }
        return table;
    }();
    return t;
}

} // namespace office::word
