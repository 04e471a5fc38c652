#pragma once
// Small word-processing packages written by hand for tests: a body (w: elements) and, when given,
// header parts word/header1.xml … referred to as rIdH1 …

#include "office/ooxml/zip_archive.h"

#include <string>
#include <vector>

namespace docx_test {

inline const char* kW = "http://schemas.openxmlformats.org/wordprocessingml/2006/main";
inline const char* kR = "http://schemas.openxmlformats.org/officeDocument/2006/relationships";

inline std::string docxBytes(const std::string& body, const std::vector<std::string>& headers = {},
                             bool asTemplate = false)
{
    const std::string ns = std::string("xmlns:w=\"") + kW + "\" xmlns:r=\"" + kR + "\"";
    std::string types = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>"
                        "<Types xmlns=\"http://schemas.openxmlformats.org/package/2006/content-types\">"
                        "<Default Extension=\"rels\" "
                        "ContentType=\"application/vnd.openxmlformats-package.relationships+xml\"/>"
                        "<Default Extension=\"xml\" ContentType=\"application/xml\"/>"
                        "<Override PartName=\"/word/document.xml\" ContentType=\"application/"
                        "vnd.openxmlformats-officedocument.wordprocessingml." +
                        std::string(asTemplate ? "template" : "document") +
                        ".main+xml\"/>"
                        "<Override PartName=\"/word/styles.xml\" ContentType=\"application/"
                        "vnd.openxmlformats-officedocument.wordprocessingml.styles+xml\"/>"
                        "<Override PartName=\"/docProps/core.xml\" "
                        "ContentType=\"application/vnd.openxmlformats-package.core-properties+xml\"/>";
    std::string rels =
        "<?xml version=\"1.0\" encoding=\"UTF-8\"?>"
        "<Relationships xmlns=\"http://schemas.openxmlformats.org/package/2006/relationships\">"
        "<Relationship Id=\"rIdS\" "
        "Type=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships/styles\" "
        "Target=\"styles.xml\"/>";
    std::vector<std::pair<std::string, std::string>> parts;
    for (std::size_t i = 0; i < headers.size(); ++i) {
        const std::string n = std::to_string(i + 1);
        types +=
            "<Override PartName=\"/word/header" + n +
            ".xml\" "
            "ContentType=\"application/vnd.openxmlformats-officedocument.wordprocessingml.header+xml\"/>";
        rels += "<Relationship Id=\"rIdH" + n +
                "\" Type=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships/header\" "
                "Target=\"header" +
                n + ".xml\"/>";
        parts.emplace_back("word/header" + n + ".xml", "<?xml version=\"1.0\" encoding=\"UTF-8\"?><w:hdr " +
                                                           ns + ">" + headers[i] + "</w:hdr>");
    }
    types += "</Types>";
    rels += "</Relationships>";
    const std::string root =
        "<?xml version=\"1.0\" encoding=\"UTF-8\"?>"
        "<Relationships xmlns=\"http://schemas.openxmlformats.org/package/2006/relationships\">"
        "<Relationship Id=\"rId1\" "
        "Type=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships/officeDocument\" "
        "Target=\"word/document.xml\"/>"
        "<Relationship Id=\"rId2\" "
        "Type=\"http://schemas.openxmlformats.org/package/2006/relationships/metadata/core-properties\" "
        "Target=\"docProps/core.xml\"/></Relationships>";
    const std::string document = "<?xml version=\"1.0\" encoding=\"UTF-8\"?><w:document " + ns + "><w:body>" +
                                 body + "</w:body></w:document>";
    const std::string styles =
        std::string("<?xml version=\"1.0\" encoding=\"UTF-8\"?><w:styles xmlns:w=\"") + kW +
        "\"><w:style w:type=\"paragraph\" w:styleId=\"Custom\"><w:name w:val=\"Custom\"/>"
        "</w:style></w:styles>";
    const std::string core =
        "<?xml version=\"1.0\" encoding=\"UTF-8\"?><cp:coreProperties "
        "xmlns:cp=\"http://schemas.openxmlformats.org/package/2006/metadata/core-properties\" "
        "xmlns:dc=\"http://purl.org/dc/elements/1.1/\"><dc:creator>t</dc:creator>"
        "</cp:coreProperties>";
    std::vector<office::ooxml::ZipEntryRef> entries = {
        {"[Content_Types].xml", types},         {"_rels/.rels", root},       {"word/document.xml", document},
        {"word/_rels/document.xml.rels", rels}, {"word/styles.xml", styles}, {"docProps/core.xml", core}};
    for (const auto& [name, data] : parts)
        entries.push_back({name, data});
    return office::ooxml::writeZip(entries);
}

// Shorthands for body XML.
inline std::string run(const std::string& text, const std::string& props = "")
{
    return "<w:r>" + (props.empty() ? "" : "<w:rPr>" + props + "</w:rPr>") + "<w:t xml:space=\"preserve\">" +
           text + "</w:t></w:r>";
}
inline std::string para(const std::string& content)
{
    return "<w:p>" + content + "</w:p>";
}
// A complex field: begin, code, separator, result runs, end.
inline std::string field(const std::string& code, const std::string& result)
{
    return "<w:r><w:fldChar w:fldCharType=\"begin\"/></w:r><w:r><w:instrText xml:space=\"preserve\">" + code +
           "</w:instrText></w:r><w:r><w:fldChar w:fldCharType=\"separate\"/></w:r>" + run(result) +
           "<w:r><w:fldChar w:fldCharType=\"end\"/></w:r>";
}
inline std::string bookmark(const std::string& name, const std::string& id, const std::string& content)
{
    return "<w:bookmarkStart w:id=\"" + id + "\" w:name=\"" + name + "\"/>" + content +
           "<w:bookmarkEnd w:id=\"" + id + "\"/>";
}
inline std::string cell(const std::string& content)
{
    return "<w:tc><w:tcPr><w:tcW w:w=\"1000\" w:type=\"dxa\"/></w:tcPr>" + content + "</w:tc>";
}

} // namespace docx_test
