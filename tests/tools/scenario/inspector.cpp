#include "inspector.h"

#include "office/automation/vb.h"
#include "office/excel/application.h"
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
                    {"Workbook"})
            .method("PrintJobs",
                    [](I& self, const office::Params& p) {
                        using Kind = office::excel::PrintRecorder::Kind;
                        const auto jobs =
                            self.printer_->jobs(office::vb::CBool(p[0]) ? Kind::Print : Kind::Preview);
                        if (jobs.empty()) return Variant();
                        office::Array a(static_cast<long>(jobs.size()), 2);
                        for (long r = 1; r <= a.rows(); ++r) {
                            a(r, 1) = jobs[r - 1].sheet;
                            a(r, 2) = static_cast<long>(jobs[r - 1].copies);
                        }
                        return Variant(std::move(a));
                    },
                    {"Print"})
            .method("SetVersion",
                    [](I& self, const office::Params& p) {
                        const std::string version = office::vb::CStr(p[0]);
                        self.office_.services().version = version;
                        if (self.office_.isRunning()) self.office_.attach()->services().version = version;
                        return Variant();
                    },
                    {"Version"});
    return table;
}

} // namespace scenario
