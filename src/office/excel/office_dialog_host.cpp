#include "office/excel/office_dialog_host.h"

namespace office::excel {

namespace {

office::FileDialogRequest convert(const FileDialogRequest& r)
{
    return {r.initialName, r.filter, r.title, r.folder};
}

} // namespace

std::optional<std::string> OfficeDialogHost::openFile(const FileDialogRequest& request)
{
    return dialogs_.openFile(convert(request));
}

std::optional<std::string> OfficeDialogHost::saveAsFile(const FileDialogRequest& request)
{
    return dialogs_.saveAsFile(convert(request));
}

ReplaceAnswer OfficeDialogHost::confirmReplace(const std::string& path)
{
    switch (dialogs_.confirmReplace(path)) {
    case office::ReplaceAnswer::Yes:
        return ReplaceAnswer::Yes;
    case office::ReplaceAnswer::No:
        return ReplaceAnswer::No;
    case office::ReplaceAnswer::Cancel:
        break;
    }
    return ReplaceAnswer::Cancel;
}

void OfficeDialogHost::printPreview(const PrintRequest& request)
{
    dialogs_.printPreview({request.workbook + " - " + request.sheet, nullptr});
}

} // namespace office::excel
