// Loads arbitrary bytes as a workbook and saves what was loaded. Anything but a clean result or an
// office::Error (a crash, a hang, another exception) is a fault.
#include "office/automation/error.h"
#include "office/ooxml/xlsx.h"

#include <cstddef>
#include <cstdint>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    office::ooxml::ZipLimits limits;
    limits.maxEntrySize = 16u << 20;
    limits.maxTotalSize = 64u << 20;
    try {
        const auto wb = office::ooxml::loadWorkbookFromBytes(
            std::string_view(reinterpret_cast<const char*>(data), size), limits);
        const std::string saved = office::ooxml::workbookBytes(wb);
        // What we wrote we must read back.
        office::ooxml::loadWorkbookFromBytes(saved);
    } catch (const office::Error&) {
    }
    return 0;
}
