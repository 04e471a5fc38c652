#include "office/ooxml/xml.h"

#include "office/ooxml/failure.h"

#include <charconv>
#include <cmath>
#include <cstring>
#include <set>
#include <sstream>

namespace office::ooxml {
namespace {

bool isHex(char c)
{
    return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F');
}

// "_xHHHH_" at position i.
bool escapeAt(std::string_view s, std::size_t i)
{
    if (i + 7 > s.size() || s[i] != '_' || s[i + 1] != 'x' || s[i + 6] != '_') return false;
    for (std::size_t k = i + 2; k < i + 6; ++k)
        if (!isHex(s[k])) return false;
    return true;
}

void appendUtf8(std::string& out, unsigned cp)
{
    if (cp < 0x80) {
        out += static_cast<char>(cp);
    } else if (cp < 0x800) {
        out += static_cast<char>(0xC0 | (cp >> 6));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else {
        out += static_cast<char>(0xE0 | (cp >> 12));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    }
}

struct StringWriter : pugi::xml_writer
{
    std::string out;
    void write(const void* data, std::size_t size) override
    {
        out.append(static_cast<const char*>(data), size);
    }
};

} // namespace

pugi::xml_document parseXml(std::string_view data, std::string_view partName)
{
    const std::string name(partName);
    pugi::xml_document doc;
    // pugixml never expands entities of its own; document type nodes are kept only to refuse them:
    // a declaration is where entity definitions live, and package parts never need one.
    const unsigned options = pugi::parse_default | pugi::parse_ws_pcdata_single | pugi::parse_doctype;
    const auto result = doc.load_buffer(data.data(), data.size(), options, pugi::encoding_auto);
    if (!result)
        fail("The file is damaged: part \"" + name + "\" is not well-formed XML (" + result.description() +
             " at offset " + std::to_string(result.offset) + ").");
    for (pugi::xml_node n = doc.first_child(); n; n = n.next_sibling())
        if (n.type() == pugi::node_doctype)
            fail("The file is refused: part \"" + name + "\" declares a document type or entities.");
    // Depth check without recursion: walk the tree with parent links.
    int depth = 0;
    pugi::xml_node n = doc.first_child();
    while (n) {
        if (n.first_child()) {
            n = n.first_child();
            if (++depth > kMaxXmlDepth)
                fail("The file is refused: part \"" + name + "\" nests elements deeper than " +
                     std::to_string(kMaxXmlDepth) + " levels.");
            continue;
        }
        while (n && !n.next_sibling()) {
            n = n.parent();
            --depth;
            if (n == doc) return doc;
        }
        if (n) n = n.next_sibling();
    }
    return doc;
}

std::size_t startTags(std::string_view xml)
{
    // "<x" but not "</x", "<?" or "<!"
    std::size_t n = 0;
    for (auto at = xml.find('<'); at != std::string_view::npos; at = xml.find('<', at + 1))
        if (at + 1 < xml.size() && xml[at + 1] != '/' && xml[at + 1] != '?' && xml[at + 1] != '!') ++n;
    return n;
}

std::string_view localName(const char* qualifiedName)
{
    std::string_view s(qualifiedName);
    const auto colon = s.find(':');
    return colon == std::string_view::npos ? s : s.substr(colon + 1);
}

namespace {

// Whether `name` is `local` up to its end; a name is looked at only as far as it matches.
bool spells(const char* name, std::string_view local)
{
    std::size_t i = 0;
    while (i < local.size() && name[i] == local[i])
        ++i;
    return i == local.size() && name[i] == '\0';
}

// localName(qualifiedName) == local, for a local name without a colon, without measuring the name
// first: the lookups below run for every attribute of every cell.
bool hasLocalName(const char* qualifiedName, std::string_view local)
{
    if (spells(qualifiedName, local)) return true;
    const char* colon = std::strchr(qualifiedName, ':');
    return colon && spells(colon + 1, local);
}

} // namespace

pugi::xml_node child(pugi::xml_node parent, std::string_view local)
{
    for (pugi::xml_node c = parent.first_child(); c; c = c.next_sibling())
        if (c.type() == pugi::node_element && hasLocalName(c.name(), local)) return c;
    return {};
}

pugi::xml_attribute attr(pugi::xml_node node, std::string_view local)
{
    for (pugi::xml_attribute a = node.first_attribute(); a; a = a.next_attribute()) {
        const char* name = a.name();
        if (!hasLocalName(name, local)) continue;
        // "xml:space" and namespace declarations are not what a caller looks for by local name.
        if (std::strncmp(name, "xmlns", 5) != 0) return a;
    }
    return {};
}

bool boolAttr(pugi::xml_node node, std::string_view local, bool fallback)
{
    const auto a = attr(node, local);
    if (!a) return fallback;
    const std::string_view v(a.value());
    if (v == "1" || v == "true" || v == "on") return true;
    if (v == "0" || v == "false" || v == "off") return false;
    return fallback;
}

double doubleAttr(pugi::xml_node node, std::string_view local, double fallback)
{
    const auto a = attr(node, local);
    double v = 0;
    return a && parseNumber(a.value(), v) ? v : fallback;
}

long long intAttr(pugi::xml_node node, std::string_view local, long long fallback)
{
    const auto a = attr(node, local);
    if (!a) return fallback;
    const std::string_view s(a.value());
    long long v = 0;
    const auto [p, ec] = std::from_chars(s.data(), s.data() + s.size(), v);
    if (ec == std::errc() && p == s.data() + s.size()) return v;
    double d = 0; // "1.0" where an integer belongs: some writers do this
    if (parseNumber(s, d) && std::isfinite(d) && std::abs(d) < 9e15) return static_cast<long long>(d);
    return fallback;
}

std::string textAttr(pugi::xml_node node, std::string_view local)
{
    const auto a = attr(node, local);
    return a ? std::string(a.value()) : std::string();
}

std::string formatNumber(double value)
{
    if (!std::isfinite(value)) return "0";
    char buffer[64];
    const auto [p, ec] = std::to_chars(buffer, buffer + sizeof buffer, value);
    (void)ec;
    return std::string(buffer, p);
}

bool parseNumber(std::string_view text, double& value)
{
    while (!text.empty() &&
           (text.front() == ' ' || text.front() == '\t' || text.front() == '\n' || text.front() == '\r'))
        text.remove_prefix(1);
    while (!text.empty() &&
           (text.back() == ' ' || text.back() == '\t' || text.back() == '\n' || text.back() == '\r'))
        text.remove_suffix(1);
    if (!text.empty() && text.front() == '+') text.remove_prefix(1);
    if (text.empty()) return false;
    const auto [p, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    return ec == std::errc() && p == text.data() + text.size() && std::isfinite(value);
}

bool hasEdgeBlanks(std::string_view text)
{
    const auto blank = [](char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; };
    return !text.empty() && (blank(text.front()) || blank(text.back()));
}

void appendTextElement(std::string& out, std::string_view name, std::string_view text)
{
    out += '<';
    out += name;
    out += hasEdgeBlanks(text) ? " xml:space=\"preserve\">" : ">";
    appendEscaped(out, text, true);
    out += "</";
    out += name;
    out += '>';
}

void appendEscaped(std::string& out, std::string_view text, bool cellText)
{
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        switch (c) {
        case '&':
            out += "&amp;";
            break;
        case '<':
            out += "&lt;";
            break;
        case '>':
            out += "&gt;";
            break;
        case '"':
            out += "&quot;";
            break;
        case '\n':
            out += "&#10;";
            break;
        case '\r':
            out += "&#13;";
            break;
        case '\t':
            out += "&#9;";
            break;
        default:
            if (static_cast<unsigned char>(c) < 0x20) {
                char buffer[8];
                std::snprintf(buffer, sizeof buffer, "_x%04X_", static_cast<unsigned>(c));
                out += buffer;
            } else if (cellText && c == '_' && escapeAt(text, i)) {
                out += "_x005F_";
            } else {
                out += c;
            }
        }
    }
}

std::string xmlCharacters(std::string_view text)
{
    std::string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        const auto c = static_cast<unsigned char>(text[i]);
        if (c < 0x20 && c != '\t' && c != '\n' && c != '\r') continue;
        if (c == 0xEF && i + 2 < text.size() && static_cast<unsigned char>(text[i + 1]) == 0xBF &&
            (static_cast<unsigned char>(text[i + 2]) & 0xFE) == 0xBE) {
            i += 2;
            continue;
        }
        out += static_cast<char>(c);
    }
    return out;
}

void appendAttr(std::string& out, std::string_view name, std::string_view value)
{
    out += ' ';
    out += name;
    out += "=\"";
    appendEscaped(out, value);
    out += '"';
}

std::string decodeEscapes(std::string_view text)
{
    if (text.find("_x") == std::string_view::npos) return std::string(text);
    std::string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (escapeAt(text, i)) {
            unsigned cp = 0;
            std::from_chars(text.data() + i + 2, text.data() + i + 6, cp, 16);
            appendUtf8(out, cp);
            i += 6;
        } else {
            out += text[i];
        }
    }
    return out;
}

