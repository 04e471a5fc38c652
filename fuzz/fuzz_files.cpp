// Loads arbitrary bytes as a workbook into the engine, moves rows and columns, and saves it again. Anything but a clean
// result or an office::Error (a crash, a hang, another exception) is a fault.
#include "office/automation/error.h"
#include "office/calc/formula_hooks.h"
#include "office/calc/structure.h"
#include "office/files/workbook_file.h"
#include "office/ooxml/xlsx.h"

#include <cstddef>
#include <cstdint>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    try {
        const auto file =
            office::ooxml::loadWorkbookFromBytes(std::string_view(reinterpret_cast<const char*>(data), size));
        auto wb = office::files::fromFileModel(file, std::make_shared<office::calc::FormulaHooks>());
        // carried content must follow edits as well
        try {
            office::calc::insertRows(*wb, wb->sheetAt(0), 2, 3);
            office::calc::deleteColumns(*wb, wb->sheetAt(0), 1, 1);
        } catch (const office::Error&) {
        }
        const std::string bytes = office::ooxml::workbookBytes(office::files::toFileModel(*wb));
        (void)bytes;
    } catch (const office::Error&) {
    }
    return 0;
}
