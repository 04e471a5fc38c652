#include "office/writer/story.h"

#include "office/ooxml/xml.h"

#include <algorithm>
#include <unordered_map>

namespace office::writer {

std::string_view local(pugi::xml_node node)
{
    return node.type() == pugi::node_element ? ooxml::localName(node.name()) : std::string_view();
}

bool is(pugi::xml_node node, std::string_view localName)
{
    return local(node) == localName;
}

namespace {

// Builds the flat text of a story by walking its XML in document order.
class Scanner
{
  public:
    explicit Scanner(StoryText& out) : out_(out) {}

    void block(pugi::xml_node parent)
    {
        for (pugi::xml_node c = parent.first_child(); c; c = c.next_sibling()) {
            const auto name = local(c);
            if (name == "p")
                paragraph(c);
            else if (name == "tbl")
                table(c);
            else if (name == "sdt")
                block(ooxml::child(c, "sdtContent"));
            else if (name == "customXml")
                block(c);
            else if (name == "bookmarkStart" || name == "bookmarkEnd")
                bookmark(c);
        }
    }

    void paragraph(pugi::xml_node p)
    {
        para_ = p;
        inlineContent(p);
        add(PieceKind::ParagraphEnd, p, {}, std::string_view(&kParagraphMark, 1));
    }

  private:
    void table(pugi::xml_node tbl)
    {
        for (pugi::xml_node row = tbl.first_child(); row; row = row.next_sibling()) {
            if (is(row, "bookmarkStart") || is(row, "bookmarkEnd")) bookmark(row);
            if (!is(row, "tr")) continue;
            for (pugi::xml_node cell = row.first_child(); cell; cell = cell.next_sibling())
                if (is(cell, "tc"))
                    block(cell);
                else if (is(cell, "bookmarkStart") || is(cell, "bookmarkEnd"))
                    bookmark(cell);
        }
    }

    void inlineContent(pugi::xml_node parent)
    {
        for (pugi::xml_node c = parent.first_child(); c; c = c.next_sibling()) {
            const auto name = local(c);
            if (name == "r")
                run(c);
            else if (name == "hyperlink" || name == "ins" || name == "smartTag" || name == "customXml" ||
                     name == "moveTo" || name == "dir" || name == "bdo")
                inlineContent(c);
            else if (name == "sdt")
                inlineContent(ooxml::child(c, "sdtContent"));
            else if (name == "fldSimple")
                simpleField(c);
            else if (name == "bookmarkStart" || name == "bookmarkEnd")
                bookmark(c);
        }
    }

    void simpleField(pugi::xml_node f)
    {
        const int index = openField(f, true);
        out_.fields[index].code = ooxml::textAttr(f, "instr");
        add(PieceKind::Code, f, {}, out_.fields[index].code);
        out_.fields[index].separatePos = out_.text.size();
        add(PieceKind::Mark, f, {}, std::string_view(&kFieldSeparator, 1));
        toResult();
        inlineContent(f);
        out_.fields[index].endPos = out_.text.size();
        add(PieceKind::Mark, f, {}, std::string_view(&kFieldEnd, 1));
        close();
    }

    int openField(pugi::xml_node begin, bool simple)
    {
        FieldSpan span;
        span.begin = begin;
        span.simple = simple;
        span.beginPos = out_.text.size();
        span.parent = stack_.empty() ? -1 : stack_.back().index;
        out_.fields.push_back(span);
        const int index = static_cast<int>(out_.fields.size()) - 1;
        add(PieceKind::Mark, begin, simple ? pugi::xml_node() : begin.parent(),
            std::string_view(&kFieldBegin, 1), index);
        stack_.push_back({index, false});
        ++inCode_;
        return index;
    }

    // The innermost field's code ends at its separator.
    void toResult()
    {
        stack_.back().inResult = true;
        --inCode_;
    }

    void close()
    {
        if (!stack_.back().inResult) --inCode_;
        stack_.pop_back();
    }

    // Inside some open field's code. Counted, not looked up: a run asks it, and fields may nest deep.
    bool inCode() const { return inCode_ > 0; }

