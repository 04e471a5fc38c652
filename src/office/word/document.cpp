#include "office/word/document.h"

#include "office/word/application.h"
#include "office/word/fields.h"
#include "office/word/ranges.h"
#include "office/word/sections.h"
#include "office/word/selection.h"
#include "office/word/tables.h"

#include <algorithm>
#include <cctype>
#include <sys/stat.h>

namespace office::word {

bool isTemplatePath(const std::string& path)
{
    const auto dot = path.rfind('.');
    if (dot == std::string::npos || path.find('/', dot) != std::string::npos) return false;
    std::string ext = path.substr(dot + 1);
    for (auto& c : ext)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return ext == "dot" || ext == "dotx" || ext == "dotm";
}

Document::Document(std::weak_ptr<Application> app, std::unique_ptr<writer::Document> model, std::string name,
                   std::string folder, bool isFile)
    : app_(std::move(app)), model_(std::move(model)), name_(std::move(name)), folder_(std::move(folder)),
      isFile_(isFile)
{
}

writer::Document& Document::model() const
{
    if (!model_) fail(kCommandFailed, "The document has been closed.");
    return *model_;
}

Application& Document::application() const
{
    auto app = app_.lock();
    if (!app) fail(kCommandFailed, "The application is no longer running.");
    return *app;
}

Window& Document::window()
{
    if (!window_) window_ = std::make_shared<Window>(self());
    return *window_;
}

std::string Document::fullName() const
{
    if (folder_.empty()) return name_;
    return folder_ == "/" ? "/" + name_ : folder_ + "/" + name_;
}

void Document::save()
{
    if (!isFile_ || folder_.empty())
        fail(kCommandFailed, "The document has never been saved: save it under a name first.");
    model().save(fullName(), model().isTemplate() || isTemplatePath(name_));
    saved_ = true;
}

void Document::saveAs(const std::string& path)
{
    const auto slash = path.rfind('/');
    const std::string file = slash == std::string::npos ? path : path.substr(slash + 1);
    if (file.empty()) fail(kCommandFailed, "The file name is not valid.");
    if (auto other = application().findDocument(file); other && other.get() != this)
        fail(kCommandFailed, "A document with the name \"" + file + "\" is already open.");
    model().save(path, isTemplatePath(path));
    name_ = file;
    folder_ = slash == std::string::npos ? std::string() : path.substr(0, slash == 0 ? 1 : slash);
    isFile_ = true;
    saved_ = true;
}

void Document::close()
{
    model_.reset();
}

namespace {

std::shared_ptr<Document> docOf(Document& d)
{
    return d.self();
}

} // namespace

const MemberTable& Document::members() const
{
    using D = Document;
    static const auto t =
        MemberTableOf<D>("Document")
            .property("Name", [](D& d, const Params&) { return Variant(d.name()); })
            .property("FullName", [](D& d, const Params&) { return Variant(d.fullName()); })
            .property("Path", [](D& d, const Params&) { return Variant(d.folder()); })
            .property(
                "Saved", [](D& d, const Params&) { return Variant(d.saved()); },
                [](D& d, const Params&, const Variant& v) { d.saved_ = argBool(v); })
            .property("ActiveWindow",
                      [](D& d, const Params&) {
                          d.model();
                          return Variant(d.window().shared_from_this());
                      })
            .property("Tables",
                      [](D& d, const Params&) {
                          d.model();
                          return Variant(make<Tables>(docOf(d)));
                      })
            .property("Sections",
                      [](D& d, const Params&) {
                          d.model();
                          return Variant(make<Sections>(docOf(d)));
                      })
            .property("Bookmarks",
                      [](D& d, const Params&) {
                          d.model();
                          return Variant(make<Bookmarks>(docOf(d)));
                      })
            .property("Fields",
                      [](D& d, const Params&) {
                          auto& main = d.model().main();
                          return Variant(make<Fields>(StoryRef{docOf(d), &main}, 0, main.length()));
                      })
            .property("Content",
                      [](D& d, const Params&) {
                          auto& main = d.model().main();
                          return Variant(make<Range>(StoryRef{docOf(d), &main}, 0, main.length()));
                      })
            .method("Range",
                    [](D& d, const Params& p) {
                        auto& main = d.model().main();
                        const std::size_t len = main.length();
                        const std::size_t start =
                            std::min<std::size_t>(p.has(0) ? std::max(0L, argLong(p[0])) : 0, len);
                        const std::size_t end =
                            std::min<std::size_t>(p.has(1) ? std::max(0L, argLong(p[1])) : len, len);
                        return Variant(make<Range>(StoryRef{docOf(d), &main}, start, std::max(start, end)));
                    },
                    {"Start", "End"})
            .method("Activate",
                    [](D& d, const Params&) {
                        d.model();
                        d.application().activate(d.self());
                        d.application().askForFront();
                        return Variant();
                    })
            .method("Save",
                    [](D& d, const Params&) {
                        d.save();
                        return Variant();
                    })
            .method("SaveAs",
                    [](D& d, const Params& p) {
                        d.saveAs(argText(p[0]));
                        return Variant();
                    },
                    {"FileName", "FileFormat"})
            .method("SaveAs2",
                    [](D& d, const Params& p) {
                        d.saveAs(argText(p[0]));
                        return Variant();
                    },
                    {"FileName", "FileFormat"})
            .method("Close",
                    [](D& d, const Params& p) {
                        if (p.has(0) && argLong(p[0]) == -1 && !d.saved()) d.save();
                        d.application().closeDocument(d);
                        return Variant();
                    },
                    {"SaveChanges"});
    return t;
}

Application& Documents::application() const
{
    auto app = app_.lock();
    if (!app) fail(kCommandFailed, "The application is no longer running.");
    return *app;
}

const MemberTable& Documents::members() const
{
    using C = Documents;
    static const auto t =
        MemberTableOf<C>("Documents")
            .property("Count",
                      [](C& c, const Params&) {
                          return Variant(static_cast<long>(c.application().documents().size()));
                      })
            .method("Item",
                    [](C& c, const Params& p) {
                        const auto& docs = c.application().documents();
                        if (p[0].isString()) {
                            if (auto d = c.application().findDocument(p[0].string()))
                                return Variant(ObjectRef(d));
                            failMissingMember();
                        }
                        const long i = argLong(p[0]);
                        if (i < 1 || i > static_cast<long>(docs.size())) failMissingMember();
                        return Variant(ObjectRef(docs[i - 1]));
                    },
                    {"Index"})
            .method("Add",
                    [](C& c, const Params& p) {
                        return Variant(
                            ObjectRef(c.application().addDocument(p.has(0) ? argText(p[0]) : std::string())));
                    },
                    {"Template", "NewTemplate", "DocumentType", "Visible"})
            .method("Open",
                    [](C& c, const Params& p) {
                        return Variant(ObjectRef(c.application().openDocument(argText(p[0]))));
                    },
                    {"FileName", "ConfirmConversions", "ReadOnly", "AddToRecentFiles"});
    return t;
}

} // namespace office::word
