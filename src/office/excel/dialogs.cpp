#include "office/excel/dialogs.h"

#include "office/excel/application.h"

namespace office::excel {

const MemberTable& Dialog::members() const
{
    using D = Dialog;
    static const auto table = MemberTableOf<D>("Dialog").method(
        "Show",
        [](D& d, const Params& p) {
            FileDialogRequest request;
            request.folder = d.app_->dialogFolder();
            if (p.has(0))
                request.initialName = argText(p[0]);
            auto path = d.app_->services().dialogs->openFile(request);
            if (!path)
                return Variant(false);
            d.app_->openWorkbook(*path);
            return Variant(true);
        },
        {"Arg1", "Arg2", "Arg3"});
    return table;
}

ObjectRef Dialogs::item(const std::shared_ptr<Application>& app, const Variant& index)
{
    if (argLong(index) != 1)
        failItem();
    return make<Dialog>(app, 1);
}

const MemberTable& Dialogs::members() const
{
    using C = Dialogs;
    static const auto table = MemberTableOf<C>("Dialogs").property(
        "Item", [](C& c, const Params& p) { return Variant(item(c.app_, p[0])); }, {}, {"Index"});
    return table;
}

} // namespace office::excel