    void run(pugi::xml_node r)
    {
        for (pugi::xml_node c = r.first_child(); c; c = c.next_sibling()) {
            const auto name = local(c);
            if (name == "t") {
                const std::string_view value = c.child_value();
                add(inCode() ? PieceKind::Code : PieceKind::Text, c, r, value);
            } else if (name == "instrText") {
                const std::string_view value = c.child_value();
                add(PieceKind::Code, c, r, value);
                if (!stack_.empty() && !stack_.back().inResult)
                    out_.fields[stack_.back().index].code += value;
            } else if (name == "tab" || name == "ptab") {
                mark(c, r, kTab);
            } else if (name == "br") {
                mark(c, r, ooxml::textAttr(c, "type") == "page" ? kPageBreak : kLineBreak);
            } else if (name == "cr") {
                mark(c, r, kLineBreak);
            } else if (name == "noBreakHyphen") {
                mark(c, r, '-');
            } else if (name == "drawing" || name == "pict" || name == "object" || name == "sym" ||
                       name == "AlternateContent" || name == "footnoteReference" ||
                       name == "endnoteReference") {
                mark(c, r, kObject);
            } else if (name == "fldChar") {
                fieldChar(c, r);
            }
        }
    }

    void fieldChar(pugi::xml_node c, pugi::xml_node r)
    {
        const std::string type = ooxml::textAttr(c, "fldCharType");
        if (type == "begin") {
            openField(c, false);
        } else if (type == "separate" && !stack_.empty() && !stack_.back().inResult) {
            auto& span = out_.fields[stack_.back().index];
            span.separate = c;
            span.separatePos = out_.text.size();
            mark(c, r, kFieldSeparator);
            toResult();
        } else if (type == "end" && !stack_.empty()) {
            auto& span = out_.fields[stack_.back().index];
            span.end = c;
            span.endPos = out_.text.size();
            mark(c, r, kFieldEnd);
            close();
        }
        // A separator or an end without its begin is left out of the text: it marks nothing.
    }

    void mark(pugi::xml_node c, pugi::xml_node r, char ch)
    {
        add(PieceKind::Mark, c, r, std::string_view(&ch, 1));
    }

    void add(PieceKind kind, pugi::xml_node node, pugi::xml_node r, std::string_view text, int field = -2)
    {
        if (text.empty() && kind != PieceKind::ParagraphEnd) return;
        Piece piece;
        piece.kind = kind;
        piece.pos = out_.text.size();
        piece.len = text.size();
        piece.node = node;
        piece.run = r;
        piece.para = para_;
        piece.field = field != -2 ? field : (stack_.empty() ? -1 : stack_.back().index);
        out_.pieces.push_back(piece);
        out_.text += text;
    }

    void bookmark(pugi::xml_node c)
    {
        const std::string id = ooxml::textAttr(c, "id");
        if (is(c, "bookmarkStart")) {
            out_.bookmarks.push_back({ooxml::textAttr(c, "name"), out_.text.size(), npos});
            const std::size_t index = out_.bookmarks.size() - 1;
            nextOpen_.push_back(npos);
            const auto [it, added] = open_.try_emplace(id, index, index);
            if (!added) {
                nextOpen_[it->second.second] = index;
                it->second.second = index;
            }
            return;
        }
        // An end closes the earliest open start of its id; one without a start closes nothing.
        const auto it = open_.find(id);
        if (it == open_.end()) return;
        const std::size_t earliest = it->second.first;
        out_.bookmarks[earliest].end = out_.text.size();
        if (nextOpen_[earliest] == npos)
            open_.erase(it);
        else
            it->second.first = nextOpen_[earliest];
    }

