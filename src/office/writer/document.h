#pragma once
// A word-processing document held as its package: the main text, headers and footers are parsed
// and edited in place; every other part (styles, numbering, settings, pictures, the theme …) is
// carried byte for byte, left in the opened package until the document is saved, so that what a
// document holds in memory follows its text. Saving writes the parts back in their order.

#include "office/writer/story.h"

#include "office/ooxml/package.h"

#include <map>
#include <memory>
#include <string>
#include <vector>

namespace office::writer {

// Bounds on what opening a document may create, beyond the zip limits, so that no file can exhaust
// memory: a file past any of them is refused with an error that names the bound.
struct DocumentLimits
{
    std::size_t maxMainElements = 2'000'000;   // XML elements of the main text
    std::size_t maxPartElements = 100'000;     // of one header or footer, or other part read
    std::size_t maxHeaderElements = 1'000'000; // of all headers and footers together
    std::uint64_t maxTextBytes = 32ull << 20;  // text of the main text, headers and footers (UTF-8)
};

struct Section
{
    pugi::xml_node properties;      // its w:sectPr
    std::size_t start = 0, end = 0; // flat extent in the main story, its last paragraph mark included
};

class Document
{
  public:
    // Raise office::Error for a missing, unreadable or malformed file, or one past the bounds.
    static std::unique_ptr<Document> load(const std::string& path);
    static std::unique_ptr<Document> fromBytes(std::string_view bytes, const DocumentLimits& limits = {});
    // An empty document: one empty paragraph, one section of A4 with default margins.
    static std::unique_ptr<Document> blank();
    ~Document();

    // The package: a template's main part says so in its content type.
    std::string toBytes(bool asTemplate);
    // Atomic: a failure leaves an existing file as it was.
    void save(const std::string& path, bool asTemplate);
    bool isTemplate() const { return isTemplate_; }

    Story& main() { return *main_; }
    const Story& main() const { return *main_; }

    std::vector<Section> sections() const;
    // The section holding a position of the main story (0-based).
    std::size_t sectionAt(std::size_t pos) const;
    // The primary header of a section, or of the nearest section before it that has one (a section
    // without a header of its own shows the previous one's). Null when none has one.
    Story* primaryHeader(std::size_t section);
    // The same, creating an empty primary header for the section when no section up to it has one.
    Story& ensurePrimaryHeader(std::size_t section);
    Story* story(const std::string& partName);

    // The document's Title property.
    const std::string& title() const { return title_; }
    void setTitle(std::string title);

  private:
    Document() = default;
    // The part's XML, parsed when first asked for; a part of more than `maxElements` is refused.
    pugi::xml_document& parse(const std::string& part, std::size_t maxElements);
    pugi::xml_document& parse(const std::string& part) { return parse(part, limits_.maxPartElements); }
    void checkText(const std::string& part, const pugi::xml_document& xml);
    pugi::xml_node finalSectionProperties();
    std::string headerTarget(pugi::xml_node sectPr, const char* kind) const;

    struct Part
    {
        std::string name;
        std::string bytes;                       // as read: written back while the part is unchanged
        bool held = false;                       // bytes holds the part; else it is in the package
        std::unique_ptr<pugi::xml_document> xml; // for parts the engine reads or edits
        std::string contentType;                 // for parts the engine adds
        bool changed = false;                    // edited other than through a story
    };
    Part& part(const std::string& name);

    std::vector<Part> parts_;
    std::unique_ptr<ooxml::Package> source_; // the package opened; null for a blank document's parts
    DocumentLimits limits_;
    std::size_t headerElements_ = 0;
    std::uint64_t textBytes_ = 0;
    std::string mainPart_, relsPart_, corePart_;
    bool isTemplate_ = false;
    std::unique_ptr<Story> main_;
    std::map<std::string, std::unique_ptr<Story>> others_; // headers and footers by part name
    std::map<std::string, std::string> relTargets_;        // relationship id -> part
    std::string title_;
    bool titleChanged_ = false;
};

} // namespace office::writer
