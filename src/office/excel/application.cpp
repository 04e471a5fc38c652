/*
 * One spreadsheet instance owns its workbooks in opening order, while active_ is only a weak
 * reference, so a closed workbook stops being active without being kept alive. Every workbook
 * enters through adopt, which announces the model to the formula engine, appends it and makes it
 * active; addWorkbook and openWorkbook choose the name and mark the result saved. closeWorkbook
 * undoes this: it erases the workbook, tells the engine, marks it closed and picks the new active
 * workbook. Commands nest through a depth counter, and observers hear only the outermost start and
 * end.
 */
#include "office/excel/application.h"

#include "office/automation/vb.h"
#include "office/calc/names.h"
#include "office/excel/workbook.h"

#include <algorithm>

namespace office::excel {

Application::Application(OfficeServices services) : services_(std::move(services))
{
    tieTo(lifeline_);
    // Only services the caller left empty get defaults, so tests can supply their own engine,
    // files or dialogs.
    if (!services_.engine)
        services_.engine = formulaEngineServices();
    if (!services_.files)
        services_.files = diskWorkbookFiles();
    if (!services_.dialogs)
        services_.dialogs = std::make_shared<DialogHost>();
}

Workbook& Application::requireActiveWorkbook() const
{
    auto book = activeWorkbook();
    if (!book)
        failNothing();
    return *book;
}

SheetRef Application::activeSheet() const
{
    Workbook& book = requireActiveWorkbook();
    return book.sheetRef(book.model().activeSheet().id());
}

std::string Application::dialogFolder() const
{
    const auto book = activeWorkbook();
    // Workbooks made by addWorkbook or from a template are adopted with an empty path, so they
    // give an empty folder.
    return book && book->isOpen() ? book->path() : std::string();
}

std::optional<std::string> Application::statusBarOf(const Workbook& book) const
{
    // A Boolean False status bar means the office's own text.
    if (statusBar_.isBoolean() && !statusBar_.boolean()) return std::nullopt;
    // set while no workbook was open: the active workbook's window shows it
    const bool shown = statusBarSheet_ == 0 ? activeWorkbook().get() == &book
                                            : statusBarAbout_.lock().get() == &book && book.isOpen() &&
                                                  book.model().activeSheet().id() == statusBarSheet_;
    return shown ? std::optional(vb::CStr(statusBar_)) : std::nullopt;
}

std::shared_ptr<Workbook> Application::findWorkbook(std::string_view name) const
{
    // Names compare through calc::sameName; the first match in opening order wins.
    for (const auto& b : workbooks_)
        if (calc::sameName(b->name(), name))
            return b;
    return nullptr;
}

void Application::activate(const std::shared_ptr<Workbook>& book)
{
    if (!book || !book->isOpen())
        failApp("The workbook is not open.");
    active_ = book;
}

void Application::beginCommand()
{
    // Only the outermost begin clears attachedInCommand_ and notifies observers. The loop runs
    // over a copy so an observer may add or remove observers while being told.
    if (commandDepth_++ == 0) {
        attachedInCommand_ = false;
        for (auto* o : std::vector(observers_))
            o->commandStateChanged(true);
    }
}

void Application::endCommand()
{
    if (commandDepth_ == 0)
        return;
    if (--commandDepth_ == 0) {
        // ScreenUpdating comes back on only when the outermost command ends.
        screenUpdating_ = true;
        for (auto* o : std::vector(observers_))
            o->commandStateChanged(false);
    }
}

void Application::endAllCommands()
{
    if (commandDepth_ > 0) {
        // Forcing the depth to 1 makes the single endCommand take the outermost path, notifying
        // observers once however deep the nesting was.
        commandDepth_ = 1;
        endCommand();
    }
}

void Application::addObserver(ApplicationObserver* observer)
{
    // Adding an observer twice keeps one entry, so it is notified once.
    if (std::find(observers_.begin(), observers_.end(), observer) == observers_.end())
        observers_.push_back(observer);
}

void Application::removeObserver(ApplicationObserver* observer)
{
    std::erase(observers_, observer);
}

void Application::requireUniqueName(std::string_view name, const Workbook* except) const
{
    // except lets a workbook being saved under its own name pass its own check.
    for (const auto& b : workbooks_)
        if (b.get() != except && calc::sameName(b->name(), name))
            failApp("A workbook named '" + std::string(name) + "' is already open.");
}

std::shared_ptr<Workbook> Application::adopt(std::unique_ptr<calc::Workbook> model, std::string name, std::string path)
{
    auto book = std::make_shared<Workbook>(self(), std::move(model), std::move(name), std::move(path));
    // The engine learns of the model under its full name before the workbook is listed and made
    // active.
    services_.engine->opened(book->model(), book->fullName());
    workbooks_.push_back(book);
    active_ = book;
    return book;
}

std::shared_ptr<Workbook> Application::addWorkbook(int sheetCount)
{
    std::string name;
    // nextBook_ only grows and skips taken names: if Book3 is open when nextBook_ is 3, Book4 is
    // used and nextBook_ ends at 5.
    do
        name = "Book" + std::to_string(nextBook_++);
    while (findWorkbook(name));
    auto model = std::make_unique<calc::Workbook>(services_.engine->newHooks());
    // Zero or negative counts still give one sheet.
    for (int i = 0; i < std::max(sheetCount, 1); ++i)
        model->addSheet();
    model->activate(model->sheetAt(0).id());
    auto book = adopt(std::move(model), std::move(name), {});
    book->setSaved(true);
    return book;
}

std::string Application::nextTemplateName(const std::string& base)
{
    // The counter lasts for the instance and is keyed by the folded base: base "Report" gives
    // Report1, then Report2, even after Report1 is closed.
    int& n = templateCounters_[calc::foldName(base)];
    std::string name;
    do
        name = base + std::to_string(++n);
    while (findWorkbook(name));
    return name;
}

namespace {

struct PathParts {
    std::string folder, file, base;
};

PathParts splitPath(const std::string& path)
{
    PathParts p;
    const auto slash = path.rfind('/');
    // "/a/b.xlsx" gives folder "/a", file "b.xlsx", base "b"; "/x.xlsx" gives folder "/"; a
    // leading dot, as in ".cfg", keeps the whole file name as the base.
    p.folder = slash == std::string::npos ? std::string() : path.substr(0, slash == 0 ? 1 : slash);
    p.file = slash == std::string::npos ? path : path.substr(slash + 1);
    const auto dot = p.file.rfind('.');
    p.base = dot == std::string::npos || dot == 0 ? p.file : p.file.substr(0, dot);
    return p;
}

} // namespace

std::shared_ptr<Workbook> Application::openWorkbook(const std::string& path, bool forceTemplate,
                                                  std::optional<bool> updateLinks)
{
    if (path.empty())
        failApp("'' could not be found.");
    const PathParts parts = splitPath(path);
    const bool asTemplate = forceTemplate || isTemplatePath(path);
    if (!asTemplate) {
        // the same file again: Excel just activates it; another file of that name is refused
        if (auto open = findWorkbook(parts.file)) {
            // Same full name means the same file: it is only activated, with no reload.
            if (open->fullName() == path) {
                activate(open);
                return open;
            }
            failApp("A document with the name '" + parts.file + "' is already open.");
        }
    }
    LoadedWorkbook loaded = services_.files->load(path, services_.engine->newHooks());
    if (!loaded.book || loaded.book->sheetCount() == 0)
        failApp("'" + path + "' is not a workbook.");
    std::shared_ptr<Workbook> book;
    // A template, by request, by path or by the loaded file's own flag, gets base plus counter and
    // no path, so it counts as never saved.
    if (asTemplate || loaded.isTemplate)
        book = adopt(std::move(loaded.book), nextTemplateName(parts.base), {});
    else
        book = adopt(std::move(loaded.book), parts.file, parts.folder);
    book->setSaved(true);
    if (!loaded.notKept.empty()) services_.dialogs->fileNotice(book->name(), loaded.notKept);
    calc::Workbook& model = book->model();
    if (!model.links().links().empty()) {
        if (!updateLinks)
            updateLinks = services_.dialogs->updateLinks(book->name());
        // The caller's updateLinks wins; the dialog is asked only when none was given.
        if (*updateLinks) {
            model.links().release();
            services_.engine->linksUpdated(model);
        }
    }
    return book;
}

void Application::closeWorkbook(Workbook& book)
{
    auto it = std::find_if(workbooks_.begin(), workbooks_.end(), [&](const auto& b) { return b.get() == &book; });
    if (it == workbooks_.end())
        return;
    const bool wasActive = activeWorkbook().get() == &book;
    // A pending copy taken from this workbook's model is dropped with it.
    if (clipboard_ && clipboard_->workbook == &book.model())
        clipboard_.reset();
    const auto index = it - workbooks_.begin();
    // keep holds the workbook alive through the engine's closing and markClosed after it leaves
    // the list.
    auto keep = *it; // alive until the end of this call
    workbooks_.erase(it);
    services_.engine->closing(keep->model());
    keep->markClosed();
    if (wasActive) {
        // the workbook opened just before takes its place, as the windows are stacked
        if (workbooks_.empty())
            active_.reset();
        else
            active_ = workbooks_[static_cast<std::size_t>(std::max<std::ptrdiff_t>(index - 1, 0))];
    }
}

void Application::setCalculation(int mode)
{
    // Only these three values are accepted; any other fails without changing anything.
    if (mode != -4105 && mode != -4135 && mode != 2)
        failApp("Unable to set the Calculation property of the Application class");
    // Setting the current mode again triggers no recalculation.
    if (mode == calculation_)
        return;
    calculation_ = mode;
    for (const auto& b : workbooks_)
        services_.engine->recalculate(b->model(), mode == -4105);
}

} // namespace office::excel
