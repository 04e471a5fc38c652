#include "office/word/fields.h"

#include "office/word/application.h"
#include "office/word/document.h"
#include "office/word/ranges.h"
#include "office/word/selection.h"
#include "office/writer/edit.h"
#include "office/writer/fields.h"

#include <optional>
#include <unordered_map>

namespace office::word {
namespace {

// The arguments before the first switch: what follows a switch is switches and their values.
std::vector<std::string> leadingArguments(std::string_view code)
{
    std::vector<std::string> out;
    for (auto& a : writer::fieldArguments(code)) {
        if (writer::isSwitch(a)) break;
        out.push_back(std::move(a));
    }
    return out;
}

// The result an update gives a field of that code: nothing when the field cannot be updated, and
// no text inside when it keeps the result it shows.
std::optional<std::optional<std::string>> fieldResult(Document& doc, const std::string& code)
{
    switch (writer::fieldType(code)) {
    case writer::kFieldTitle: {
        std::string argument;
        for (const auto& a : leadingArguments(code))
            argument += (argument.empty() ? "" : " ") + a;
        if (!argument.empty()) doc.model().setTitle(argument);
        return std::optional<std::string>(argument.empty() ? doc.model().title() : argument);
    }
    case writer::kFieldLink: {
        const std::vector<std::string> words = leadingArguments(code);
        if (words.size() < 3) return std::nullopt;
        const auto value = doc.application().services().links->read(words[1], words[2]);
        if (!value) return std::nullopt;
        return value;
    }
    default:
        return std::optional<std::string>(); // other kinds keep the result they show
    }
}

} // namespace

bool updateField(Document& doc, writer::Story& story, int field)
{
    try {
        const auto result = fieldResult(doc, story.text().fields.at(field).code);
        if (!result) return false;
        if (*result) {
            writer::setFieldResult(story, field, **result);
            doc.touch();
        }
        return true;
    } catch (const Error&) {
        return false;
    }
}

Fields::Fields(StoryRef story, std::size_t start, std::size_t end) : story_(std::move(story))
{
    for (const auto& f : story_.get().text().fields)
        if (f.beginPos >= start && f.beginPos < end) begins_.push_back(f.begin);
}

long Fields::update()
{
    Document& doc = story_.document();
    writer::Story& story = story_.get();
    // The results are worked out in order (a TITLE without argument shows what the ones before it
    // set), then written together.
    long firstFailure = 0;
    std::vector<std::pair<int, std::string>> results;
    const writer::StoryText& text = story.text();
    std::unordered_map<pugi::xml_node_struct*, int> indexOf; // the fields by their begin marks
    for (std::size_t i = 0; i < text.fields.size(); ++i)
        indexOf.emplace(text.fields[i].begin.internal_object(), static_cast<int>(i));
    for (std::size_t i = 0; i < begins_.size(); ++i) {
        const auto found = indexOf.find(begins_[i].internal_object());
        if (found == indexOf.end()) continue; // gone since the collection was taken
        const int index = found->second;
        std::optional<std::optional<std::string>> result;
        try {
            result = fieldResult(doc, text.fields[index].code);
        } catch (const Error&) {
        }
        if (!result) {
            if (firstFailure == 0) firstFailure = static_cast<long>(i) + 1;
        } else if (*result) {
            results.emplace_back(index, std::move(**result));
        }
    }
    if (!results.empty()) {
        try {
            writer::setFieldResults(story, std::move(results));
        } catch (const Error&) {
            // a field whose result cannot be rewritten keeps the one it shows
        }
        doc.touch();
    }
    return firstFailure;
}

const MemberTable& Fields::members() const
{
    using F = Fields;
    static const auto t =
        MemberTableOf<F>("Fields")
            .property("Count", [](F& f, const Params&) { return Variant(f.count()); })
            .method("Item",
                    [](F& f, const Params& p) {
                        const long i = argLong(p[0]);
                        if (i < 1 || i > f.count()) failMissingMember();
                        f.story_.get();
                        return Variant(make<Field>(f.story_, f.begins_[i - 1]));
                    },
                    {"Index"})
            .method("Update", [](F& f, const Params&) { return Variant(f.update()); })
            .method("Unlink",
                    [](F& f, const Params&) {
                        for (auto begin : f.begins_)
                            if (f.story_.get().text().fieldOf(begin) >= 0) Field(f.story_, begin).unlink();
                        return Variant();
                    })
            .method("Add",
                    [](F&, const Params& p) {
                        const Range& where = objectArg<Range>(p[0]);
                        writer::Story& story = where.storyRef().get();
                        Document& doc = where.storyRef().document();
                        std::string code = p.has(2) ? argText(p[2]) : std::string();
                        const long type = p.has(1) ? argLong(p[1]) : -1;
                        if (type != -1 && type != writer::fieldType(code))
                            fail(kNotAvailable, "Only fields given by their code can be added.");
                        const std::size_t start = where.start(), end = where.end();
                        writer::deleteRange(story, start, end);
                        const auto begin = writer::insertField(story, start, code, "");
                        updateField(doc, story, story.text().fieldOf(begin));
                        const int index = story.text().fieldOf(begin);
                        const std::size_t after = story.text().fields[index].endPos + 1;
                        Selection& sel = doc.window().selection();
                        if (&sel.story() == &story) sel.setRange(after, after);
                        doc.touch();
                        return Variant(make<Field>(StoryRef{where.storyRef().doc, &story}, begin));
                    },
                    {"Range", "Type", "Text", "PreserveFormatting"});
    return t;
}

int Field::index() const
{
    const int i = story_.get().text().fieldOf(begin_);
    if (i < 0) fail(kCommandFailed, "The object has been deleted: the field is gone.");
    return i;
}

bool Field::update()
{
    const int i = index();
    return updateField(story_.document(), story_.get(), i);
}

void Field::unlink()
{
    writer::unlinkField(story_.get(), index());
    story_.document().touch();
}

const MemberTable& Field::members() const
{
    using F = Field;
    static const auto t =
        MemberTableOf<F>("Field")
            .property("Type",
                      [](F& f, const Params&) {
                          return Variant(static_cast<long>(
                              writer::fieldType(f.story_.get().text().fields[f.index()].code)));
                      })
            .property("Code",
                      [](F& f, const Params&) {
                          f.index();
                          return Variant(
                              make<FieldText>(std::static_pointer_cast<F>(f.shared_from_this()), true));
                      })
            .property("Result",
                      [](F& f, const Params&) {
                          f.index();
                          return Variant(
                              make<FieldText>(std::static_pointer_cast<F>(f.shared_from_this()), false));
                      })
            .method("Update", [](F& f, const Params&) { return Variant(f.update()); })
            .method("Unlink", [](F& f, const Params&) {
                f.unlink();
                return Variant();
            });
    return t;
}

const MemberTable& FieldText::members() const
{
    using T = FieldText;
    static const auto t = MemberTableOf<T>("Range").property(
        "Text",
        [](T& t, const Params&) {
            const auto& text = t.field_->storyRef().get().text();
            const int i = t.field_->index();
            return Variant(t.code_ ? text.fields[i].code : text.fieldResult(i));
        },
        [](T& t, const Params&, const Variant& v) {
            if (t.code_) fail(kNotAvailable, "A field's code cannot be written here.");
            writer::setFieldResult(t.field_->storyRef().get(), t.field_->index(), argText(v));
            t.field_->storyRef().document().touch();
        });
    return t;
}

} // namespace office::word
