#include "inspector.h"

#include "office/excel/workbook.h"
#include "office/excel/worksheet.h"

namespace scenario {

namespace {

using office::Variant;

Variant row(std::initializer_list<Variant> values)
{
    office::Array a(1, static_cast<long>(values.size()));
    long c = 1;
    for (const Variant& v : values)
        a(1, c++) = v;
    return Variant(std::move(a));
}

Variant hashOf(const office::calc::PasswordLock& lock)
{
    return lock.hash() ? Variant(static_cast<long>(*lock.hash())) : Variant(-1L);
}

} // namespace

const office::MemberTable& ProtectionInspector::members() const
{
    using I = ProtectionInspector;
    static const auto table =
        office::MemberTableOf<I>("ProtectionInspector")
            .method(
                "SheetProtection",
                [](I&, const office::Params& p) {
                    const auto& pr =
                        office::excel::objectArg<office::excel::Worksheet>(p[0]).ref().sheet().protection();
                    const auto& o = pr.options();
                    return row({pr.isProtected(), o.contents, o.drawingObjects, o.scenarios,
                                o.allowFormattingCells, hashOf(pr.lock())});
                },
                {"Sheet"})
            .method("WorkbookProtection",
                    [](I&, const office::Params& p) {
                        const auto& pr =
                            office::excel::objectArg<office::excel::Workbook>(p[0]).model().protection();
                        return row({pr.structureLocked(), hashOf(pr.lock())});
                    },
                    {"Workbook"});
    return table;
}

} // namespace scenario
