#include "office/files/carried.h"

#include "office/calc/structure.h"
#include "office/ooxml/cell_ref.h"
#include "office/ooxml/xml.h"

#include <pugixml.hpp>

#include <sstream>

namespace office::files {
namespace {

using calc::Axis;
using calc::StructuralEdit;

// A span of the file's grid after the edit. Spans reaching past the engine's grid (whole columns
// of the larger file grid) keep their far end.
std::optional<std::pair<int, int>> moveSpan(int first, int last, int gridMax, const StructuralEdit& e)
{
    if (first > gridMax) return std::pair{first, last};
    const bool beyond = last > gridMax;
    auto moved = calc::adjustSpan(first, beyond ? gridMax : last, e);
    if (!moved) return std::nullopt;
    if (beyond) moved->second = last;
    return moved;
}

std::optional<ooxml::CellRange> moveRange(ooxml::CellRange r, const StructuralEdit& e)
{
    if (e.axis == Axis::Rows) {
        auto s = moveSpan(r.first.row, r.last.row, calc::kMaxRows, e);
        if (!s) return std::nullopt;
        r.first.row = s->first;
        r.last.row = s->second;
    } else {
        auto s = moveSpan(r.first.col, r.last.col, calc::kMaxCols, e);
        if (!s) return std::nullopt;
        r.first.col = s->first;
        r.last.col = s->second;
    }
    return r;
}

// "A1:B2 D4" after the edit; "" when every area was deleted.
std::string moveRefs(std::string_view refs, const StructuralEdit& e)
{
    std::string out;
    while (!refs.empty()) {
        const auto space = refs.find(' ');
        const auto one = refs.substr(0, space);
        if (auto r = ooxml::parseRange(one)) {
            if (auto m = moveRange(*r, e)) {
                if (!out.empty()) out += ' ';
                out += ooxml::rangeName(*m);
            }
        } else if (!one.empty()) {
            if (!out.empty()) out += ' ';
            out += one; // not an area we know: left alone
        }
        if (space == std::string_view::npos) break;
        refs.remove_prefix(space + 1);
    }
    return out;
}

// Adjusts every sqref/ref attribute below `node`; a node whose areas are all deleted is removed.
// Returns false when `node` itself is to go.
bool moveAttributes(pugi::xml_node node, const StructuralEdit& e)
{
    for (auto a : node.attributes()) {
        const auto name = ooxml::localName(a.name());
        if (name != "sqref" && name != "ref") continue;
        const std::string moved = moveRefs(a.value(), e);
        if (moved.empty()) return false;
        a.set_value(moved.c_str());
    }
    std::vector<pugi::xml_node> gone;
    for (auto c : node.children())
        if (c.type() == pugi::node_element && !moveAttributes(c, e)) gone.push_back(c);
    for (auto c : gone)
        node.remove_child(c);
    if (!gone.empty()) {
        if (auto count = node.attribute("count")) {
            int n = 0;
            for (auto c : node.children())
                n += c.type() == pugi::node_element;
            count.set_value(n);
        }
        // a container left without entries goes as well
        bool anyChild = false;
        for (auto c : node.children())
            anyChild = anyChild || c.type() == pugi::node_element;
        if (!anyChild) return false;
    }
    return true;
}

// Anchors counted from 0 in element text: <xdr:row>, <xdr:col> of drawings, <x:Row>, <x:Column>
// of comment boxes.
void moveAnchors(pugi::xml_node node, const StructuralEdit& e)
{
    const bool rows = e.axis == Axis::Rows;
    for (auto c : node.children()) {
        if (c.type() != pugi::node_element) continue;
        const auto name = ooxml::localName(c.name());
        const bool isRow = name == "row" || name == "Row";
        const bool isCol = name == "col" || name == "Column";
        if ((rows && isRow) || (!rows && isCol)) {
            const int index = c.text().as_int(-1);
            if (index >= 0) {
                const int max = rows ? calc::kMaxRows : calc::kMaxCols;
                auto m = calc::adjustSpan(index + 1, index + 1, e);
                int to = m ? m->first : std::min(e.first, max);
                c.text().set(std::min(to, max) - 1);
            }
            continue;
        }
        moveAnchors(c, e);
    }
}

std::string serialize(const pugi::xml_node& node, bool declaration)
{
    std::ostringstream s;
    unsigned flags = pugi::format_raw;
    if (!declaration) flags |= pugi::format_no_declaration;
    node.print(s, "", flags);
    return s.str();
}

} // namespace

calc::CarriedPtr CarriedSheet::moved(const calc::StructuralEdit& edit) const
{
    if (elements.empty() && parts.empty() && richText.empty() && unreadFormulas.empty()) return nullptr;
    auto out = std::make_shared<CarriedSheet>(*this);
    const auto moveCells = [&](const auto& from, auto& to) {
        to.clear();
        for (const auto& [pos, what] : from) {
            auto [row, col] = pos;
            int& index = edit.axis == Axis::Rows ? row : col;
            if (auto m = edit.map(index)) {
                index = *m;
                to.emplace(std::pair{row, col}, what);
            }
        }
    };
    moveCells(richText, out->richText);
    moveCells(unreadFormulas, out->unreadFormulas);
    out->elements.clear();
    for (const auto& el : elements) {
        pugi::xml_document doc;
        if (!doc.load_buffer(el.xml.data(), el.xml.size(), pugi::parse_default, pugi::encoding_utf8)) {
            out->elements.push_back(el);
            continue;
        }
        pugi::xml_node root = doc.document_element();
        if (!moveAttributes(root, edit)) continue;
        out->elements.push_back({el.name, serialize(root, false)});
    }
    for (auto& part : out->parts) {
        const bool comments = part.contentType.find("comments") != std::string::npos;
        const bool anchors =
            part.contentType.find("drawing") != std::string::npos || part.name.ends_with(".vml");
        if (!comments && !anchors) continue;
        pugi::xml_document doc;
        if (!doc.load_buffer(part.data.data(), part.data.size(),
                             pugi::parse_default | pugi::parse_declaration, pugi::encoding_utf8))
            continue;
        if (comments) moveAttributes(doc.document_element(), edit);
        if (anchors) moveAnchors(doc.document_element(), edit);
        std::ostringstream s;
        doc.save(s, "", pugi::format_raw);
        part.data = s.str();
    }
    return out;
}

const Palette* paletteOf(const calc::Workbook& wb)
{
    const auto* book = dynamic_cast<const CarriedBook*>(wb.carried().get());
    return book && book->palette ? &*book->palette : nullptr;
}

bool CarriedSheet::holdsSubtotal(calc::CellPos at, const Variant& value) const
{
    const auto it = unreadFormulas.find({at.row, at.col});
    if (it == unreadFormulas.end() || !(it->second.value == value)) return false;
    std::string upper = it->second.text;
    for (char& ch : upper)
        if (ch >= 'a' && ch <= 'z') ch = static_cast<char>(ch - 'a' + 'A');
    return upper.find("SUBTOTAL(") != std::string::npos;
}

bool CarriedSheet::filters(int row) const
{
    for (const auto& el : elements) {
        if (el.name != "autoFilter") continue;
        pugi::xml_document doc;
        if (!doc.load_buffer(el.xml.data(), el.xml.size(), pugi::parse_default, pugi::encoding_utf8)) return false;
        const auto range = ooxml::parseRange(doc.document_element().attribute("ref").value());
        return range && row > range->first.row && row <= range->last.row;
    }
    return false;
}

} // namespace office::files
