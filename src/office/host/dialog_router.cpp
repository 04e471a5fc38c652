#include "office/host/dialog_router.h"

namespace office::host {

namespace {

FileDialogRequest convert(const excel::FileDialogRequest& r)
{
    return {r.initialName, r.filter, r.title};
}

} // namespace

std::optional<std::string> DialogRouter::openFile(const excel::FileDialogRequest& request)
{
    return caller_ ? caller_->openFile(convert(request)) : own().openFile(request);
}

std::optional<std::string> DialogRouter::saveAsFile(const excel::FileDialogRequest& request)
{
    return caller_ ? caller_->saveAsFile(convert(request)) : own().saveAsFile(request);
}

excel::ReplaceAnswer DialogRouter::confirmReplace(const std::string& path)
{
    if (!caller_) return own().confirmReplace(path);
    switch (caller_->confirmReplace(path)) {
    case ReplaceAnswer::Yes:
        return excel::ReplaceAnswer::Yes;
    case ReplaceAnswer::No:
        return excel::ReplaceAnswer::No;
    case ReplaceAnswer::Cancel:
        break;
    }
    return excel::ReplaceAnswer::Cancel;
}

bool DialogRouter::updateLinks(const std::string& workbook)
{
    return caller_ ? caller_->updateLinks(workbook) : own().updateLinks(workbook);
}

void DialogRouter::printPreview(const excel::PrintRequest& request)
{
    if (caller_)
        caller_->printPreview({request.workbook + " - " + request.sheet, nullptr});
    else
        own().printPreview(request);
}

void DialogRouter::printOut(const excel::PrintRequest& request)
{
    // Printing is the office's own business, whoever asks for it.
    own().printOut(request);
}

} // namespace office::host
