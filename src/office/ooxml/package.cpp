#include "office/ooxml/package.h"

#include "office/ooxml/failure.h"
#include "office/ooxml/strict.h"
#include "office/ooxml/xml.h"

#include <algorithm>

namespace office::ooxml {
namespace {

constexpr std::string_view kContentTypes = "[Content_Types].xml";
constexpr std::string_view kRelsType = "application/vnd.openxmlformats-package.relationships+xml";
// The content types and the relationship parts list at most a few entries per part, and a package
// has at most ZipLimits::maxEntries parts: more elements than this are a file made to fill memory.
constexpr std::size_t kMaxPackagingElements = 100'000;

pugi::xml_document parsePackagingPart(std::string_view xml, std::string_view name)
{
    if (startTags(xml) > kMaxPackagingElements)
        fail("The file is refused: part \"" + std::string(name) + "\" holds more than " +
             std::to_string(kMaxPackagingElements) + " XML elements.");
    return parseXml(xml, name);
}

std::string lower(std::string_view s)
{
    std::string out(s);
    for (char& c : out)
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    return out;
}

std::string stripSlash(std::string_view s)
{
    while (!s.empty() && s.front() == '/')
        s.remove_prefix(1);
    return std::string(s);
}

std::string extensionOf(std::string_view part)
{
    const auto slash = part.rfind('/');
    const auto dot = part.rfind('.');
    if (dot == std::string_view::npos || (slash != std::string_view::npos && dot < slash)) return {};
    return lower(part.substr(dot + 1));
}

std::string folderOf(std::string_view part)
{
    const auto slash = part.rfind('/');
    return slash == std::string_view::npos ? std::string() : std::string(part.substr(0, slash + 1));
}

int hexValue(char c)
{
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

std::string percentDecode(std::string_view s)
{
    std::string out;
    for (std::size_t i = 0; i < s.size(); ++i) {
        if (s[i] == '%' && i + 2 < s.size() && hexValue(s[i + 1]) >= 0 && hexValue(s[i + 2]) >= 0) {
            out += static_cast<char>(hexValue(s[i + 1]) * 16 + hexValue(s[i + 2]));
            i += 2;
        } else {
            out += s[i];
        }
    }
    return out;
}

std::vector<std::string> segments(std::string_view path)
{
    std::vector<std::string> out;
    std::size_t start = 0;
    while (start <= path.size()) {
        const auto slash = path.find('/', start);
        const auto end = slash == std::string_view::npos ? path.size() : slash;
        out.emplace_back(path.substr(start, end - start));
        if (slash == std::string_view::npos) break;
        start = slash + 1;
    }
    return out;
}

} // namespace

std::string relationshipsPartName(std::string_view sourcePart)
{
    const std::string source = stripSlash(sourcePart);
    const auto slash = source.rfind('/');
    if (slash == std::string::npos) return "_rels/" + source + ".rels";
    return source.substr(0, slash + 1) + "_rels/" + source.substr(slash + 1) + ".rels";
}

std::string resolveTarget(std::string_view sourcePart, std::string_view target)
{
    std::string t = percentDecode(target);
    if (const auto hash = t.find('#'); hash != std::string::npos) t.erase(hash);
    const std::string joined =
        !t.empty() && t.front() == '/' ? t.substr(1) : folderOf(stripSlash(sourcePart)) + t;
    std::vector<std::string> out;
    for (const auto& seg : segments(joined)) {
        if (seg.empty() || seg == ".") continue;
        if (seg == "..") {
            if (out.empty())
                fail("The file is damaged: relationship target \"" + std::string(target) + "\" of part \"" +
                     std::string(sourcePart) + "\" lies outside the package.");
            out.pop_back();
            continue;
        }
        out.push_back(seg);
    }
    std::string result;
    for (const auto& seg : out)
        result += (result.empty() ? "" : "/") + seg;
    return result;
}

std::string relativeTarget(std::string_view sourcePart, std::string_view part)
{
    const auto from = segments(folderOf(stripSlash(sourcePart)));
    const auto to = segments(stripSlash(part));
    // `from` ends with an empty segment (the folder's trailing slash) or is {""}.
    std::size_t common = 0;
    while (common + 1 < from.size() && common + 1 < to.size() && from[common] == to[common])
        ++common;
    std::string out;
    for (std::size_t i = common; i + 1 < from.size(); ++i)
        out += "../";
    for (std::size_t i = common; i < to.size(); ++i)
        out += to[i] + (i + 1 < to.size() ? "/" : "");
    return out;
}

Package Package::fromBytes(std::string_view bytes, const ZipLimits& limits, Inflate when)
{
    return fromArchive(std::string(bytes), limits, when);
}

Package Package::fromFile(const std::string& path, const ZipLimits& limits, Inflate when)
{
    return fromArchive(readWholeFile(path, limits.maxTotalSize), limits, when);
}

Package Package::fromArchive(std::string bytes, const ZipLimits& limits, Inflate when)
{
    Package p;
    p.zip_ = std::make_shared<const ZipReader>(std::move(bytes), limits);
    for (std::size_t i = 0; i < p.zip_->names().size(); ++i) {
        p.entries_.push_back({stripSlash(p.zip_->names()[i]), i, false, false, false, {}});
        // Part names are case-blind: two entries that name one part would read as either.
        if (!p.index_.emplace(lower(p.entries_.back().name), i).second)
            fail("The file is damaged: part \"" + p.entries_.back().name + "\" appears twice.");
    }
    const Entry* types = p.find(kContentTypes);
    if (!types) fail("The file is not a valid package: it has no [Content_Types].xml.");
    const auto doc = parsePackagingPart(p.zip_->inflate(types->zipEntry), kContentTypes);
    const auto root = doc.document_element();
    if (localName(root.name()) != "Types")
        fail("The file is damaged: [Content_Types].xml does not list content types.");
    for (pugi::xml_node n = root.first_child(); n; n = n.next_sibling()) {
        const auto name = localName(n.name());
        if (name == "Default")
            p.defaults_[lower(textAttr(n, "Extension"))] = textAttr(n, "ContentType");
        else if (name == "Override")
            p.overrides_[lower(stripSlash(textAttr(n, "PartName")))] = textAttr(n, "ContentType");
    }
    // Each part inflated later opens the archive again: only large worksheets wait (their number
    // bounded by the zip limits, and their reading costs more than the opening), the others are
    // inflated now, side by side.
    constexpr std::uint64_t kLargePart = 256 << 10;
    std::vector<std::size_t> now;
    for (auto& e : p.entries_) {
        e.lazy = when == Inflate::WhenAsked || (p.zip_->inflatedSize(e.zipEntry) > kLargePart &&
                                                 p.contentType(e.name).ends_with("worksheet+xml"));
        if (!e.lazy) now.push_back(e.zipEntry);
    }
    auto data = p.zip_->inflate(now);
    // A strict package shows in its root relationships, inflated just now unless they wait.
    if (const Entry* rels = p.find(relationshipsPartName(""))) {
        const auto k = std::find(now.begin(), now.end(), rels->zipEntry);
        p.strict_ = k != now.end() ? detail::usesStrictNames(data[static_cast<std::size_t>(k - now.begin())])
                                   : detail::usesStrictNames(p.zip_->inflate(rels->zipEntry));
    }
    for (std::size_t k = 0; k < now.size(); ++k) {
        Entry& e = p.entries_[now[k]];
        e.data = p.ordinary(e, std::move(data[k]));
        e.held = true;
    }
    return p;
}

std::string Package::ordinary(const Entry& e, std::string bytes) const
{
    if (!strict_ || !(extensionOf(e.name) == "xml" || extensionOf(e.name) == "rels" ||
                      contentType(e.name).ends_with("xml")))
        return bytes;
    return detail::ordinaryXml(bytes);
}

const Package::Entry* Package::find(std::string_view part) const
{
    const auto it = index_.find(lower(stripSlash(part)));
    return it == index_.end() ? nullptr : &entries_[it->second];
}

std::vector<std::string> Package::partNames() const
{
    std::vector<std::string> names;
    names.reserve(entries_.size());
    for (const auto& e : entries_)
        names.push_back(e.name);
    return names;
}

bool Package::contains(std::string_view part) const
{
    return find(part) != nullptr;
}

const std::string& Package::data(std::string_view part) const
{
    const Entry* e = find(part);
    if (!e) fail("The file is damaged: part \"" + std::string(part) + "\" is missing.");
    if (e->lazy) {
        const std::lock_guard lock(*holding_);
        if (!e->held) {
            e->data = ordinary(*e, zip_->inflate(e->zipEntry));
            e->held = true;
        }
    }
    return e->data;
}

std::string Package::inflated(std::string_view part) const
{
    const Entry* e = find(part);
    if (!e) fail("The file is damaged: part \"" + std::string(part) + "\" is missing.");
    if (e->lazy) {
        const std::lock_guard lock(*holding_);
        if (!e->held) {
            std::string bytes = ordinary(*e, zip_->inflate(e->zipEntry));
            e->checked = true;
            return bytes;
        }
    }
    return e->data;
}

DeflatedData Package::deflated(std::string_view part) const
{
    const Entry* e = find(part);
    if (!e) fail("The file is damaged: part \"" + std::string(part) + "\" is missing.");
    {
        const std::lock_guard lock(*holding_);
        if (e->held) return deflateData(e->data);
    }
    if (strict_) return deflateData(inflated(part)); // the part as read, not as stored
    return zip_->deflated(e->zipEntry);
}

void Package::verify() const
{
    std::vector<std::size_t> waiting;
    for (const auto& e : entries_)
        if (!e.held && !e.checked) waiting.push_back(e.zipEntry);
    zip_->verify(waiting);
}

std::string Package::contentType(std::string_view part) const
{
    if (const auto it = overrides_.find(lower(stripSlash(part))); it != overrides_.end()) return it->second;
    if (const auto it = defaults_.find(extensionOf(part)); it != defaults_.end()) return it->second;
    return {};
}

std::vector<Relationship> Package::relationships(std::string_view sourcePart) const
{
    const std::string relsName = relationshipsPartName(sourcePart);
    if (!find(relsName)) return {};
    const auto doc = parsePackagingPart(data(relsName), relsName);
    std::vector<Relationship> rels;
    for (pugi::xml_node n = doc.document_element().first_child(); n; n = n.next_sibling()) {
        if (n.type() != pugi::node_element || localName(n.name()) != "Relationship") continue;
        Relationship r;
        r.id = textAttr(n, "Id");
        r.type = textAttr(n, "Type");
        r.target = textAttr(n, "Target");
        r.external = textAttr(n, "TargetMode") == "External";
        rels.push_back(std::move(r));
    }
    return rels;
}

void PackageWriter::add(std::string part, std::string contentType, std::string data)
{
    put({stripSlash(part), std::move(contentType), std::move(data), std::nullopt});
}

void PackageWriter::addDeflated(std::string part, std::string contentType, DeflatedData data)
{
    put({stripSlash(part), std::move(contentType), {}, std::move(data)});
}

void PackageWriter::put(Part p)
{
    const std::string key = lower(p.name);
    if (const auto it = index_.find(key); it != index_.end()) {
        parts_[it->second] = std::move(p);
        return;
    }
    index_.emplace(key, parts_.size());
    parts_.push_back(std::move(p));
}

void PackageWriter::addRelationships(std::string_view sourcePart, const std::vector<Relationship>& rels)
{
    if (rels.empty()) return;
    std::string xml =
        R"(<?xml version="1.0" encoding="UTF-8" standalone="yes"?>)"
        "\n<Relationships xmlns=\"http://schemas.openxmlformats.org/package/2006/relationships\">";
    for (const auto& r : rels) {
        xml += "<Relationship Id=\"";
        appendEscaped(xml, r.id);
        xml += "\" Type=\"";
        appendEscaped(xml, r.type);
        xml += "\" Target=\"";
        appendEscaped(xml, r.target);
        xml += r.external ? "\" TargetMode=\"External\"/>" : "\"/>";
    }
    xml += "</Relationships>";
    add(relationshipsPartName(sourcePart), std::string(kRelsType), std::move(xml));
}

bool PackageWriter::contains(std::string_view part) const
{
    return index_.count(lower(stripSlash(part))) != 0;
}

std::string PackageWriter::bytes() const
{
    std::map<std::string, std::string> defaults{{"rels", std::string(kRelsType)}, {"xml", "application/xml"}};
    std::vector<const Part*> overrides;
    for (const auto& p : parts_) {
        const std::string ext = extensionOf(p.name);
        if (p.contentType.empty()) continue;
        const auto it = defaults.find(ext);
        if (it != defaults.end() && it->second == p.contentType) continue;
        if (it == defaults.end() && !ext.empty() && ext != "xml" && ext != "rels") {
            defaults.emplace(ext, p.contentType);
            continue;
        }
        overrides.push_back(&p);
    }
    std::string types = R"(<?xml version="1.0" encoding="UTF-8" standalone="yes"?>)"
                        "\n<Types xmlns=\"http://schemas.openxmlformats.org/package/2006/content-types\">";
    for (const auto& [ext, type] : defaults) {
        types += "<Default Extension=\"";
        appendEscaped(types, ext);
        types += "\" ContentType=\"";
        appendEscaped(types, type);
        types += "\"/>";
    }
    for (const Part* p : overrides) {
        types += "<Override PartName=\"/";
        appendEscaped(types, p->name);
        types += "\" ContentType=\"";
        appendEscaped(types, p->contentType);
        types += "\"/>";
    }
    types += "</Types>";

    std::vector<ZipEntryRef> entries;
    entries.reserve(parts_.size() + 1);
    entries.push_back({std::string(kContentTypes), types});
    for (const auto& p : parts_)
        entries.push_back({p.name, p.data, p.deflated ? &*p.deflated : nullptr});
    // The fastest level: the smallest (9) takes some 25 times longer on sheet XML for a file only a
    // sixth smaller.
    return writeZip(entries, 1);
}

} // namespace office::ooxml
