// Any format code and any text: the renderer and the text readers must neither crash nor hang.
#include "office/automation/numfmt.h"
#include "office/automation/vb.h"

#include <cstddef>
#include <cstdint>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string_view input(reinterpret_cast<const char*>(data), size);
    for (const double v : {0.0, -1234.5678, 39448.75, 1e300})
        office::numfmt::format(v, input);
    office::numfmt::format(office::Variant(input), input);
    office::numfmt::isDateFormat(input);
    office::vb::parseDateText(input);
    office::vb::parseNumberText(input);
    office::vb::Len(input);
    try {
        office::vb::Val(input);
    } catch (const std::exception&) {
    }
    return 0;
}
