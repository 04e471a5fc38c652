#include "office/host/dialog_router.h"

namespace office::host {

std::optional<std::string> DialogRouter::openFile(const excel::FileDialogRequest& request)
{
    return current().openFile(request);
}

std::optional<std::string> DialogRouter::saveAsFile(const excel::FileDialogRequest& request)
{
    return current().saveAsFile(request);
}

excel::ReplaceAnswer DialogRouter::confirmReplace(const std::string& path)
{
    return current().confirmReplace(path);
}

bool DialogRouter::updateLinks(const std::string& workbook)
{
    return current().updateLinks(workbook);
}

void DialogRouter::fileNotice(const std::string& workbook, const std::string& text)
{
    current().fileNotice(workbook, text);
}

void DialogRouter::printPreview(const excel::PrintRequest& request)
{
    current().printPreview(request);
}

void DialogRouter::printOut(const excel::PrintRequest& request)
{
    // Printing is the office's own business, whoever asks for it.
    own().printOut(request);
}

} // namespace office::host
