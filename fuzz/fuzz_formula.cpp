// Formula text from anywhere: parsing never crashes, printing what was parsed gives text that
// parses back to the same print, and evaluating or adjusting the result stays within bounds.
#include "office/formula/adjust.h"
#include "office/formula/formula.h"

#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

using namespace office::formula;

namespace {

// Every cell holds its row number; sheets exist whatever their name.
class Cells final : public CellProvider {
public:
    office::Variant value(const CellAddress& at) override { return static_cast<double>(at.row); }
    std::optional<Area> usedArea(SheetId s) override { return Area{s, 1, 1, 50, 5}; }
    std::optional<SheetId> findSheet(SheetId, std::string_view name) override
    {
        return SheetId{0, static_cast<std::uint32_t>(name.size())};
    }
    double now() override { return 40000; }
};

void check(bool ok)
{
    if (!ok)
        std::abort();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size < 1)
        return 0;
    const Notation notation = (data[0] & 1) ? Notation::R1C1 : Notation::A1;
    const GridPos at{1 + data[0] * 7, 1 + (data[0] >> 3)};
    const std::string_view text(reinterpret_cast<const char*>(data + 1), size - 1);

    auto parsed = parseFormula(text, notation, at);
    if (!parsed)
        return 0;
    const Formula& f = parsed.formula();

    // What was accepted once reads back whatever printing and edits make of it (longer text).
    const std::string a1 = f.toA1(at);
    auto again = parseA1(a1, at, kStoredLimits);
    check(again.ok());
    check(again.formula().toA1(at) == a1);

    const std::string r1c1 = f.toR1C1();
    auto againR = parseR1C1(r1c1, kStoredLimits);
    check(againR.ok());
    check(againR.formula().toR1C1() == r1c1);

    Cells cells;
    f.evaluate({SheetId{}, at.row, at.col}, cells);

    if (auto moved = adjustForEdit(f, {"S", at}, {EditKind::DeleteRows, "S", 2, 3}))
        check(parseA1(moved->toA1(at), at, kStoredLimits).ok());
    if (auto moved = adjustForPaste(f, at, {1, 1}))
        check(parseR1C1(moved->toR1C1(), kStoredLimits).ok());
    return 0;
}
