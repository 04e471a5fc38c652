#include "office/formula/collation.h"

#include "office/formula/text_units.h"

#include <unicode/coll.h>
#include <unicode/locid.h>
#include <unicode/stringpiece.h>

#include <memory>

namespace office::formula {
namespace {

// One collator for the process: built once, then only read (ICU allows concurrent compare() on a
// shared instance). Secondary strength ignores case but keeps accents.
const icu::Collator* zhCollator()
{
    static const std::unique_ptr<icu::Collator> collator = [] {
        UErrorCode status = U_ZERO_ERROR;
        std::unique_ptr<icu::Collator> c(icu::Collator::createInstance(icu::Locale("zh", "CN"), status));
        if (U_FAILURE(status)) return std::unique_ptr<icu::Collator>();
        c->setStrength(icu::Collator::SECONDARY);
        // ICU's Chinese tailoring puts Han before Latin; the spreadsheet keeps the usual script
        // order (punctuation, digits, Latin, then Han by pinyin): "a" < "北京".
        const int32_t none[] = {UCOL_REORDER_CODE_NONE};
        c->setReorderCodes(none, 1, status);
        if (U_FAILURE(status)) return std::unique_ptr<icu::Collator>();
        return c;
    }();
    return collator.get();
}

} // namespace

int compareTextInOrder(std::string_view a, std::string_view b)
{
    const int plain = compareTextIgnoringCase(a, b);
    if (plain == 0) return 0;
    const icu::Collator* c = zhCollator();
    if (!c) return plain;
    UErrorCode status = U_ZERO_ERROR;
    const UCollationResult r =
        c->compareUTF8(icu::StringPiece(a.data(), static_cast<int32_t>(a.size())),
                       icu::StringPiece(b.data(), static_cast<int32_t>(b.size())), status);
    if (U_FAILURE(status) || r == UCOL_EQUAL) return plain;
    return r == UCOL_LESS ? -1 : 1;
}

} // namespace office::formula
