// externalLinkN.xml: the sheets of another workbook and the values last seen in them.
#include "office/ooxml/xlsx_parts.h"

#include <algorithm>

namespace office::ooxml::detail {

ExternalLink readExternalLink(const pugi::xml_document& doc, std::string target)
{
    ExternalLink link;
    link.target = std::move(target);
    const auto book = child(doc.document_element(), "externalBook");
    for (pugi::xml_node n = child(book, "sheetNames").first_child(); n; n = n.next_sibling())
        if (localName(n.name()) == "sheetName") link.sheets.push_back({textAttr(n, "val"), {}});
    for (pugi::xml_node data = child(book, "sheetDataSet").first_child(); data; data = data.next_sibling()) {
        if (localName(data.name()) != "sheetData") continue;
        const long long id = intAttr(data, "sheetId", -1);
        if (id < 0 || static_cast<std::size_t>(id) >= link.sheets.size()) continue;
        auto& sheet = link.sheets[static_cast<std::size_t>(id)];
        sheet.refreshError = boolAttr(data, "refreshError", false);
        auto& cells = sheet.cells;
        for (pugi::xml_node row = data.first_child(); row; row = row.next_sibling()) {
            for (pugi::xml_node c = row.first_child(); c; c = c.next_sibling()) {
                if (localName(c.name()) != "cell") continue;
                const auto ref = parseCellRef(textAttr(c, "r"));
                if (!ref) continue;
                const std::string type = textAttr(c, "t");
                const auto v = child(c, "v");
                const std::string text = v ? innerText(v) : std::string();
                Variant value;
                if (!v) {
                } else if (type == "str" || type == "s" || type == "inlineStr") {
                    value = Variant(decodeEscapes(text));
                } else if (type == "b") {
                    value = Variant(text == "1" || text == "true");
                } else if (type == "e") {
                    value = Variant(parseErrorText(text).value_or(CellError::NA));
                } else {
                    double d = 0;
                    value = parseNumber(text, d) ? Variant(d) : Variant();
                }
                cells.push_back({ref->row, ref->col, std::move(value)});
            }
        }
    }
    return link;
}

std::string writeExternalLink(const ExternalLink& link)
{
    std::string out(kXmlHeader);
    out += "<externalLink xmlns=\"";
    out += kMainNs;
    out += "\" xmlns:r=\"";
    out += kRelNs;
    out += "\"><externalBook r:id=\"rId1\"><sheetNames>";
    for (const auto& s : link.sheets) {
        out += "<sheetName";
        appendAttr(out, "val", s.name);
        out += "/>";
    }
    out += "</sheetNames><sheetDataSet>";
    for (std::size_t i = 0; i < link.sheets.size(); ++i) {
        out += "<sheetData sheetId=\"" + std::to_string(i) + '"';
        if (link.sheets[i].refreshError) out += " refreshError=\"1\"";
        out += '>';
        int row = 0;
        auto cells = link.sheets[i].cells; // rows must come in order, once each
        std::stable_sort(cells.begin(), cells.end(), [](const auto& a, const auto& b) {
            return CellRef{a.row, a.col} < CellRef{b.row, b.col};
        });
        for (const auto& c : cells) {
            if (c.row != row) {
                if (row != 0) out += "</row>";
                row = c.row;
                out += "<row r=\"" + std::to_string(row) + "\">";
            }
            out += "<cell r=\"" + cellName({c.row, c.col}) + '"';
            const Variant& v = c.value;
            switch (v.kind()) {
            case Variant::Kind::String:
                out += " t=\"str\">";
                appendTextElement(out, "v", v.string());
                out += "</cell>";
                break;
            case Variant::Kind::Boolean:
                out += std::string(" t=\"b\"><v>") + (v.boolean() ? "1" : "0") + "</v></cell>";
                break;
            case Variant::Kind::Error:
                out += " t=\"e\"><v>" + std::string(errorText(v.error())) + "</v></cell>";
                break;
            case Variant::Kind::Integer:
            case Variant::Kind::Double:
            case Variant::Kind::Date:
                out += "><v>" + formatNumber(v.number()) + "</v></cell>";
                break;
            default:
                out += "/>";
                break;
            }
        }
        if (row != 0) out += "</row>";
        out += "</sheetData>";
    }
    out += "</sheetDataSet></externalBook></externalLink>";
    return out;
}

} // namespace office::ooxml::detail
