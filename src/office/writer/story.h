#pragma once
// A story: the main text, or one header or footer, edited in place in its XML. The engine sees a
// story as one flat text in which every paragraph ends in a paragraph mark and field marks, tabs,
// breaks and pictures are single characters; positions are byte offsets into that text. The flat
// text is rebuilt from the XML when it is asked for after a change, or patched where an edit
// confined to paragraphs or cells happened; positions held by the selection and by ranges
// (anchors) move with every edit made through the engine.

#include <pugixml.hpp>

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace office::writer {

inline constexpr char kParagraphMark = '\r';
inline constexpr char kFieldBegin = '\x13';
inline constexpr char kFieldSeparator = '\x14';
inline constexpr char kFieldEnd = '\x15';
inline constexpr char kTab = '\t';
inline constexpr char kLineBreak = '\v';
inline constexpr char kPageBreak = '\f';
inline constexpr char kObject = '\x01'; // a picture, a drawing, a symbol
inline constexpr std::size_t npos = std::string::npos;

enum class PieceKind {
    Text,         // visible text of a w:t
    Code,         // field code text (w:instrText, or the instruction of a simple field)
    Mark,         // one character for an element: tab, break, field mark, picture
    ParagraphEnd, // the paragraph mark
};

struct Piece
{
    PieceKind kind = PieceKind::Text;
    std::size_t pos = 0, len = 0;
    pugi::xml_node node; // the w:t or w:instrText; the element of a mark; the paragraph of its end
    pugi::xml_node run;  // the run holding the node; empty outside runs (simple-field marks, ends)
    pugi::xml_node para;
    int field = -1; // the innermost field whose code or result holds the piece
};

struct FieldSpan
{
    pugi::xml_node begin; // the begin fldChar, or the fldSimple element
    pugi::xml_node separate, end;
    bool simple = false;
    std::size_t beginPos = 0, separatePos = npos, endPos = npos;
    std::string code;
    int parent = -1;
};

struct BookmarkSpan
{
    std::string name;
    std::size_t start = 0, end = npos;
};

struct StoryText
{
    std::string text;
    std::vector<Piece> pieces;
    std::vector<FieldSpan> fields; // in the order their begin marks stand
    std::vector<BookmarkSpan> bookmarks;
    std::size_t unclosedBookmarks = 0; // starts without an end, given an empty extent

    // The visible text of a field's result.
    std::string fieldResult(int field) const;
    // The text shown in [start, end): field codes and field marks left out, other marks as their
    // characters.
    std::string visibleText(std::size_t start, std::size_t end) const;
    // The index of the piece holding the character at pos; the last piece's index at the end.
    std::size_t pieceAt(std::size_t pos) const;
    const BookmarkSpan* bookmark(std::string_view name) const;
    // The index of the field whose begin node is `begin`, or -1.
    int fieldOf(pugi::xml_node begin) const;
};

// The flat text of one paragraph, or of the blocks inside a container (a table cell), scanned
// alone from position 0. Bookmarks never closed inside keep an end of npos.
StoryText scanBlock(pugi::xml_node block);

// Taken before the content of one paragraph or table cell is rewritten in place: where its flat
// text stands, so that the story can patch that stretch afterwards instead of rebuilding it all.
// Not patchable when the stretch cannot be told apart from what surrounds it (a field or
// bookmark reaching across its edge).
struct BlockRewrite
{
    pugi::xml_node block;
    std::uint64_t revision = 0; // the story's, when taken
    bool patchable = false;
    std::size_t start = 0, end = 0; // the old flat extent
    std::size_t firstPiece = 0, pieceCount = 0;
    std::size_t firstField = 0, fieldCount = 0;
    std::size_t firstBookmark = 0, bookmarkCount = 0;
    std::string bookmarkEnds; // the ids of the bookmark ends inside
};

struct Anchor
{
    std::size_t start = 0, end = 0;
};

// One edit as anchors see it: `removed` bytes at `pos` gave way to `inserted` bytes.
struct TextChange
{
    std::size_t pos = 0, removed = 0, inserted = 0;
};

class Story
{
  public:
    enum class Kind { Main, Header, Footer };

    Story(Kind kind, pugi::xml_node root, std::string partName);

    Kind kind() const { return kind_; }
    pugi::xml_node root() const { return root_; }
    const std::string& partName() const { return partName_; }
    // The namespace prefix of the story's elements, with its colon ("w:"), for new elements.
    const std::string& prefix() const { return prefix_; }
    std::string tag(std::string_view local) const { return prefix_ + std::string(local); }

    const StoryText& text() const;
    std::size_t length() const { return text().text.size(); }

    // Every edit reports itself: `removed` bytes at `pos` gave way to `inserted` bytes. Anchors
    // after the edit move by the difference; one inside the removed text moves to its start.
    void changed(std::size_t pos, std::size_t removed, std::size_t inserted);
    // An edit whose extent is not known: anchors are clamped to the new length.
    void changedSomewhere();
    // Before rewriting a paragraph's or a cell's content in place; `near` is a position inside it,
    // or npos when none is known.
    BlockRewrite beginRewrite(pugi::xml_node block, std::size_t near = npos) const;
    // After the rewrite: patches the flat text where the block stands, moves the anchors by
    // `changes` (made in that order; none: the block as one change) and returns true; returns
    // false, having changed nothing, when the caller must report the edit itself.
    bool rewritten(const BlockRewrite& before, const std::vector<TextChange>& changes = {});
    // The same for several blocks, taken together before any was rewritten, in document order.
    bool rewritten(const std::vector<BlockRewrite>& blocks, const std::vector<TextChange>& changes = {});
    // A position that follows the edits, as long as the caller holds it; a position inside a
    // character stands for that character's start.
    std::shared_ptr<Anchor> anchor(std::size_t start, std::size_t end);
    // The top-level tables in document order (inside content controls and custom XML too), kept
    // across edits inside paragraphs and cells.
    const std::vector<pugi::xml_node>& tables() const;
    // Whether any edit was made: a story never edited is saved as it was read.
    bool edited() const { return edited_; }
    // Counts the edits, so that a view redraws only a story that changed.
    std::uint64_t revision() const { return revision_; }

  private:
    void clampAnchors();
    void moveAnchors(std::size_t pos, std::size_t removed, std::size_t inserted);

    Kind kind_;
    pugi::xml_node root_;
    std::string partName_;
    std::string prefix_;
    mutable std::unique_ptr<StoryText> text_;
    mutable std::unique_ptr<std::vector<pugi::xml_node>> tables_;
    std::vector<std::weak_ptr<Anchor>> anchors_;
    bool edited_ = false;
    std::uint64_t revision_ = 0;
};

// The local name of an element ("w:p" -> "p").
std::string_view local(pugi::xml_node node);
bool is(pugi::xml_node node, std::string_view localName);

} // namespace office::writer
