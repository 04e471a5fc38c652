#include "office/excel/services.h"

#include "office/automation/error.h"

#include <algorithm>
#include <cctype>

namespace office::excel {

std::shared_ptr<calc::FormulaHooks> EngineServices::newHooks()
{
    return std::make_shared<calc::FormulaHooks>();
}

std::string EngineServices::formulaText(const calc::Workbook&, calc::SheetId, calc::CellPos, const calc::Cell&,
                                        calc::Notation)
{
    raise(err::ApplicationDefined, "Formula text is not available in this engine.");
}

void EngineServices::recalculate(calc::Workbook&, bool) {}

LoadedWorkbook WorkbookFiles::load(const std::string& path, std::shared_ptr<calc::FormulaHooks>)
{
    raise(err::ApplicationDefined, "'" + path + "' could not be found.");
}

void WorkbookFiles::save(const calc::Workbook&, const std::string& path, bool)
{
    raise(err::ApplicationDefined, "Cannot access '" + path + "'.");
}

bool WorkbookFiles::exists(const std::string&)
{
    return false;
}

bool isTemplatePath(const std::string& path)
{
    const auto dot = path.rfind('.');
    const auto slash = path.rfind('/');
    if (dot == std::string::npos || (slash != std::string::npos && dot < slash))
        return false;
    std::string ext = path.substr(dot + 1);
    std::transform(ext.begin(), ext.end(), ext.begin(), [](unsigned char c) { return std::tolower(c); });
    return ext == "xlt" || ext == "xltx" || ext == "xltm";
}

std::optional<std::string> DialogHost::openFile(const FileDialogRequest&)
{
    return std::nullopt;
}

std::optional<std::string> DialogHost::saveAsFile(const FileDialogRequest&)
{
    return std::nullopt;
}

ReplaceAnswer DialogHost::confirmReplace(const std::string&)
{
    return ReplaceAnswer::No;
}

bool DialogHost::updateLinks(const std::string&)
{
    return false;
}

void DialogHost::fileNotice(const std::string&, const std::string&) {}

void DialogHost::printPreview(const PrintRequest&) {}

void DialogHost::printOut(const PrintRequest&)
{
    raise(err::ApplicationDefined, "No printer is available.");
}

PrintRecorder::PrintRecorder(std::shared_ptr<DialogHost> inner)
    : inner_(inner ? std::move(inner) : std::make_shared<DialogHost>())
{
}

std::optional<std::string> PrintRecorder::openFile(const FileDialogRequest& request)
{
    return inner_->openFile(request);
}

std::optional<std::string> PrintRecorder::saveAsFile(const FileDialogRequest& request)
{
    return inner_->saveAsFile(request);
}

ReplaceAnswer PrintRecorder::confirmReplace(const std::string& path)
{
    return inner_->confirmReplace(path);
}

bool PrintRecorder::updateLinks(const std::string& workbook)
{
    return inner_->updateLinks(workbook);
}

void PrintRecorder::fileNotice(const std::string& workbook, const std::string& text)
{
    inner_->fileNotice(workbook, text);
}

void PrintRecorder::printPreview(const PrintRequest& request)
{
    jobs_.push_back({Kind::Preview, request});
    inner_->printPreview(request);
}

void PrintRecorder::printOut(const PrintRequest& request)
{
    jobs_.push_back({Kind::Print, request});
}

std::vector<PrintRequest> PrintRecorder::jobs(Kind kind) const
{
    std::vector<PrintRequest> out;
    for (const auto& job : jobs_)
        if (job.kind == kind)
            out.push_back(job.request);
    return out;
}

} // namespace office::excel
