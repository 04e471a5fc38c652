#include "office/ooxml/docx.h"

#include "office/ooxml/failure.h"
#include "office/ooxml/package.h"

#include <algorithm>
#include <cctype>

namespace office::ooxml {

DocxPackage readDocx(std::string_view bytes)
{
    const Package package = Package::fromBytes(bytes);
    DocxPackage out;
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
    if (type.find("wordprocessingml") == std::string::npos && type.find("ms-word") == std::string::npos)
        fail("The file is not a document: its main part is of type \"" + type + "\".");
    out.isTemplate = type.find(".template") != std::string::npos;
    if (!out.corePart.empty() && !package.contains(out.corePart)) out.corePart.clear();
    for (const auto& name : package.partNames())
        out.parts.push_back({name, package.data(name)});
    // The package's names are case-blind; the engine looks parts up by the names the archive uses.
    for (auto* name : {&out.mainPart, &out.corePart})
        for (const auto& part : out.parts)
            if (!name->empty() && part.name.size() == name->size() &&
                std::equal(part.name.begin(), part.name.end(), name->begin(),
                           [](char a, char b) { return std::tolower(a) == std::tolower(b); }))
                *name = part.name;
    return out;
}

DocxPackage readDocxFile(const std::string& path)
{
    return readDocx(readWholeFile(path, kMaxDocxFileSize));
}

} // namespace office::ooxml
