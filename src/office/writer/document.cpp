#include "office/writer/document.h"

#include "office/automation/error.h"
#include "office/ooxml/docx.h"
#include "office/ooxml/failure.h"
#include "office/ooxml/package.h"
#include "office/ooxml/xml.h"

#include <algorithm>
#include <cctype>
#include <cstring>

namespace office::writer {
namespace {

constexpr std::string_view kContentTypesPart = "[Content_Types].xml";
constexpr std::string_view kPackageRelationshipsNamespace =
    "http://schemas.openxmlformats.org/package/2006/relationships";
constexpr std::string_view kDublinCoreNamespace = "http://purl.org/dc/elements/1.1/";

struct StringWriter : pugi::xml_writer
{
    std::string out;
    void write(const void* data, std::size_t size) override
    {
        out.append(static_cast<const char*>(data), size);
    }
};

std::string serialize(const pugi::xml_document& doc)
{
    StringWriter w;
    w.out = "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\r\n";
    doc.save(w, "", pugi::format_raw | pugi::format_no_declaration, pugi::encoding_utf8);
    return std::move(w.out);
}

bool sameName(std::string_view a, std::string_view b)
{
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               return std::tolower(static_cast<unsigned char>(x)) ==
                      std::tolower(static_cast<unsigned char>(y));
           });
}

pugi::xml_node rootElement(const pugi::xml_document& doc)
{
    return doc.document_element();
}

// The prefix (with its colon) under which `element` sees a namespace, declaring it as `wanted`
// on the element when it is not declared there.
std::string prefixFor(pugi::xml_node element, std::string_view ns, const char* wanted)
{
    for (pugi::xml_attribute a = element.first_attribute(); a; a = a.next_attribute()) {
        const std::string_view name = a.name();
        if (name.starts_with("xmlns:") && a.value() == ns) return std::string(name.substr(6)) + ":";
    }
    element.append_attribute((std::string("xmlns:") + wanted).c_str()).set_value(std::string(ns).c_str());
    return std::string(wanted) + ":";
}

} // namespace

Document::~Document() = default;

std::unique_ptr<Document> Document::load(const std::string& path)
{
    return fromBytes(ooxml::readWholeFile(path, ooxml::kMaxDocxFileSize));
}

std::unique_ptr<Document> Document::fromBytes(std::string_view bytes, const DocumentLimits& limits)
{
    ooxml::DocxSource package = ooxml::openDocx(bytes);
    std::unique_ptr<Document> doc(new Document());
    doc->limits_ = limits;
    for (auto& name : package.package.partNames())
        doc->parts_.push_back({std::move(name), {}, false, nullptr, {}});
    doc->source_ = std::make_unique<ooxml::Package>(std::move(package.package));
    doc->mainPart_ = package.mainPart;
    doc->corePart_ = package.corePart == package.mainPart ? std::string() : package.corePart;
    doc->isTemplate_ = package.isTemplate;

    pugi::xml_document& mainXml = doc->parse(doc->mainPart_, limits.maxMainElements);
    doc->checkText(doc->mainPart_, mainXml);
    pugi::xml_node body = ooxml::child(rootElement(mainXml), "body");
    if (!body) ooxml::fail("The file is damaged: the document part \"" + doc->mainPart_ + "\" has no body.");
    doc->main_ = std::make_unique<Story>(Story::Kind::Main, body, doc->mainPart_);

    doc->relsPart_ = ooxml::relationshipsPartName(doc->mainPart_);
    if (doc->story(doc->relsPart_) == nullptr &&
        std::any_of(doc->parts_.begin(), doc->parts_.end(),
                    [&](const Part& p) { return sameName(p.name, doc->relsPart_); })) {
        for (const Part& p : doc->parts_)
            if (sameName(p.name, doc->relsPart_)) doc->relsPart_ = p.name;
        for (pugi::xml_node rel : rootElement(doc->parse(doc->relsPart_)).children()) {
            const std::string type = ooxml::textAttr(rel, "Type");
            const bool header = type == ooxml::kRelHeader, footer = type == ooxml::kRelFooter;
            if ((!header && !footer) || ooxml::textAttr(rel, "TargetMode") == "External") continue;
            std::string part = ooxml::resolveTarget(doc->mainPart_, ooxml::textAttr(rel, "Target"));
            auto found = std::find_if(doc->parts_.begin(), doc->parts_.end(),
                                      [&](const Part& p) { return sameName(p.name, part); });
            if (found == doc->parts_.end()) continue;
            part = found->name;
            // A header must be a part of its own: one that is the document itself, or a packaging
            // part, would be edited through two stories at once.
            if (part == doc->mainPart_ || part == doc->relsPart_ || part == doc->corePart_ ||
                sameName(part, kContentTypesPart))
                continue;
            doc->relTargets_[ooxml::textAttr(rel, "Id")] = part;
            if (doc->others_.count(part)) continue;
            pugi::xml_document& xml = doc->parse(part);
            doc->checkText(part, xml);
            if ((doc->headerElements_ += ooxml::startTags(doc->part(part).bytes)) > limits.maxHeaderElements)
                ooxml::fail("The file is refused: its headers and footers hold more than " +
                            std::to_string(limits.maxHeaderElements) + " XML elements.");
            doc->others_[part] = std::make_unique<Story>(header ? Story::Kind::Header : Story::Kind::Footer,
                                                         rootElement(xml), part);
        }
    }
    doc->parse(std::string(kContentTypesPart));
    if (!doc->corePart_.empty()) {
        try {
            doc->title_ = ooxml::innerText(ooxml::child(rootElement(doc->parse(doc->corePart_)), "title"));
        } catch (const Error&) {
            // Damaged properties cost the title, not the document: the part is carried as it was.
            for (Part& p : doc->parts_)
                if (p.name == doc->corePart_) p.xml.reset();
            doc->corePart_.clear();
        }
    }
    // Every other part stays in the package: it is read through once, so that a damaged one is
    // refused now rather than written into a saved file.
    doc->source_->verify();
    // The main text is built now, within the bounds: what opening costs is paid here, where a
    // failure leaves nothing behind.
    doc->main_->text();
    return doc;
}

