#include "office/excel/file_search.h"

#include "office/excel/application.h"

namespace office::excel {

const MemberTable& FileSearch::members() const
{
    using F = FileSearch;
    static const auto table =
        MemberTableOf<F>("FileSearch")
            .property(
                "FileName", [](F& f, const Params&) { return Variant(f.fileName_); },
                [](F& f, const Params&, const Variant& v) { f.fileName_ = argText(v); })
            .method("Execute", [](F& f, const Params&) {
                auto app = f.app_.lock();
                const bool found = app && !f.fileName_.empty() && app->services().files->exists(f.fileName_);
                return Variant(found ? 1L : 0L);
            });
    return table;
}

} // namespace office::excel
