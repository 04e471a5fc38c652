#include "shell/dialog_host.h"

namespace shell {

namespace {

office::FileDialogRequest convert(const office::excel::FileDialogRequest& r)
{
    return {r.initialName, r.filter, r.title};
}

} // namespace

std::optional<std::string> OfficeDialogHost::openFile(const office::excel::FileDialogRequest& request)
{
    return dialogs_.openFile(convert(request));
}

std::optional<std::string> OfficeDialogHost::saveAsFile(const office::excel::FileDialogRequest& request)
{
    return dialogs_.saveAsFile(convert(request));
}

office::excel::ReplaceAnswer OfficeDialogHost::confirmReplace(const std::string& path)
{
    switch (dialogs_.confirmReplace(path)) {
    case office::ReplaceAnswer::Yes:
        return office::excel::ReplaceAnswer::Yes;
    case office::ReplaceAnswer::No:
        return office::excel::ReplaceAnswer::No;
    case office::ReplaceAnswer::Cancel:
        break;
    }
    return office::excel::ReplaceAnswer::Cancel;
}

void OfficeDialogHost::printPreview(const office::excel::PrintRequest& request)
{
    dialogs_.printPreview({request.workbook + " - " + request.sheet, nullptr});
}

} // namespace shell
