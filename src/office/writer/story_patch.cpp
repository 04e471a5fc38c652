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
    return rewritten(std::vector<BlockRewrite>{before}, changes);
}

bool Story::rewritten(const std::vector<BlockRewrite>& blocks, const std::vector<TextChange>& changes)
{
    if (!text_ || blocks.empty()) return false;
    std::vector<StoryText> fresh;
    for (std::size_t k = 0; k < blocks.size(); ++k) {
        const BlockRewrite& b = blocks[k];
        if (!b.patchable || b.revision != revision_) return false;
        if (k > 0 && (b.start < blocks[k - 1].end || b.firstPiece < blocks[k - 1].firstPiece + blocks[k - 1].pieceCount ||
                      b.firstField < blocks[k - 1].firstField + blocks[k - 1].fieldCount ||
                      b.firstBookmark < blocks[k - 1].firstBookmark + blocks[k - 1].bookmarkCount))
            return false;
        // With the same bookmark ends inside, none closes a bookmark open around the block: none did.
        const std::string ends = bookmarkEnds(b.block);
        if (ends != b.bookmarkEnds) return false;
        fresh.push_back(scanBlock(b.block));
        if (fresh.back().pieces.empty() || !selfContained(fresh.back(), ends)) return false;
    }

    // What lies between the blocks moves by what the blocks before it grew, and its fields are
    // renumbered by what they gained: no field reaches across a block. Only a bookmark may, so
    // its end is looked up.
    std::vector<std::ptrdiff_t> grown(blocks.size() + 1, 0);
    std::vector<int> added(blocks.size() + 1, 0);
    for (std::size_t k = 0; k < blocks.size(); ++k) {
        grown[k + 1] = grown[k] + static_cast<std::ptrdiff_t>(fresh[k].text.size()) -
                       static_cast<std::ptrdiff_t>(blocks[k].end - blocks[k].start);
        added[k + 1] = added[k] + static_cast<int>(fresh[k].fields.size()) - static_cast<int>(blocks[k].fieldCount);
    }
    auto movedPos = [&](std::size_t pos) {
        const auto k = std::upper_bound(blocks.begin(), blocks.end(), pos,
                                        [](std::size_t p, const BlockRewrite& b) { return p < b.end; }) -
                       blocks.begin();
        return static_cast<std::size_t>(static_cast<std::ptrdiff_t>(pos) + grown[static_cast<std::size_t>(k)]);
    };

    StoryText& st = *text_;
    StoryText out;
    out.unclosedBookmarks = st.unclosedBookmarks;
    out.text.reserve(static_cast<std::size_t>(static_cast<std::ptrdiff_t>(st.text.size()) + grown.back()));
    out.pieces.reserve(st.pieces.size() + fresh.size() * 8);
    out.fields.reserve(st.fields.size() + static_cast<std::size_t>(std::max(0, added.back())));
    out.bookmarks.reserve(st.bookmarks.size());
    std::size_t piece = 0, field = 0, bookmark = 0, textAt = 0;
    // Copies what stands before block k (or after the last, for k past the end).
    auto copyUpTo = [&](std::size_t k, std::size_t pieceEnd, std::size_t fieldEnd, std::size_t bookmarkEnd,
                        std::size_t textEnd) {
        const std::ptrdiff_t by = grown[k];
        const int renumber = added[k];
        auto move = [by](std::size_t& pos) {
            if (pos != npos) pos = static_cast<std::size_t>(static_cast<std::ptrdiff_t>(pos) + by);
        };
        for (; piece < pieceEnd; ++piece) {
            Piece& p = out.pieces.emplace_back(st.pieces[piece]);
            move(p.pos);
            if (p.field >= 0) p.field += renumber;
        }
        for (; field < fieldEnd; ++field) {
            FieldSpan& f = out.fields.emplace_back(std::move(st.fields[field]));
            for (std::size_t* p : {&f.beginPos, &f.separatePos, &f.endPos})
                move(*p);
            if (f.parent >= 0) f.parent += renumber;
        }
        for (; bookmark < bookmarkEnd; ++bookmark) {
            BookmarkSpan& b = out.bookmarks.emplace_back(std::move(st.bookmarks[bookmark]));
            move(b.start);
            b.end = movedPos(b.end);
        }
        out.text.append(st.text, textAt, textEnd - textAt);
        textAt = textEnd;
    };
    for (std::size_t k = 0; k < blocks.size(); ++k) {
        const BlockRewrite& b = blocks[k];
        copyUpTo(k, b.firstPiece, b.firstField, b.firstBookmark, b.start);
        const std::size_t start = out.text.size();
        const int firstField = static_cast<int>(out.fields.size());
        for (Piece& p : fresh[k].pieces) {
            p.pos += start;
            if (p.field >= 0) p.field += firstField;
            out.pieces.push_back(p);
        }
        for (FieldSpan& f : fresh[k].fields) {
            for (std::size_t* p : {&f.beginPos, &f.separatePos, &f.endPos})
                if (*p != npos) *p += start;
            if (f.parent >= 0) f.parent += firstField;
            out.fields.push_back(std::move(f));
        }
        for (BookmarkSpan& bm : fresh[k].bookmarks) {
            bm.start += start;
            bm.end += start;
            out.bookmarks.push_back(std::move(bm));
        }
        out.text += fresh[k].text;
        piece = b.firstPiece + b.pieceCount;
        field = b.firstField + b.fieldCount;
        bookmark = b.firstBookmark + b.bookmarkCount;
        textAt = b.end;
    }
    copyUpTo(blocks.size(), st.pieces.size(), st.fields.size(), st.bookmarks.size(), st.text.size());
    st = std::move(out);

    if (changes.empty())
        for (std::size_t k = blocks.size(); k-- > 0;)
            moveAnchors(blocks[k].start, blocks[k].end - blocks[k].start, fresh[k].text.size());
    for (const TextChange& c : changes)
        moveAnchors(c.pos, c.removed, c.inserted);
    return true;
}

} // namespace office::writer
