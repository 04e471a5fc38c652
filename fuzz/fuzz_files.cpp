// Loads arbitrary bytes as a workbook into the engine, moves rows and columns, and saves it again;
// then opens them as a closed workbook that external references read a sheet at a time, and asks
// for each sheet. Anything but a clean result or an office::Error (a crash, a hang, another
// exception) is a fault.
#include "office/automation/error.h"
#include "office/calc/formula_hooks.h"
#include "office/calc/structure.h"
#include "office/files/workbook_file.h"
#include "office/ooxml/xlsx.h"

#include <cstddef>
#include <cstdint>
#include <string_view>

namespace {

void loadEditAndSave(std::string_view bytes)
{
    try {
        const auto file = office::ooxml::loadWorkbookFromBytes(bytes);
        auto wb = office::files::fromFileModel(file, std::make_shared<office::calc::FormulaHooks>());
        // carried content must follow edits as well
        try {
            office::calc::insertRows(*wb, wb->sheetAt(0), 2, 3);
            office::calc::deleteColumns(*wb, wb->sheetAt(0), 1, 1);
        } catch (const office::Error&) {
        }
        const std::string saved = office::ooxml::workbookBytes(office::files::toFileModel(*wb));
        (void)saved;
    } catch (const office::Error&) {
    }
}

void readSheetBySheet(std::string_view bytes)
{
    try {
        auto package = office::ooxml::Package::fromBytes(bytes, {}, office::ooxml::Package::Inflate::WhenAsked);
        const auto closed = office::files::openSavedValues(std::move(package), "/nowhere");
        const auto& wb = closed->workbook();
        for (int i = 0; i < wb.sheetCount(); ++i)
            if (const auto* sheet = closed->sheet(wb.sheetAt(i).name())) (void)sheet->usedRange();
    } catch (const office::Error&) {
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    loadEditAndSave(bytes);
    readSheetBySheet(bytes);
    return 0;
}