std::unique_ptr<Document> Document::blank()
{
    const std::string types = "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\r\n"
                              "<Types xmlns=\"http://schemas.openxmlformats.org/package/2006/content-types\">"
                              "<Default Extension=\"rels\" "
                              "ContentType=\"application/vnd.openxmlformats-package.relationships+xml\"/>"
                              "<Default Extension=\"xml\" ContentType=\"application/xml\"/>"
                              "<Override PartName=\"/word/document.xml\" ContentType=\"" +
                              std::string(ooxml::kDocxDocumentType) + "\"/></Types>";
    const std::string rels =
        "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\r\n"
        "<Relationships xmlns=\"http://schemas.openxmlformats.org/package/2006/relationships\">"
        "<Relationship Id=\"rId1\" Type=\"" +
        std::string(ooxml::kRelOfficeDocument) + "\" Target=\"word/document.xml\"/></Relationships>";
    const std::string document =
        "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\r\n"
        "<w:document xmlns:w=\"" +
        std::string(ooxml::kWordprocessingNamespace) + "\" xmlns:r=\"" +
        std::string(ooxml::kRelationshipsNamespace) +
        "\"><w:body><w:p/><w:sectPr><w:pgSz w:w=\"11906\" w:h=\"16838\"/>"
        "<w:pgMar w:top=\"1440\" w:right=\"1800\" w:bottom=\"1440\" w:left=\"1800\" w:header=\"851\" "
        "w:footer=\"992\" w:gutter=\"0\"/></w:sectPr></w:body></w:document>";
    return fromBytes(ooxml::writeZip(
        {{"[Content_Types].xml", types}, {"_rels/.rels", rels}, {"word/document.xml", document}}));
}

pugi::xml_document& Document::parse(const std::string& part, std::size_t maxElements)
{
    Part& p = this->part(part);
    if (p.xml) return *p.xml;
    if (!p.held) {
        p.bytes = source_->inflated(p.name);
        p.held = true;
    }
    if (ooxml::startTags(p.bytes) > maxElements)
        ooxml::fail("The file is refused: part \"" + p.name + "\" holds more than " + std::to_string(maxElements) +
                    " XML elements" + (p.name == mainPart_ ? " (the bound of the main text)." : "."));
    p.xml = std::make_unique<pugi::xml_document>(ooxml::parseXml(p.bytes, p.name));
    return *p.xml;
}