std::string innerText(pugi::xml_node node)
{
    if (node.first_child() && !node.first_child().next_sibling() &&
        node.first_child().type() == pugi::node_pcdata)
        return node.first_child().value();
    std::string out;
    for (pugi::xml_node n = node.first_child(); n;) {
        if (n.type() == pugi::node_pcdata || n.type() == pugi::node_cdata) out += n.value();
        if (n.first_child()) {
            n = n.first_child();
            continue;
        }
        while (n && n != node && !n.next_sibling())
            n = n.parent();
        if (!n || n == node) break;
        n = n.next_sibling();
    }
    return out;
}

std::string outerXml(pugi::xml_node node)
{
    // A copy that declares the prefixes it uses and inherited, so that it stands on its own elsewhere.
    pugi::xml_document copy;
    pugi::xml_node top = copy.append_copy(node);
    std::set<std::string> used;
    auto note = [&](const char* name) {
        const std::string_view s(name);
        const auto colon = s.find(':');
        if (colon != std::string_view::npos && !s.starts_with("xmlns")) used.emplace(s.substr(0, colon));
    };
    for (pugi::xml_node n = top; n;) {
        if (n.type() == pugi::node_element) {
            note(n.name());
            for (pugi::xml_attribute a = n.first_attribute(); a; a = a.next_attribute())
                note(a.name());
        }
        if (n.first_child()) {
            n = n.first_child();
            continue;
        }
        while (n && n != top && !n.next_sibling())
            n = n.parent();
        if (!n || n == top) break;
        n = n.next_sibling();
    }
    used.erase("xml");
    for (pugi::xml_node a = node.parent(); a && a.type() == pugi::node_element; a = a.parent())
        for (pugi::xml_attribute x = a.first_attribute(); x; x = x.next_attribute()) {
            const std::string_view name(x.name());
            // The default namespace is left out: a carried element goes back into a part of its own
            // kind, whose root declares it.
            if (name.starts_with("xmlns:") && used.count(std::string(name.substr(6))) &&
                !top.attribute(x.name()))
                top.append_attribute(x.name()).set_value(x.value());
        }
    StringWriter w;
    copy.print(w, "", pugi::format_raw | pugi::format_no_declaration);
    return w.out;
}

} // namespace office::ooxml
