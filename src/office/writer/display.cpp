#include "office/writer/display.h"

#include "office/ooxml/xml.h"

#include <map>

namespace office::writer {
namespace {

bool on(pugi::xml_node rPr, std::string_view name)
{
    const pugi::xml_node n = ooxml::child(rPr, name);
    return n && ooxml::boolAttr(n, "val", true) && ooxml::textAttr(n, "val") != "none";
}

DisplayRun formatted(pugi::xml_node run)
{
    DisplayRun r;
    const pugi::xml_node rPr = ooxml::child(run, "rPr");
    r.bold = on(rPr, "b");
    r.italic = on(rPr, "i");
    r.underline = on(rPr, "u");
    if (const pugi::xml_node sz = ooxml::child(rPr, "sz")) r.points = ooxml::doubleAttr(sz, "val", 0) / 2;
    return r;
}

Alignment alignmentOf(pugi::xml_node p)
{
    const std::string jc = ooxml::textAttr(ooxml::child(ooxml::child(p, "pPr"), "jc"), "val");
    if (jc == "center") return Alignment::Center;
    if (jc == "right" || jc == "end") return Alignment::Right;
    if (jc == "both" || jc == "distribute") return Alignment::Justify;
    return Alignment::Left;
}

class Builder
{
  public:
    explicit Builder(const StoryText& st)
    {
        for (const Piece& p : st.pieces)
            byPara_[p.para.internal_object()].push_back(&p);
        text_ = &st.text;
    }

    std::vector<DisplayBlock> blocks(pugi::xml_node parent)
    {
        std::vector<DisplayBlock> out;
        for (pugi::xml_node c = parent.first_child(); c; c = c.next_sibling()) {
            if (is(c, "p"))
                out.push_back(paragraph(c));
            else if (is(c, "tbl"))
                out.push_back(table(c));
            else if (is(c, "sdt")) {
                auto inner = blocks(ooxml::child(c, "sdtContent"));
                out.insert(out.end(), inner.begin(), inner.end());
            }
        }
        return out;
    }

  private:
    DisplayBlock paragraph(pugi::xml_node p)
    {
        DisplayBlock b;
        b.alignment = alignmentOf(p);
        for (const Piece* piece : byPara_[p.internal_object()]) {
            if (piece->kind == PieceKind::ParagraphEnd) {
                b.end = piece->pos;
                continue;
            }
            std::string shown;
            if (piece->kind == PieceKind::Text)
                shown = text_->substr(piece->pos, piece->len);
            else if (piece->kind == PieceKind::Mark && (*text_)[piece->pos] == kTab)
                shown = "\t";
            else if (piece->kind == PieceKind::Mark &&
                     ((*text_)[piece->pos] == kLineBreak || (*text_)[piece->pos] == kPageBreak))
                shown = "\n";
            if (shown.empty()) continue;
            DisplayRun r = piece->run ? formatted(piece->run) : DisplayRun{};
            r.text = std::move(shown);
            r.pos = piece->pos;
            b.runs.push_back(std::move(r));
        }
        return b;
    }

    DisplayBlock table(pugi::xml_node tbl)
    {
        DisplayBlock b;
        b.table = std::make_shared<DisplayTable>();
        for (pugi::xml_node row = tbl.first_child(); row; row = row.next_sibling()) {
            if (!is(row, "tr")) continue;
            auto& cells = b.table->rows.emplace_back();
            for (pugi::xml_node cell = row.first_child(); cell; cell = cell.next_sibling())
                if (is(cell, "tc")) cells.push_back(blocks(cell));
        }
        return b;
    }

    std::map<const void*, std::vector<const Piece*>> byPara_;
    const std::string* text_ = nullptr;
};

} // namespace

std::vector<DisplayBlock> displayStory(const Story& story)
{
    Builder builder(story.text());
    return builder.blocks(story.root());
}

} // namespace office::writer
