#pragma once
// Word-processing packages (.docx and .dotx content, whatever the file is called): the parts as
// they stand in the archive, and which of them is the main document. The document engine parses
// the parts it edits and carries every other part byte for byte.

#include "office/ooxml/package.h"

#include <string>
#include <string_view>
#include <vector>

namespace office::ooxml {

inline constexpr std::string_view kDocxDocumentType =
    "application/vnd.openxmlformats-officedocument.wordprocessingml.document.main+xml";
inline constexpr std::string_view kDocxTemplateType =
    "application/vnd.openxmlformats-officedocument.wordprocessingml.template.main+xml";
inline constexpr std::string_view kDocxHeaderType =
    "application/vnd.openxmlformats-officedocument.wordprocessingml.header+xml";
inline constexpr std::string_view kDocxFooterType =
    "application/vnd.openxmlformats-officedocument.wordprocessingml.footer+xml";
inline constexpr std::string_view kRelOfficeDocument =
    "http://schemas.openxmlformats.org/officeDocument/2006/relationships/officeDocument";
inline constexpr std::string_view kRelCoreProperties =
    "http://schemas.openxmlformats.org/package/2006/relationships/metadata/core-properties";
inline constexpr std::string_view kRelHeader =
    "http://schemas.openxmlformats.org/officeDocument/2006/relationships/header";
inline constexpr std::string_view kRelFooter =
    "http://schemas.openxmlformats.org/officeDocument/2006/relationships/footer";
inline constexpr std::string_view kWordprocessingNamespace =
    "http://schemas.openxmlformats.org/wordprocessingml/2006/main";
inline constexpr std::string_view kRelationshipsNamespace =
    "http://schemas.openxmlformats.org/officeDocument/2006/relationships";

// A package opened as a document: its parts stay in the archive until asked for.
struct DocxSource
{
    Package package;
    std::string mainPart;    // "word/document.xml"
    std::string corePart;    // "docProps/core.xml", or "" when the package has none
    bool isTemplate = false; // told by the main part's content type
};

// Raises office::Error for a damaged archive, malformed packaging parts or a package that holds no
// word-processing document.
DocxSource openDocx(std::string_view bytes);

struct DocxPackage
{
    std::vector<ZipEntry> parts; // archive order
    std::string mainPart;        // "word/document.xml"
    std::string corePart;        // "docProps/core.xml", or "" when the package has none
    bool isTemplate = false;     // told by the main part's content type
};

// Reads a package; raises office::Error for a damaged archive, malformed packaging parts or a
// package that holds no word-processing document.
DocxPackage readDocx(std::string_view bytes);
DocxPackage readDocxFile(const std::string& path);

// The largest file the office opens as a document.
inline constexpr std::uint64_t kMaxDocxFileSize = 512ull << 20;

} // namespace office::ooxml