void Document::checkText(const std::string& part, const pugi::xml_document& xml)
{
    for (pugi::xml_node n = xml.first_child(); n;) {
        if (n.type() == pugi::node_pcdata || n.type() == pugi::node_cdata)
            textBytes_ += std::strlen(n.value());
        if (n.first_child()) {
            n = n.first_child();
            continue;
        }
        while (n && !n.next_sibling())
            n = n.parent();
        if (n) n = n.next_sibling();
    }
    if (textBytes_ > limits_.maxTextBytes)
        ooxml::fail("The file is refused: its text passes " + std::to_string(limits_.maxTextBytes) +
                    " bytes (in part \"" + part + "\").");
}

Document::Part& Document::part(const std::string& name)
{
    for (Part& p : parts_)
        if (sameName(p.name, name)) return p;
    ooxml::fail("The file is damaged: part \"" + name + "\" is missing.");
}

Story* Document::story(const std::string& partName)
{
    if (partName == mainPart_) return main_.get();
    const auto it = others_.find(partName);
    return it == others_.end() ? nullptr : it->second.get();
}

void Document::setTitle(std::string title)
{
    title_ = std::move(title);
    titleChanged_ = true;
}

std::vector<Section> Document::sections() const
{
    std::vector<Section> out;
    const StoryText& st = main_->text();
    std::size_t start = 0;
    for (const Piece& p : st.pieces) {
        if (p.kind != PieceKind::ParagraphEnd || p.node.parent() != main_->root()) continue;
        if (auto sectPr = ooxml::child(ooxml::child(p.node, "pPr"), "sectPr")) {
            out.push_back({sectPr, start, p.pos + 1});
            start = p.pos + 1;
        }
    }
    out.push_back({ooxml::child(main_->root(), "sectPr"), start, st.text.size()});
    return out;
}

std::size_t Document::sectionAt(std::size_t pos) const
{
    const auto all = sections();
    for (std::size_t i = 0; i < all.size(); ++i)
        if (pos < all[i].end) return i;
    return all.size() - 1;
}

std::string Document::headerTarget(pugi::xml_node sectPr, const char* kind) const
{
    for (pugi::xml_node ref = sectPr.first_child(); ref; ref = ref.next_sibling()) {
        if (!is(ref, "headerReference")) continue;
        const std::string type = ooxml::textAttr(ref, "type");
        if (type != kind && !(type.empty() && std::string_view(kind) == "default")) continue;
        const auto it = relTargets_.find(ooxml::textAttr(ref, "id"));
        if (it != relTargets_.end()) return it->second;
    }
    return {};
}

Story* Document::primaryHeader(std::size_t section)
{
    const auto all = sections();
    for (std::size_t k = std::min(section, all.size() - 1) + 1; k-- > 0;) {
        const std::string target = headerTarget(all[k].properties, "default");
        if (!target.empty()) return story(target);
    }
    return nullptr;
}

pugi::xml_node Document::finalSectionProperties()
{
    pugi::xml_node body = main_->root();
    if (auto sectPr = ooxml::child(body, "sectPr")) return sectPr;
    return body.append_child(main_->tag("sectPr").c_str());
}