    struct Open
    {
        int index;
        bool inResult;
    };
    StoryText& out_;
    std::vector<Open> stack_;
    int inCode_ = 0; // open fields whose separator has not come yet
    // Open bookmarks by id: the earliest and the latest start; nextOpen_ links a start to the next
    // open one of its id.
    std::unordered_map<std::string, std::pair<std::size_t, std::size_t>> open_;
    std::vector<std::size_t> nextOpen_; // by bookmark
    pugi::xml_node para_;
};

} // namespace

StoryText scanBlock(pugi::xml_node block)
{
    StoryText out;
    Scanner scanner(out);
    if (is(block, "p"))
        scanner.paragraph(block);
    else
        scanner.block(block);
    return out;
}

std::string StoryText::fieldResult(int field) const
{
    const FieldSpan& f = fields.at(field);
    if (f.separatePos == npos) return {};
    return visibleText(f.separatePos + 1, f.endPos == npos ? text.size() : f.endPos);
}

std::string StoryText::visibleText(std::size_t start, std::size_t end) const
{
    std::string out;
    for (std::size_t i = pieceAt(start); i < pieces.size() && pieces[i].pos < end; ++i) {
        const Piece& p = pieces[i];
        if (p.kind == PieceKind::Code || (p.kind == PieceKind::Mark && p.len == 1 &&
                                          text[p.pos] >= kFieldBegin && text[p.pos] <= kFieldEnd))
            continue;
        const std::size_t a = std::max(start, p.pos), b = std::min(end, p.pos + p.len);
        if (a < b) out.append(text, a, b - a);
    }
    return out;
}

std::size_t StoryText::pieceAt(std::size_t pos) const
{
    auto it = std::upper_bound(pieces.begin(), pieces.end(), pos,
                               [](std::size_t p, const Piece& piece) { return p < piece.pos + piece.len; });
    // Skip empty pieces (an empty paragraph's mark has a length of one, so only Code can be empty).
    if (it == pieces.end()) return pieces.empty() ? 0 : pieces.size() - 1;
    return static_cast<std::size_t>(it - pieces.begin());
}

const BookmarkSpan* StoryText::bookmark(std::string_view name) const
{
    for (const auto& b : bookmarks)
        if (b.name == name) return &b;
    return nullptr;
}

int StoryText::fieldOf(pugi::xml_node begin) const
{
    for (std::size_t i = 0; i < fields.size(); ++i)
        if (fields[i].begin == begin) return static_cast<int>(i);
    return -1;
}

Story::Story(Kind kind, pugi::xml_node root, std::string partName)
    : kind_(kind), root_(root), partName_(std::move(partName))
{
    const std::string_view name = root.name();
    const auto colon = name.find(':');
    prefix_ = colon == std::string_view::npos ? std::string() : std::string(name.substr(0, colon + 1));
}

const StoryText& Story::text() const
{
    if (!text_) {
        auto fresh = std::make_unique<StoryText>();
        Scanner scanner(*fresh);
        scanner.block(root_);
        for (auto& b : fresh->bookmarks)
            if (b.end == npos) {
                b.end = b.start;
                ++fresh->unclosedBookmarks;
            }
        text_ = std::move(fresh);
    }
    return *text_;
}

void Story::changed(std::size_t pos, std::size_t removed, std::size_t inserted)
{
    text_.reset();
    tables_.reset();
    moveAnchors(pos, removed, inserted);
}

void Story::moveAnchors(std::size_t pos, std::size_t removed, std::size_t inserted)
{
    edited_ = true;
    ++revision_;
    for (auto it = anchors_.begin(); it != anchors_.end();) {
        auto a = it->lock();
        if (!a) {
            it = anchors_.erase(it);
            continue;
        }
        for (std::size_t* p : {&a->start, &a->end}) {
            if (*p >= pos + removed)
                *p = *p - removed + inserted;
            else if (*p > pos)
                *p = pos;
        }
        ++it;
    }
}

void Story::changedSomewhere()
{
    text_.reset();
    tables_.reset();
    edited_ = true;
    ++revision_;
    clampAnchors();
}

void Story::clampAnchors()
{
    const std::size_t len = length();
    for (auto& w : anchors_)
        if (auto a = w.lock()) {
            a->end = std::min(a->end, len);
            a->start = std::min(a->start, a->end);
        }
}

std::shared_ptr<Anchor> Story::anchor(std::size_t start, std::size_t end)
{
    // Positions count bytes of the flat text: one a caller gives may fall inside a character,
    // where an insertion would split it. It moves back to that character's start.
    const std::string& flat = text().text;
    auto characterStart = [&](std::size_t pos) {
        pos = std::min(pos, flat.size());
        while (pos > 0 && pos < flat.size() && (static_cast<unsigned char>(flat[pos]) & 0xC0) == 0x80)
            --pos;
        return pos;
    };
    auto a = std::make_shared<Anchor>(Anchor{characterStart(start), characterStart(end)});
    std::erase_if(anchors_, [](const std::weak_ptr<Anchor>& w) { return w.expired(); });
    anchors_.push_back(a);
    return a;
}

} // namespace office::writer
