#include "office/excel/workbook.h"

#include "office/calc/errors.h"
#include "office/calc/names.h"
#include "office/excel/application.h"
#include "office/excel/names.h"
#include "office/excel/windows.h"
#include "office/excel/worksheet.h"

namespace office::excel {

Workbook::Workbook(std::weak_ptr<Application> app, std::unique_ptr<calc::Workbook> model, std::string name,
                   std::string path)
    : app_(std::move(app)), model_(std::move(model)), name_(std::move(name)), path_(std::move(path))
{
}

calc::Workbook& Workbook::model() const
{
    if (!model_)
        failApp("The workbook has been closed.");
    return *model_;
}

Application& Workbook::application() const
{
    auto app = app_.lock();
    if (!app)
        failApp("The application is no longer running.");
    return *app;
}

std::string Workbook::fullName() const
{
    if (path_.empty())
        return name_;
    return path_ == "/" ? "/" + name_ : path_ + "/" + name_;
}

void Workbook::save()
{
    model();
    if (path_.empty()) {
        // never saved: the office's save-as dialog asks for a name
        auto chosen = application().services().dialogs->saveAsFile({name_, {}, {}});
        if (!chosen)
            failApp("Method 'Save' of object '_Workbook' failed: the save was cancelled.");
        saveAs(*chosen);
        return;
    }
    application().services().files->save(model(), fullName(), isTemplatePath(name_));
    saved_ = true;
}

void Workbook::saveAs(const std::string& filename)
{
    model();
    if (filename.empty())
        failApp("Method 'SaveAs' of object '_Workbook' failed");
    Application& app = application();
    const auto slash = filename.rfind('/');
    const std::string file = slash == std::string::npos ? filename : filename.substr(slash + 1);
    const std::string folder =
        slash == std::string::npos ? std::string() : filename.substr(0, slash == 0 ? 1 : slash);
    if (file.empty())
        failApp("Method 'SaveAs' of object '_Workbook' failed");
    app.requireUniqueName(file, this);
    if (filename != fullName() && app.services().files->exists(filename) &&
        app.services().dialogs->confirmReplace(filename) != ReplaceAnswer::Yes)
        failApp("Method 'SaveAs' of object '_Workbook' failed");
    app.services().files->save(model(), filename, isTemplatePath(filename));
    name_ = file;
    path_ = folder;
    saved_ = true;
    app.services().engine->renamed(model(), fullName());
}

const MemberTable& Workbook::members() const
{
    using W = Workbook;
    static const auto table =
        MemberTableOf<W>("Workbook")
            .property("Application", [](W& w, const Params&) { return Variant(w.application().self()); })
            .property("Parent", [](W& w, const Params&) { return Variant(w.application().self()); })
            .property("Name", [](W& w, const Params&) { return w.model(), Variant(w.name()); })
            .property("Path", [](W& w, const Params&) { return w.model(), Variant(w.path()); })
            .property("FullName", [](W& w, const Params&) { return w.model(), Variant(w.fullName()); })
            .property(
                "Saved", [](W& w, const Params&) { return w.model(), Variant(w.saved()); },
                [](W& w, const Params&, const Variant& v) { w.model(), w.setSaved(argBool(v)); })
            .property(
                "Sheets",
                [](W& w, const Params& p) {
                    w.model();
                    return p.has(0) ? Variant(Sheets::item(w.self(), p[0]))
                                    : Variant(make<Sheets>(w.self(), Sheets::Kind::All));
                },
                {}, {"Index"})
            .property(
                "Worksheets",
                [](W& w, const Params& p) {
                    w.model();
                    return p.has(0) ? Variant(Sheets::item(w.self(), p[0]))
                                    : Variant(make<Sheets>(w.self(), Sheets::Kind::All));
                },
                {}, {"Index"})
            .property("ActiveSheet",
                      [](W& w, const Params&) {
                          return Variant(make<Worksheet>(w.sheetRef(w.model().activeSheet().id())));
                      })
            .property(
                "Names",
                [](W& w, const Params& p) {
                    w.model();
                    auto names = std::make_shared<Names>(w.self(), std::nullopt);
                    return p.has(0) ? names->item(p[0]) : Variant(ObjectRef(names));
                },
                {}, {"Index"})
            .property(
                "Windows",
                [](W& w, const Params& p) {
                    w.model();
                    auto window = make<Window>(w.self());
                    if (p.has(0) && !(p[0].isNumber() && argLong(p[0]) == 1) &&
                        !(p[0].isString() && calc::sameName(p[0].string(), w.name())))
                        failItem();
                    return Variant(window);
                },
                {}, {"Index"})
            .property("ProtectStructure",
                      [](W& w, const Params&) { return Variant(w.model().protection().structureLocked()); })
            .method(
                "Protect",
                [](W& w, const Params& p) {
                    const std::string password = p.has(0) ? argText(p[0]) : std::string();
                    const bool structure = p.has(1) ? argBool(p[1]) : true;
                    if (structure && !w.model().protection().protect(password))
                        calc::fail(calc::why::WrongPassword);
                    return Variant();
                },
                {"Password", "Structure", "Windows"})
            .method(
                "Unprotect",
                [](W& w, const Params& p) {
                    if (!w.model().protection().unprotect(p.has(0) ? argText(p[0]) : std::string()))
                        calc::fail(calc::why::WrongPassword);
                    return Variant();
                },
                {"Password"})
            .method("Activate",
                    [](W& w, const Params&) {
                        w.application().activate(w.self());
                        w.application().askForFront();
                        return Variant();
                    })
            .method("Save",
                    [](W& w, const Params&) {
                        w.save();
                        return Variant();
                    })
            .method(
                "SaveAs",
                [](W& w, const Params& p) {
                    w.saveAs(argText(p[0]));
                    return Variant();
                },
                {"Filename", "FileFormat", "Password", "WriteResPassword", "ReadOnlyRecommended",
                 "CreateBackup"})
            .method(
                "Close",
                [](W& w, const Params& p) {
                    w.model();
                    if (p.has(1) && !p[1].isEmpty() && p.has(0) && argBool(p[0]))
                        w.saveAs(argText(p[1]));
                    else if (p.has(0) && argBool(p[0]))
                        w.save();
                    w.application().closeWorkbook(w);
                    return Variant();
                },
                {"SaveChanges", "Filename", "RouteWorkbook"})
            // no macros exist in this office: the auto-open procedures are a hook for later
            .method(
                "RunAutoMacros", [](W& w, const Params&) { return w.model(), Variant(); }, {"Which"});
    return table;
}

ObjectRef Workbooks::item(Application& app, const Variant& index)
{
    if (index.isString()) {
        auto book = app.findWorkbook(index.string());
        if (!book)
            failItem();
        return book;
    }
    const long i = argLong(index);
    if (i < 1 || i > static_cast<long>(app.workbooks().size()))
        failItem();
    return app.workbooks()[static_cast<std::size_t>(i - 1)];
}

const MemberTable& Workbooks::members() const
{
    using C = Workbooks;
    static const auto table =
        MemberTableOf<C>("Workbooks")
            .property("Application", [](C& c, const Params&) { return Variant(c.app_->self()); })
            .property("Count",
                      [](C& c, const Params&) { return Variant(static_cast<long>(c.app_->workbooks().size())); })
            .property(
                "Item", [](C& c, const Params& p) { return Variant(item(*c.app_, p[0])); }, {}, {"Index"})
            .method(
                "Add",
                [](C& c, const Params& p) {
                    if (p.has(0) && p[0].isString())
                        return Variant(ObjectRef(c.app_->openWorkbook(p[0].string(), true)));
                    const bool one = p.has(0) && argLong(p[0]) == -4167; // xlWBATWorksheet
                    return Variant(ObjectRef(c.app_->addWorkbook(one ? 1 : 3)));
                },
                {"Template"})
            .method(
                "Open",
                [](C& c, const Params& p) {
                    // UpdateLinks 0 keeps the saved link values, any other value updates them;
                    // omitted, the user is asked.
                    std::optional<bool> update;
                    if (p.has(1) && !p[1].isEmpty())
                        update = argLong(p[1]) != 0;
                    return Variant(ObjectRef(c.app_->openWorkbook(argText(p[0]), false, update)));
                },
                {"Filename", "UpdateLinks", "ReadOnly", "Format", "Password"})
            .method("Close", [](C& c, const Params&) {
                while (!c.app_->workbooks().empty())
                    c.app_->closeWorkbook(*c.app_->workbooks().back());
                return Variant();
            });
    return table;
}

} // namespace office::excel
