/*
 * Opens a word-processing package held in memory. openDocx finds the main document part and the
 * core-properties part through the package's root relationships and checks the main part's content
 * type. It returns the archive with its parts left unread until asked for. readDocx then inflates
 * every part, and readDocxFile first reads the file under a size limit.
 */
#include "office/ooxml/docx.h"

#include "office/ooxml/failure.h"
#include "office/ooxml/package.h"

#include <algorithm>
#include <cctype>

namespace office::ooxml {

DocxSource openDocx(std::string_view bytes)
{
    DocxSource out{Package::fromBytes(bytes, {}, Package::Inflate::WhenAsked), {}, {}, false};
    const Package& package = out.package;
    // Only the first internal relationship of each type counts; external targets and later
    // duplicates are skipped.
    for (const auto& rel : package.relationships("")) {
        if (rel.external) continue;
        if (rel.type == kRelOfficeDocument && out.mainPart.empty())
            out.mainPart = resolveTarget("", rel.target);
        else if (rel.type == kRelCoreProperties && out.corePart.empty())
            out.corePart = resolveTarget("", rel.target);
    }
    if (out.mainPart.empty() || !package.contains(out.mainPart))
        fail("The file is not a document: it holds no main document part.");
    const std::string type = package.contentType(out.mainPart);
    // Both the document and the template main types contain "wordprocessingml"; ".template" in the
    // type marks a template.
    if (type.find("wordprocessingml") == std::string::npos && type.find("ms-word") == std::string::npos)
        fail("The file is not a document: its main part is of type \"" + type + "\".");
    out.isTemplate = type.find(".template") != std::string::npos;
    // A core part that is named but absent is dropped instead of failing the open.
    if (!out.corePart.empty() && !package.contains(out.corePart)) out.corePart.clear();
    // The package's names are case-blind; the engine looks parts up by the names the archive uses.
    const auto names = package.partNames();
    // Each found name takes the archive's own spelling when the two match ignoring case, e.g.
    // "word/document.xml" becomes "Word/Document.xml" when the archive stores it that way.
    for (auto* name : {&out.mainPart, &out.corePart})
        for (const auto& part : names)
            if (!name->empty() && part.size() == name->size() &&
                std::equal(part.begin(), part.end(), name->begin(),
                           [](char a, char b) { return std::tolower(a) == std::tolower(b); }))
                *name = part;
    return out;
}

DocxPackage readDocx(std::string_view bytes)
{
    const DocxSource source = openDocx(bytes);
    DocxPackage out{{}, source.mainPart, source.corePart, source.isTemplate};
    // Every part, not only the main and core parts, is inflated, in the order partNames gives.
    for (const auto& name : source.package.partNames())
        out.parts.push_back({name, source.package.inflated(name)});
    return out;
}

DocxPackage readDocxFile(const std::string& path)
{
    // A file larger than kMaxDocxFileSize (512 MiB) fails before any of its bytes are read.
    return readDocx(readWholeFile(path, kMaxDocxFileSize));
}

} // namespace office::ooxml
