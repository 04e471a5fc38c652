#include "office/writer/replace.h"

#include "office/writer/edit.h"

#include <cstring>
#include <set>
#include <vector>

namespace office::writer {
namespace {

// A stretch of consecutive visible text pieces: where a match may lie.
struct Chunk
{
    std::size_t first, last; // piece indices, inclusive
};

std::vector<Chunk> chunks(const StoryText& st)
{
    std::vector<Chunk> out;
    for (std::size_t i = 0; i < st.pieces.size();) {
        if (st.pieces[i].kind != PieceKind::Text) {
            ++i;
            continue;
        }
        std::size_t j = i;
        while (j + 1 < st.pieces.size() && st.pieces[j + 1].kind == PieceKind::Text)
            ++j;
        out.push_back({i, j});
        i = j + 1;
    }
    return out;
}

struct Match
{
    std::size_t start, end;
};

// The matches in a chunk at or after `from`, each search resuming after the previous match.
std::vector<Match> matchesIn(const StoryText& st, const Chunk& c, std::string_view what, std::size_t from,
                             std::size_t limit)
{
    std::vector<Match> out;
    const std::size_t begin = st.pieces[c.first].pos;
    const std::size_t end = st.pieces[c.last].pos + st.pieces[c.last].len;
    const std::string_view text = std::string_view(st.text).substr(begin, end - begin);
    std::size_t at = from > begin ? from - begin : 0;
    while (out.size() < limit && at <= text.size()) {
        const auto hit = text.find(what, at);
        if (hit == std::string_view::npos) break;
        out.push_back({begin + hit, begin + hit + what.size()});
        at = hit + what.size();
    }
    return out;
}

// Whether the text appears anywhere in the story: most searches of a long story find nothing.
// memmem skips ahead where a search for the first byte and a compare at each of its places
// would crawl through text in which that byte is common (the lead byte of Chinese characters).
bool appears(const StoryText& st, std::string_view what)
{
    return ::memmem(st.text.data(), st.text.size(), what.data(), what.size()) != nullptr;
}

} // namespace

std::optional<std::pair<std::size_t, std::size_t>> findNext(const Story& story, std::string_view what,
                                                            std::size_t from)
{
    if (what.empty()) return std::nullopt;
    const StoryText& st = story.text();
    if (!appears(st, what)) return std::nullopt;
    for (const Chunk& c : chunks(st)) {
        if (st.pieces[c.last].pos + st.pieces[c.last].len < from + what.size()) continue;
        const auto found = matchesIn(st, c, what, from, 1);
        if (!found.empty()) return std::make_pair(found[0].start, found[0].end);
    }
    return std::nullopt;
}

std::size_t replace(Story& story, std::string_view what, std::string_view with, std::size_t from,
                    std::size_t limit)
{
    if (what.empty() || limit == 0) return 0;
    const StoryText& st = story.text();
    if (!appears(st, what)) return 0;
    const std::size_t inserted = flatLength(with);
    // Planned on the text as it is, then made paragraph by paragraph.
    struct Write
    {
        pugi::xml_node t;
        std::string text; // empty: the element goes
    };
    struct ParagraphEdit
    {
        pugi::xml_node para;
        std::size_t near = 0;
        std::vector<Write> writes;
        std::vector<Match> matches;
    };
    std::vector<ParagraphEdit> edits;
    std::size_t count = 0;
    for (const Chunk& c : chunks(st)) {
        if (count >= limit) break;
        const auto found = matchesIn(st, c, what, from, limit - count);
        if (found.empty()) continue;
        const pugi::xml_node para = st.pieces[c.first].para;
        if (edits.empty() || edits.back().para != para) edits.push_back({para, st.pieces[c.first].pos, {}, {}});
        ParagraphEdit& edit = edits.back();
        // Each piece keeps what no match covers; the piece holding a match's start takes the
        // replacement there.
        for (std::size_t i = c.first; i <= c.last; ++i) {
            const Piece& p = st.pieces[i];
            const std::size_t ps = p.pos, pe = p.pos + p.len;
            bool touched = false;
            std::string text;
            std::size_t at = ps;
            for (const Match& m : found) {
                if (m.end <= ps || m.start >= pe) continue;
                touched = true;
                if (m.start > at) text.append(st.text, at, m.start - at);
                if (m.start >= ps) text += with;
                at = std::min(m.end, pe);
            }
            if (!touched) continue;
            if (at < pe) text.append(st.text, at, pe - at);
            edit.writes.push_back({p.node, std::move(text)});
        }
        edit.matches.insert(edit.matches.end(), found.begin(), found.end());
        count += found.size();
    }
    // The paragraphs are taken before any changes, then patched together.
    std::vector<BlockRewrite> before;
    for (const ParagraphEdit& e : edits)
        before.push_back(story.beginRewrite(e.para, e.near));
    std::set<pugi::xml_node> runs;
    for (const ParagraphEdit& e : edits)
        for (const Write& w : e.writes) {
            if (!w.text.empty()) {
                setRunText(story, w.t, w.text);
                continue;
            }
            runs.insert(w.t.parent());
            w.t.parent().remove_child(w.t);
        }
    for (pugi::xml_node r : runs)
        dropIfEmpty(r);
    // From the last match back, anchors need no running offset.
    std::vector<TextChange> changes;
    for (auto e = edits.rbegin(); e != edits.rend(); ++e)
        for (auto m = e->matches.rbegin(); m != e->matches.rend(); ++m)
            changes.push_back({m->start, m->end - m->start, inserted});
    if (!story.rewritten(before, changes))
        for (const TextChange& c : changes)
            story.changed(c.pos, c.removed, c.inserted);
    return count;
}

} // namespace office::writer
