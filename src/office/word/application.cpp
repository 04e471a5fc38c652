#include "office/word/application.h"

#include "office/automation/dialogs.h"
#include "office/word/document.h"
#include "office/word/selection.h"

#include <algorithm>
#include <new>

namespace office::word {

Application::Application(WordServices services) : services_(std::move(services)) {}

Document& Application::requireActiveDocument() const
{
    auto doc = activeDocument();
    if (!doc) fail(kNoDocumentOpen, "This command is not available because no document is open.");
    return *doc;
}

std::shared_ptr<Document> Application::findDocument(std::string_view name) const
{
    for (const auto& d : documents_)
        if (d->name() == name) return d;
    return nullptr;
}

void Application::activate(const std::shared_ptr<Document>& doc)
{
    active_ = doc;
}

std::shared_ptr<Document> Application::adopt(std::unique_ptr<writer::Document> model, std::string name,
                                             std::string folder, bool isFile)
{
    auto doc =
        std::make_shared<Document>(self(), std::move(model), std::move(name), std::move(folder), isFile);
    // Made whole before it is listed: a document that fails here was never opened.
    doc->window().selection().set(doc->model().main(), 0, 0);
    documents_.push_back(doc);
    activate(doc);
    return doc;
}

std::unique_ptr<writer::Document> Application::loadFile(const std::string& path) const
{
    try {
        return services_.load ? services_.load(path) : writer::Document::load(path);
    } catch (const std::bad_alloc&) {
        fail(kFileNotFound, "there is not enough memory to read \"" + path + "\".");
    }
}

std::shared_ptr<Document> Application::addDocument(const std::string& templatePath)
{
    std::unique_ptr<writer::Document> model;
    try {
        model = templatePath.empty() ? writer::Document::blank() : loadFile(templatePath);
    } catch (const Error& e) {
        fail(kFileNotFound, "The template could not be opened: " + e.description());
    }
    std::string name;
    do
        name = "文档" + std::to_string(nextDocument_++);
    while (findDocument(name));
    auto doc = adopt(std::move(model), name, {}, false);
    doc->touch();
    return doc;
}

std::shared_ptr<Document> Application::openDocument(const std::string& path)
{
    const auto slash = path.rfind('/');
    const std::string file = slash == std::string::npos ? path : path.substr(slash + 1);
    const std::string folder =
        slash == std::string::npos ? std::string() : path.substr(0, slash == 0 ? 1 : slash);
    if (auto open = findDocument(file)) {
        if (open->fullName() == path) {
            activate(open);
            askForFront();
            return open;
        }
        fail(kCommandFailed, "A document with the name \"" + file + "\" is already open.");
    }
    std::unique_ptr<writer::Document> model;
    try {
        model = loadFile(path);
    } catch (const Error& e) {
        fail(kFileNotFound, "The document could not be opened: " + e.description());
    }
    return adopt(std::move(model), file, folder, true);
}

void Application::closeDocument(Document& doc)
{
    doc.close();
    std::erase_if(documents_, [&](const std::shared_ptr<Document>& d) { return d.get() == &doc; });
    if (!activeDocument() && !documents_.empty()) active_ = documents_.back();
}

struct ApplicationMembers
{
    static const MemberTable& table()
    {
        using A = Application;
        static const auto t =
            MemberTableOf<A>("Application")
                .property("Documents", [](A& a, const Params&) { return Variant(make<Documents>(a.self())); })
                .property("ActiveDocument",
                          [](A& a, const Params&) {
                              a.requireActiveDocument();
                              return Variant(ObjectRef(a.activeDocument()));
                          })
                .property("ActiveWindow",
                          [](A& a, const Params&) {
                              return Variant(a.requireActiveDocument().window().shared_from_this());
                          })
                .property("Selection",
                          [](A& a, const Params&) {
                              return Variant(a.requireActiveDocument().window().selectionRef());
                          })
                .property(
                    "Visible", [](A& a, const Params&) { return Variant(a.visible_); },
                    [](A& a, const Params&, const Variant& v) {
                        a.visible_ = argBool(v);
                        if (a.visible_) a.askForFront();
                    })
                .property("Caption", [](A&, const Params&) { return Variant(std::string(kOfficeName)); })
                .property(
                    "StatusBar", [](A& a, const Params&) { return a.statusBar_; },
                    [](A& a, const Params&, const Variant& v) { a.statusBar_ = Variant(argText(v)); })
                .property("Name", [](A&, const Params&) { return Variant(std::string("Word")); });
        return t;
    }
};

const MemberTable& Application::members() const
{
    return ApplicationMembers::table();
}

} // namespace office::word