Story& Document::ensurePrimaryHeader(std::size_t section)
{
    if (Story* existing = primaryHeader(section)) return *existing;
    const auto all = sections();
    section = std::min(section, all.size() - 1);
    pugi::xml_node sectPr = all[section].properties ? all[section].properties : finalSectionProperties();

    auto taken = [&](const std::string& name) {
        return std::any_of(parts_.begin(), parts_.end(),
                           [&](const Part& p) { return sameName(p.name, name); });
    };
    std::string part;
    for (int n = 1; part.empty() || taken(part); ++n)
        part = ooxml::resolveTarget(mainPart_, "header" + std::to_string(n) + ".xml");

    const std::string w = main_->prefix();
    const std::string wName = w.empty() ? std::string() : w.substr(0, w.size() - 1);
    auto xml = std::make_unique<pugi::xml_document>();
    pugi::xml_node hdr = xml->append_child((w + "hdr").c_str());
    hdr.append_attribute(wName.empty() ? "xmlns" : ("xmlns:" + wName).c_str())
        .set_value(std::string(ooxml::kWordprocessingNamespace).c_str());
    hdr.append_attribute("xmlns:r").set_value(std::string(ooxml::kRelationshipsNamespace).c_str());
    hdr.append_child((w + "p").c_str());
    parts_.push_back({part, {}, true, std::move(xml), std::string(ooxml::kDocxHeaderType), true});
    pugi::xml_node root = rootElement(*parts_.back().xml);

    if (!taken(relsPart_)) {
        auto rels = std::make_unique<pugi::xml_document>();
        rels->append_child("Relationships")
            .append_attribute("xmlns")
            .set_value(std::string(kPackageRelationshipsNamespace).c_str());
        parts_.push_back({relsPart_, {}, true, std::move(rels), {}, true});
    }
    pugi::xml_node relsRoot = rootElement(parse(relsPart_));
    this->part(relsPart_).changed = true;
    std::string id;
    for (int n = 1; id.empty() || relTargets_.count(id) || relsRoot.find_child_by_attribute("Id", id.c_str());
         ++n)
        id = "rId" + std::to_string(n);
    pugi::xml_node rel = relsRoot.append_child("Relationship");
    rel.append_attribute("Id").set_value(id.c_str());
    rel.append_attribute("Type").set_value(std::string(ooxml::kRelHeader).c_str());
    rel.append_attribute("Target").set_value(ooxml::relativeTarget(mainPart_, part).c_str());
    relTargets_[id] = part;

    const std::string r = prefixFor(rootElement(parse(mainPart_)), ooxml::kRelationshipsNamespace, "r");
    this->part(mainPart_).changed = true;
    pugi::xml_node ref = sectPr.prepend_child((w + "headerReference").c_str());
    ref.append_attribute((w + "type").c_str()).set_value("default");
    ref.append_attribute((r + "id").c_str()).set_value(id.c_str());

    others_[part] = std::make_unique<Story>(Story::Kind::Header, root, part);
    main_->changed(0, 0, 0);
    return *others_[part];
}

std::string Document::toBytes(bool asTemplate)
{
    pugi::xml_node types = rootElement(parse(std::string(kContentTypesPart)));
    Part& typesPart = part(std::string(kContentTypesPart));
    auto override = [&](const std::string& part, std::string_view type, bool replace) {
        for (pugi::xml_node o : types.children()) {
            if (local(o) == "Override" && sameName(ooxml::textAttr(o, "PartName"), "/" + part)) {
                const std::string current = ooxml::textAttr(o, "ContentType");
                if (replace && current != type &&
                    (current == ooxml::kDocxDocumentType || current == ooxml::kDocxTemplateType)) {
                    o.attribute("ContentType").set_value(std::string(type).c_str());
                    typesPart.changed = true;
                }
                return;
            }
        }
        typesPart.changed = true;
        pugi::xml_node o = types.append_child("Override");
        o.append_attribute("PartName").set_value(("/" + part).c_str());
        o.append_attribute("ContentType").set_value(std::string(type).c_str());
    };
    override(mainPart_, asTemplate ? ooxml::kDocxTemplateType : ooxml::kDocxDocumentType, true);
    for (const Part& p : parts_)
        if (!p.contentType.empty()) override(p.name, p.contentType, false);

    if (titleChanged_ && !corePart_.empty()) {
        part(corePart_).changed = true;
        pugi::xml_node core = rootElement(parse(corePart_));
        pugi::xml_node title = ooxml::child(core, "title");
        if (!title)
            title = core.append_child((prefixFor(core, kDublinCoreNamespace, "dc") + "title").c_str());
        while (title.first_child())
            title.remove_child(title.first_child());
        title.append_child(pugi::node_pcdata).set_value(ooxml::xmlCharacters(title_).c_str());
    }

    std::vector<std::string> serialized(parts_.size());
    std::vector<ooxml::DeflatedData> carried(parts_.size());
    std::vector<ooxml::ZipEntryRef> entries;
    for (std::size_t i = 0; i < parts_.size(); ++i) {
        const Part& p = parts_[i];
        const Story* s = p.xml ? story(p.name) : nullptr;
        const bool write = p.xml && (p.changed || (s && s->edited()));
        if (write) serialized[i] = serialize(*p.xml);
        if (!write && !p.held) { // copied from the opened package as it is stored there
            carried[i] = source_->deflated(p.name);
            entries.push_back({p.name, {}, &carried[i]});
            continue;
        }
        entries.push_back({p.name, write ? std::string_view(serialized[i]) : std::string_view(p.bytes)});
    }
    return ooxml::writeZip(entries);
}

void Document::save(const std::string& path, bool asTemplate)
{
    ooxml::saveFileAtomically(path, toBytes(asTemplate));
}

} // namespace office::writer
