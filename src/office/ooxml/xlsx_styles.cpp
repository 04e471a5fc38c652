// styles.xml: number formats, fonts, fills, borders and cell formats.
#include "office/ooxml/xlsx_parts.h"

namespace office::ooxml::detail {
namespace {

BorderLine readLine(pugi::xml_node node)
{
    BorderLine line;
    if (!node) return line;
    line.style = textAttr(node, "style");
    if (line.style == "none") line.style.clear();
    line.color = readColor(child(node, "color"));
    return line;
}

Font readFont(pugi::xml_node n)
{
    Font f;
    f.name = "";
    f.size = 0;
    for (pugi::xml_node c = n.first_child(); c; c = c.next_sibling()) {
        const auto name = localName(c.name());
        if (name == "name")
            f.name = textAttr(c, "val");
        else if (name == "sz")
            f.size = doubleAttr(c, "val", 11);
        else if (name == "b")
            f.bold = boolAttr(c, "val", true);
        else if (name == "i")
            f.italic = boolAttr(c, "val", true);
        else if (name == "strike")
            f.strike = boolAttr(c, "val", true);
        else if (name == "u") {
            f.underline = attr(c, "val") ? textAttr(c, "val") : "single";
            if (f.underline == "none") f.underline.clear();
        } else if (name == "vertAlign") {
            f.vertAlign = textAttr(c, "val");
            if (f.vertAlign == "baseline") f.vertAlign.clear();
        } else if (name == "color")
            f.color = readColor(c);
        else if (name == "family")
            f.family = static_cast<int>(intAttr(c, "val", 0));
        else if (name == "charset")
            f.charset = static_cast<int>(intAttr(c, "val", -1));
        else if (name == "scheme") {
            f.scheme = textAttr(c, "val");
            if (f.scheme == "none") f.scheme.clear();
        }
    }
    return f;
}

Fill readFill(pugi::xml_node n)
{
    Fill f;
    if (const auto gradient = child(n, "gradientFill")) {
        f.gradientXml = outerXml(gradient);
        return f;
    }
    const auto pattern = child(n, "patternFill");
    f.pattern = attr(pattern, "patternType") ? textAttr(pattern, "patternType") : "none";
    f.fg = readColor(child(pattern, "fgColor"));
    f.bg = readColor(child(pattern, "bgColor"));
    return f;
}

Border readBorder(pugi::xml_node n)
{
    Border b;
    b.left = readLine(child(n, "left"));
    if (!child(n, "left")) b.left = readLine(child(n, "start"));
    b.right = readLine(child(n, "right"));
    if (!child(n, "right")) b.right = readLine(child(n, "end"));
    b.top = readLine(child(n, "top"));
    b.bottom = readLine(child(n, "bottom"));
    b.diagonal = readLine(child(n, "diagonal"));
    b.diagonalUp = boolAttr(n, "diagonalUp", false);
    b.diagonalDown = boolAttr(n, "diagonalDown", false);
    return b;
}

CellFormat readXf(pugi::xml_node n)
{
    CellFormat x;
    x.numFmtId = static_cast<int>(intAttr(n, "numFmtId", 0));
    x.fontId = static_cast<int>(intAttr(n, "fontId", 0));
    x.fillId = static_cast<int>(intAttr(n, "fillId", 0));
    x.borderId = static_cast<int>(intAttr(n, "borderId", 0));
    x.xfId = static_cast<int>(intAttr(n, "xfId", 0));
    x.quotePrefix = boolAttr(n, "quotePrefix", false);
    if (const auto a = child(n, "alignment")) {
        x.alignment.horizontal = textAttr(a, "horizontal");
        if (x.alignment.horizontal == "general") x.alignment.horizontal.clear();
        x.alignment.vertical = textAttr(a, "vertical");
        if (x.alignment.vertical == "bottom") x.alignment.vertical.clear();
        x.alignment.wrapText = boolAttr(a, "wrapText", false);
        x.alignment.shrinkToFit = boolAttr(a, "shrinkToFit", false);
        x.alignment.indent = static_cast<int>(intAttr(a, "indent", 0));
        x.alignment.textRotation = static_cast<int>(intAttr(a, "textRotation", 0));
    }
    if (const auto p = child(n, "protection")) {
        x.locked = boolAttr(p, "locked", true);
        x.hidden = boolAttr(p, "hidden", false);
    }
    return x;
}

template <class T, class F> std::vector<T> readList(pugi::xml_node parent, std::string_view item, F read)
{
    std::vector<T> out;
    for (pugi::xml_node c = parent.first_child(); c; c = c.next_sibling())
        if (c.type() == pugi::node_element && localName(c.name()) == item) out.push_back(read(c));
    return out;
}

void writeLine(std::string& out, std::string_view name, const BorderLine& line)
{
    out += '<';
    out += name;
    if (line.style.empty() && !line.color.isSet()) {
        out += "/>";
        return;
    }
    if (!line.style.empty()) {
        out += " style=\"";
        appendEscaped(out, line.style);
        out += '"';
    }
    out += '>';
    writeColor(out, "color", line.color);
    out += "</";
    out += name;
    out += '>';
}

void writeValElement(std::string& out, std::string_view name, std::string_view value)
{
    out += '<';
    out += name;
    out += " val=\"";
    appendEscaped(out, value);
    out += "\"/>";
}

} // namespace

std::string_view relKind(std::string_view type)
{
    const auto slash = type.rfind('/');
    return slash == std::string_view::npos ? type : type.substr(slash + 1);
}

Color readColor(pugi::xml_node node)
{
    Color c;
    if (!node) return c;
    if (attr(node, "rgb")) {
        c.kind = Color::Kind::Rgb;
        c.rgb = textAttr(node, "rgb");
    } else if (attr(node, "indexed")) {
        c.kind = Color::Kind::Indexed;
        c.index = static_cast<int>(intAttr(node, "indexed", 0));
    } else if (attr(node, "theme")) {
        c.kind = Color::Kind::Theme;
        c.index = static_cast<int>(intAttr(node, "theme", 0));
    } else if (boolAttr(node, "auto", false)) {
        c.kind = Color::Kind::Auto;
    }
    c.tint = doubleAttr(node, "tint", 0);
    return c;
}

void writeColor(std::string& out, std::string_view name, const Color& color)
{
    if (!color.isSet()) return;
    out += '<';
    out += name;
    switch (color.kind) {
    case Color::Kind::Rgb:
        out += " rgb=\"";
        appendEscaped(out, color.rgb);
        out += '"';
        break;
    case Color::Kind::Indexed:
        out += " indexed=\"" + std::to_string(color.index) + '"';
        break;
    case Color::Kind::Theme:
        out += " theme=\"" + std::to_string(color.index) + '"';
        break;
    case Color::Kind::Auto:
        out += " auto=\"1\"";
        break;
    case Color::Kind::None:
        break;
    }
    if (color.tint != 0) out += " tint=\"" + formatNumber(color.tint) + '"';
    out += "/>";
}

Styles readStyles(const pugi::xml_document& doc)
{
    Styles s;
    const auto root = doc.document_element();
    for (pugi::xml_node n = child(root, "numFmts").first_child(); n; n = n.next_sibling())
        if (localName(n.name()) == "numFmt")
            s.numFmts[static_cast<int>(intAttr(n, "numFmtId", 0))] = textAttr(n, "formatCode");
    if (const auto fonts = child(root, "fonts")) s.fonts = readList<Font>(fonts, "font", readFont);
    if (const auto fills = child(root, "fills")) s.fills = readList<Fill>(fills, "fill", readFill);
    if (const auto borders = child(root, "borders"))
        s.borders = readList<Border>(borders, "border", readBorder);
    if (const auto xfs = child(root, "cellXfs")) s.cellXfs = readList<CellFormat>(xfs, "xf", readXf);
    // Indices in cells must stay valid whatever the file said: never leave a list empty.
    if (s.fonts.empty()) s.fonts.push_back(Font{});
    if (s.fills.empty()) s.fills = Styles{}.fills;
    if (s.borders.empty()) s.borders.push_back(Border{});
    if (s.cellXfs.empty()) s.cellXfs.push_back(CellFormat{});
    auto carried = [&](std::string_view name, std::string fallback = {}) {
        const auto n = child(root, name);
        return n ? outerXml(n) : fallback;
    };
    s.cellStyleXfsXml = carried("cellStyleXfs", s.cellStyleXfsXml);
    s.cellStylesXml = carried("cellStyles", s.cellStylesXml);
    s.dxfsXml = carried("dxfs");
    s.colorsXml = carried("colors");
    s.tableStylesXml = carried("tableStyles");
    return s;
}

std::string writeStyles(const Styles& s)
{
    std::string out(kXmlHeader);
    out += "<styleSheet xmlns=\"";
    out += kMainNs;
    out += "\">";
    if (!s.numFmts.empty()) {
        out += "<numFmts count=\"" + std::to_string(s.numFmts.size()) + "\">";
        for (const auto& [id, code] : s.numFmts) {
            out += "<numFmt numFmtId=\"" + std::to_string(id) + "\" formatCode=\"";
            appendEscaped(out, code);
            out += "\"/>";
        }
        out += "</numFmts>";
    }
    out += "<fonts count=\"" + std::to_string(s.fonts.size()) + "\">";
    for (const auto& f : s.fonts) {
        out += "<font>";
        if (f.bold) out += "<b/>";
        if (f.italic) out += "<i/>";
        if (f.strike) out += "<strike/>";
        if (!f.vertAlign.empty()) writeValElement(out, "vertAlign", f.vertAlign);
        if (f.size > 0) writeValElement(out, "sz", formatNumber(f.size));
        if (!f.underline.empty()) writeValElement(out, "u", f.underline);
        writeColor(out, "color", f.color);
        if (!f.name.empty()) writeValElement(out, "name", f.name);
        if (f.family != 0) writeValElement(out, "family", std::to_string(f.family));
        if (f.charset >= 0) writeValElement(out, "charset", std::to_string(f.charset));
        if (!f.scheme.empty()) writeValElement(out, "scheme", f.scheme);
        out += "</font>";
    }
    out += "</fonts><fills count=\"" + std::to_string(s.fills.size()) + "\">";
    for (const auto& f : s.fills) {
        out += "<fill>";
        if (!f.gradientXml.empty()) {
            out += f.gradientXml;
        } else {
            out += "<patternFill patternType=\"";
            appendEscaped(out, f.pattern.empty() ? "none" : f.pattern);
            if (!f.fg.isSet() && !f.bg.isSet()) {
                out += "\"/>";
            } else {
                out += "\">";
                writeColor(out, "fgColor", f.fg);
                writeColor(out, "bgColor", f.bg);
                out += "</patternFill>";
            }
        }
        out += "</fill>";
    }
    out += "</fills><borders count=\"" + std::to_string(s.borders.size()) + "\">";
    for (const auto& b : s.borders) {
        out += "<border";
        if (b.diagonalUp) out += " diagonalUp=\"1\"";
        if (b.diagonalDown) out += " diagonalDown=\"1\"";
        out += '>';
        writeLine(out, "left", b.left);
        writeLine(out, "right", b.right);
        writeLine(out, "top", b.top);
        writeLine(out, "bottom", b.bottom);
        writeLine(out, "diagonal", b.diagonal);
        out += "</border>";
    }
    out += "</borders>";
    out += s.cellStyleXfsXml.empty() ? Styles{}.cellStyleXfsXml : s.cellStyleXfsXml;
    out += "<cellXfs count=\"" + std::to_string(s.cellXfs.size()) + "\">";
    for (const auto& x : s.cellXfs) {
        out += "<xf numFmtId=\"" + std::to_string(x.numFmtId) + "\" fontId=\"" + std::to_string(x.fontId) +
               "\" fillId=\"" + std::to_string(x.fillId) + "\" borderId=\"" + std::to_string(x.borderId) +
               "\" xfId=\"" + std::to_string(x.xfId) + '"';
        if (x.numFmtId != 0) out += " applyNumberFormat=\"1\"";
        if (x.fontId != 0) out += " applyFont=\"1\"";
        if (x.fillId != 0) out += " applyFill=\"1\"";
        if (x.borderId != 0) out += " applyBorder=\"1\"";
        if (x.quotePrefix) out += " quotePrefix=\"1\"";
        const bool align = !x.alignment.isDefault();
        const bool protect = !x.locked || x.hidden;
        if (align) out += " applyAlignment=\"1\"";
        if (protect) out += " applyProtection=\"1\"";
        if (!align && !protect) {
            out += "/>";
            continue;
        }
        out += '>';
        if (align) {
            const auto& a = x.alignment;
            out += "<alignment";
            if (!a.horizontal.empty()) appendAttr(out, "horizontal", a.horizontal);
            if (!a.vertical.empty()) appendAttr(out, "vertical", a.vertical);
            if (a.textRotation != 0) out += " textRotation=\"" + std::to_string(a.textRotation) + '"';
            if (a.wrapText) out += " wrapText=\"1\"";
            if (a.indent != 0) out += " indent=\"" + std::to_string(a.indent) + '"';
            if (a.shrinkToFit) out += " shrinkToFit=\"1\"";
            out += "/>";
        }
        if (protect)
            out += std::string("<protection locked=\"") + (x.locked ? "1" : "0") + "\" hidden=\"" +
                   (x.hidden ? "1" : "0") + "\"/>";
        out += "</xf>";
    }
    out += "</cellXfs>";
    out += s.cellStylesXml.empty() ? Styles{}.cellStylesXml : s.cellStylesXml;
    out += s.dxfsXml;
    out += s.tableStylesXml;
    out += s.colorsXml;
    out += "</styleSheet>";
    return out;
}

} // namespace office::ooxml::detail
