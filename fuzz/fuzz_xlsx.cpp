// Loads arbitrary bytes as a workbook and saves what was loaded. Anything but a clean result or an
// office::Error (a crash, a hang, another exception) is a fault.
//
// Input that is not a zip is taken as the XML of a worksheet and wrapped in a package: random
// bytes rarely survive the zip checksums, and this lets the fuzzer reach the sheet reader directly.
#include "office/automation/error.h"
#include "office/ooxml/xlsx.h"

#include <cstddef>
#include <cstdint>
#include <string_view>

namespace {

std::string wrapAsSheet(std::string_view xml)
{
    const std::string rel = "http://schemas.openxmlformats.org/officeDocument/2006/relationships/";
    office::ooxml::PackageWriter w;
    w.add("xl/workbook.xml", std::string(office::ooxml::kWorkbookContentType),
          "<workbook xmlns=\"http://schemas.openxmlformats.org/spreadsheetml/2006/main\" xmlns:r=\"" +
              rel.substr(0, rel.size() - 1) +
              "\"><sheets><sheet name=\"S\" sheetId=\"1\" r:id=\"rId1\"/></sheets>"
              "<definedNames><definedName name=\"_xlnm.Print_Area\" "
              "localSheetId=\"0\">S!$A$1:$B$2</definedName>"
              "</definedNames></workbook>");
    w.add("xl/worksheets/sheet1.xml",
          "application/vnd.openxmlformats-officedocument.spreadsheetml.worksheet+xml", std::string(xml));
    w.add("xl/sharedStrings.xml",
          "application/vnd.openxmlformats-officedocument.spreadsheetml.sharedStrings+xml",
          "<sst xmlns=\"http://schemas.openxmlformats.org/spreadsheetml/2006/main\"><si><t>a</t></si>"
          "<si><r><t>b</t></r></si></sst>");
    w.addRelationships("xl/workbook.xml", {{"rId1", rel + "worksheet", "worksheets/sheet1.xml", false},
                                           {"rId2", rel + "sharedStrings", "sharedStrings.xml", false}});
    w.addRelationships("", {{"rId1", rel + "officeDocument", "xl/workbook.xml", false}});
    return w.bytes();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string_view input(reinterpret_cast<const char*>(data), size);
    office::ooxml::ZipLimits limits;
    limits.maxEntrySize = 16u << 20;
    limits.maxTotalSize = 64u << 20;
    try {
        const std::string bytes = input.starts_with("PK") ? std::string(input) : wrapAsSheet(input);
        const auto wb = office::ooxml::loadWorkbookFromBytes(bytes, limits);
        const std::string saved = office::ooxml::workbookBytes(wb);
        // What we wrote we must read back.
        office::ooxml::loadWorkbookFromBytes(saved);
    } catch (const office::Error&) {
    }
    return 0;
}
