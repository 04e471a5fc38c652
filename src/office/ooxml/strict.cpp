#include "office/ooxml/strict.h"

#include <array>
#include <utility>

namespace office::ooxml::detail {
namespace {

constexpr std::string_view kStrictRoot = "http://purl.oclc.org/ooxml/";

// Longer names first: the relationship namespace is the start of every relationship type.
constexpr std::array<std::pair<std::string_view, std::string_view>, 24> kNames = {{
    {"officeDocument/relationships/extendedProperties",
     "http://schemas.openxmlformats.org/officeDocument/2006/relationships/extended-properties"},
    {"officeDocument/relationships/customProperties",
     "http://schemas.openxmlformats.org/officeDocument/2006/relationships/custom-properties"},
    {"officeDocument/relationships", "http://schemas.openxmlformats.org/officeDocument/2006/relationships"},
    {"officeDocument/extendedProperties",
     "http://schemas.openxmlformats.org/officeDocument/2006/extended-properties"},
    {"officeDocument/customProperties", "http://schemas.openxmlformats.org/officeDocument/2006/custom-properties"},
    {"officeDocument/docPropsVTypes", "http://schemas.openxmlformats.org/officeDocument/2006/docPropsVTypes"},
    {"officeDocument/sharedTypes", "http://schemas.openxmlformats.org/officeDocument/2006/sharedTypes"},
    {"officeDocument/customXml", "http://schemas.openxmlformats.org/officeDocument/2006/customXml"},
    {"officeDocument/bibliography", "http://schemas.openxmlformats.org/officeDocument/2006/bibliography"},
    {"officeDocument/math", "http://schemas.openxmlformats.org/officeDocument/2006/math"},
    {"spreadsheetml/main", "http://schemas.openxmlformats.org/spreadsheetml/2006/main"},
    {"wordprocessingml/main", "http://schemas.openxmlformats.org/wordprocessingml/2006/main"},
    {"presentationml/main", "http://schemas.openxmlformats.org/presentationml/2006/main"},
    {"drawingml/main", "http://schemas.openxmlformats.org/drawingml/2006/main"},
    {"drawingml/chartDrawing", "http://schemas.openxmlformats.org/drawingml/2006/chartDrawing"},
    {"drawingml/chart", "http://schemas.openxmlformats.org/drawingml/2006/chart"},
    {"drawingml/diagram", "http://schemas.openxmlformats.org/drawingml/2006/diagram"},
    {"drawingml/picture", "http://schemas.openxmlformats.org/drawingml/2006/picture"},
    {"drawingml/spreadsheetDrawing", "http://schemas.openxmlformats.org/drawingml/2006/spreadsheetDrawing"},
    {"drawingml/wordprocessingDrawing", "http://schemas.openxmlformats.org/drawingml/2006/wordprocessingDrawing"},
    {"drawingml/lockedCanvas", "http://schemas.openxmlformats.org/drawingml/2006/lockedCanvas"},
    {"drawingml/compatibility", "http://schemas.openxmlformats.org/drawingml/2006/compatibility"},
    {"schemaLibrary/main", "http://schemas.openxmlformats.org/schemaLibrary/2006/main"},
    {"officeDocument/characteristics", "http://schemas.openxmlformats.org/officeDocument/2006/characteristics"},
}};

// Drops ` conformance="strict"` (under any prefix) from the text.
void dropConformance(std::string& xml)
{
    constexpr std::string_view mark = "conformance=\"strict\"";
    for (auto at = xml.find(mark); at != std::string::npos; at = xml.find(mark, at)) {
        auto start = at;
        while (start > 0 && xml[start - 1] != ' ' && xml[start - 1] != '\t' && xml[start - 1] != '\n' &&
               xml[start - 1] != '\r' && xml[start - 1] != '<')
            --start;
        if (start == 0 || xml[start - 1] == '<') { // not an attribute
            at += mark.size();
            continue;
        }
        xml.erase(start - 1, at + mark.size() - start + 1);
        at = start - 1;
    }
}

} // namespace

bool usesStrictNames(std::string_view xml)
{
    return xml.find(kStrictRoot) != std::string_view::npos;
}

std::string ordinaryXml(std::string_view xml)
{
    std::string out;
    out.reserve(xml.size() + xml.size() / 8);
    std::size_t from = 0;
    for (auto at = xml.find(kStrictRoot); at != std::string_view::npos; at = xml.find(kStrictRoot, from)) {
        out.append(xml, from, at - from);
        const std::string_view rest = xml.substr(at + kStrictRoot.size());
        from = at + kStrictRoot.size();
        bool mapped = false;
        for (const auto& [strict, ordinary] : kNames)
            if (rest.starts_with(strict)) {
                out += ordinary;
                from += strict.size();
                mapped = true;
                break;
            }
        if (!mapped) out += kStrictRoot; // a name without an ordinary equal stays as it is
    }
    out.append(xml, from);
    dropConformance(out);
    return out;
}

} // namespace office::ooxml::detail
