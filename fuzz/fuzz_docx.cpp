// Loads arbitrary bytes as a document, edits it as a refresh does and saves it. Anything but a
// clean result or an office::Error (a crash, a hang, another exception) is a fault.
//
// Input that is not a zip is taken as the XML of the main document part and wrapped in a package:
// random bytes rarely survive the zip checksums, and this lets the fuzzer reach the stories
// directly.
#include "office/automation/error.h"
#include "office/ooxml/docx.h"
#include "office/writer/document.h"
#include "office/writer/edit.h"
#include "office/writer/fields.h"
#include "office/writer/replace.h"
#include "office/writer/tables.h"

#include <cstddef>
#include <cstdint>
#include <string_view>

namespace {

std::string wrapAsDocument(std::string_view xml)
{
    const std::string types = "<Types xmlns=\"http://schemas.openxmlformats.org/package/2006/content-types\">"
                              "<Default Extension=\"rels\" "
                              "ContentType=\"application/vnd.openxmlformats-package.relationships+xml\"/>"
                              "<Override PartName=\"/word/document.xml\" ContentType=\"" +
                              std::string(office::ooxml::kDocxDocumentType) + "\"/></Types>";
    const std::string rels =
        "<Relationships xmlns=\"http://schemas.openxmlformats.org/package/2006/relationships\">"
        "<Relationship Id=\"rId1\" Type=\"" +
        std::string(office::ooxml::kRelOfficeDocument) + "\" Target=\"word/document.xml\"/></Relationships>";
    return office::ooxml::writeZip(
        {{"[Content_Types].xml", types}, {"_rels/.rels", rels}, {"word/document.xml", xml}});
}

void exercise(office::writer::Document& doc)
{
    using namespace office::writer;
    Story& main = doc.main();
    replace(main, "a", "b\nc");
    std::vector<std::pair<int, std::string>> all;
    for (std::size_t i = 0; i < main.text().fields.size(); ++i)
        all.emplace_back(static_cast<int>(i), i % 2 ? "" : "x\ny");
    setFieldResults(main, all);
    const StoryText& st = main.text();
    for (int i = static_cast<int>(st.fields.size()); i-- > 0;) {
        if (i % 2)
            setFieldResult(main, i, "r");
        else
            unlinkField(main, i);
        if (static_cast<int>(main.text().fields.size()) <= i - 1) break;
    }
    for (auto table : topLevelTables(main))
        if (auto cell = tableCell(table, 1, 1)) setCellText(main, cell, "t");
    const std::size_t length = main.length();
    insertText(main, length / 2, "x");
    insertField(main, main.length() / 3, "TITLE y", "y");
    Story& header = doc.ensurePrimaryHeader(doc.sectionAt(0));
    replaceWholeStory(header, "h");
    deleteRange(main, 0, main.length() / 4);
    doc.toBytes(false);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    const bool isZip = size >= 2 && data[0] == 'P' && data[1] == 'K';
    try {
        auto doc = office::writer::Document::fromBytes(isZip ? std::string(bytes) : wrapAsDocument(bytes));
        exercise(*doc);
    } catch (const office::Error&) {
    }
    return 0;
}
