// Patching a story's flat text where one paragraph or cell was rewritten, so that an edit costs
// what it changes rather than a scan of the whole story. Whenever the stretch cannot be told
// apart from its surroundings the story is rebuilt instead, as after any other edit.
#include "office/writer/story.h"

#include "office/ooxml/xml.h"

#include <algorithm>

namespace office::writer {
namespace {

// The ids of the bookmark ends inside the block, sorted.
std::string bookmarkEnds(pugi::xml_node block)
{
    std::vector<std::string> ids;
    for (pugi::xml_node n = block.first_child(); n;) {
        if (is(n, "bookmarkEnd")) ids.push_back(ooxml::textAttr(n, "id"));
        if (n.first_child()) {
            n = n.first_child();
            continue;
        }
        while (n != block && !n.next_sibling())
            n = n.parent();
        n = n == block ? pugi::xml_node() : n.next_sibling();
    }
    std::sort(ids.begin(), ids.end());
    std::string out;
    for (const auto& id : ids)
        out += id + '\n';
    return out;
}

// Every field and bookmark that starts inside the block ends inside it, and every bookmark end in
// the block closes one of its starts: the block reads the same alone as in its story.
bool selfContained(const StoryText& local, const std::string& ends)
{
    for (const FieldSpan& f : local.fields)
        if (f.endPos == npos) return false;
    for (const BookmarkSpan& b : local.bookmarks)
        if (b.end == npos) return false;
    return static_cast<std::size_t>(std::count(ends.begin(), ends.end(), '\n')) == local.bookmarks.size();
}

bool samePiece(const Piece& a, const Piece& b)
{
    return a.node == b.node && a.kind == b.kind && a.len == b.len;
}

// Replaces v[at, at + count) by `with`.
template <typename T>
void splice(std::vector<T>& v, std::size_t at, std::size_t count, std::vector<T>& with)
{
    const std::size_t common = std::min(count, with.size());
    std::move(with.begin(), with.begin() + common, v.begin() + at);
    if (count > common)
        v.erase(v.begin() + at + common, v.begin() + at + count);
    else
        v.insert(v.begin() + at + common, std::make_move_iterator(with.begin() + common),
                 std::make_move_iterator(with.end()));
}

} // namespace

BlockRewrite Story::beginRewrite(pugi::xml_node block, std::size_t near) const
{
    BlockRewrite r;
    r.block = block;
    r.revision = revision_;
    // A story whose text is not read yet has nothing to patch.
    if (!text_ || text_->unclosedBookmarks > 0 || !block) return r;
    const StoryText& st = *text_;
    const StoryText old = scanBlock(block);
    r.bookmarkEnds = bookmarkEnds(block);
    if (old.pieces.empty() || !selfContained(old, r.bookmarkEnds)) return r;
    const std::size_t n = old.pieces.size();

    // The block's pieces stand together; find the first.
    std::size_t i = 0;
    if (near != npos && near < st.text.size()) {
        const std::size_t at = st.pieceAt(near);
        i = at + 1 >= n ? at + 1 - n : 0;
    }
    while (i < st.pieces.size() && !samePiece(st.pieces[i], old.pieces.front()))
        ++i;
    if (i + n > st.pieces.size() || !samePiece(st.pieces[i + n - 1], old.pieces.back())) return r;
    const std::size_t start = st.pieces[i].pos, length = old.text.size();
    if (st.text.compare(start, length, old.text) != 0) return r;

    // No field may reach into the block from before it; its own fields follow one another.
    const auto f0 = static_cast<std::size_t>(
        std::lower_bound(st.fields.begin(), st.fields.end(), start,
                         [](const FieldSpan& f, std::size_t pos) { return f.beginPos < pos; }) -
        st.fields.begin());
    for (std::size_t j = 0; j < f0; ++j)
        if (st.fields[j].endPos == npos || st.fields[j].endPos >= start) return r;
    if (f0 + old.fields.size() > st.fields.size()) return r;
    for (std::size_t k = 0; k < old.fields.size(); ++k) {
        const FieldSpan &a = st.fields[f0 + k], &b = old.fields[k];
        if (a.begin != b.begin || a.beginPos != b.beginPos + start || a.endPos != b.endPos + start ||
            (a.separatePos == npos) != (b.separatePos == npos))
            return r;
    }
    if (f0 + old.fields.size() < st.fields.size() && st.fields[f0 + old.fields.size()].beginPos < start + length)
        return r;

    // Its bookmarks follow one another too. One that starts before it and ends inside it, or
    // where it ends, may close there.
    const auto i0 = static_cast<std::size_t>(
        std::lower_bound(st.bookmarks.begin(), st.bookmarks.end(), start,
                         [](const BookmarkSpan& b, std::size_t pos) { return b.start < pos; }) -
        st.bookmarks.begin());
    for (std::size_t j = 0; j < i0; ++j)
        if (st.bookmarks[j].end >= start && st.bookmarks[j].end <= start + length) return r;
    // Those that start where it starts must all be its own, else which are is not known.
    std::size_t tied = 0, tiedInside = 0;
    while (i0 + tied < st.bookmarks.size() && st.bookmarks[i0 + tied].start == start)
        ++tied;
    while (tiedInside < old.bookmarks.size() && old.bookmarks[tiedInside].start == 0)
        ++tiedInside;
    if (tied != tiedInside) return r;
    if (i0 + old.bookmarks.size() > st.bookmarks.size()) return r;
    for (std::size_t k = 0; k < old.bookmarks.size(); ++k) {
        const BookmarkSpan &a = st.bookmarks[i0 + k], &b = old.bookmarks[k];
        if (a.name != b.name || a.start != b.start + start || a.end != b.end + start) return r;
    }
    if (i0 + old.bookmarks.size() < st.bookmarks.size() &&
        st.bookmarks[i0 + old.bookmarks.size()].start < start + length)
        return r;

    r.patchable = true;
    r.start = start;
    r.end = start + length;
    r.firstPiece = i;
    r.pieceCount = n;
    r.firstField = f0;
    r.fieldCount = old.fields.size();
    r.firstBookmark = i0;
    r.bookmarkCount = old.bookmarks.size();
    return r;
}

bool Story::rewritten(const BlockRewrite& before, const std::vector<TextChange>& changes)
{
    if (!before.patchable || !text_ || before.revision != revision_) return false;
    // With the same bookmark ends inside, none closes a bookmark open around the block: none did.
    const std::string ends = bookmarkEnds(before.block);
    if (ends != before.bookmarkEnds) return false;
    StoryText fresh = scanBlock(before.block);
    if (fresh.pieces.empty() || !selfContained(fresh, ends)) return false;

    StoryText& st = *text_;
    const std::size_t start = before.start, oldLength = before.end - before.start;
    const std::size_t newLength = fresh.text.size();
    auto shift = [&](std::size_t& pos) {
        if (pos != npos) pos = pos - oldLength + newLength;
    };
    const int firstField = static_cast<int>(before.firstField);
    const int fieldsAfter = static_cast<int>(before.firstField + before.fieldCount);
    const int fieldDelta = static_cast<int>(fresh.fields.size()) - static_cast<int>(before.fieldCount);
    auto renumber = [&](int& field) {
        if (field >= fieldsAfter) field += fieldDelta;
    };

    for (std::size_t i = before.firstPiece + before.pieceCount; i < st.pieces.size(); ++i) {
        shift(st.pieces[i].pos);
        renumber(st.pieces[i].field);
    }
    for (Piece& p : fresh.pieces) {
        p.pos += start;
        if (p.field >= 0) p.field += firstField;
    }
    splice(st.pieces, before.firstPiece, before.pieceCount, fresh.pieces);

    for (std::size_t i = before.firstField + before.fieldCount; i < st.fields.size(); ++i) {
        FieldSpan& f = st.fields[i];
        for (std::size_t* p : {&f.beginPos, &f.separatePos, &f.endPos})
            shift(*p);
        renumber(f.parent);
    }
    for (FieldSpan& f : fresh.fields) {
        for (std::size_t* p : {&f.beginPos, &f.separatePos, &f.endPos})
            if (*p != npos) *p += start;
        if (f.parent >= 0) f.parent += firstField;
    }
    splice(st.fields, before.firstField, before.fieldCount, fresh.fields);

    for (std::size_t i = 0; i < before.firstBookmark; ++i)
        if (st.bookmarks[i].end >= before.end) shift(st.bookmarks[i].end); // it spans the block
    for (std::size_t i = before.firstBookmark + before.bookmarkCount; i < st.bookmarks.size(); ++i) {
        shift(st.bookmarks[i].start);
        shift(st.bookmarks[i].end);
    }
    for (BookmarkSpan& b : fresh.bookmarks) {
        b.start += start;
        b.end += start;
    }
    splice(st.bookmarks, before.firstBookmark, before.bookmarkCount, fresh.bookmarks);

    st.text.replace(start, oldLength, fresh.text);
    if (changes.empty()) moveAnchors(start, oldLength, newLength);
    for (const TextChange& c : changes)
        moveAnchors(c.pos, c.removed, c.inserted);
    return true;
}

} // namespace office::writer
