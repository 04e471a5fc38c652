/*
 * Keeps one DocumentWindow for each open document of each visible word-processor instance, keyed
 * by the document's address and held through a QPointer, so a window the user closed reads as
 * null. sync walks the office's instances: it creates windows for new documents, refreshes the
 * others, raises one only when its instance's front requests moved, and dismisses windows whose
 * documents are gone. open and closeInstance change the office first and then call sync so the
 * windows catch up. The callbacks set on each window capture this object.
 */
#include "office/docview/word_windows.h"

#include "office/host/windows/placement.h"
#include "office/automation/error.h"
#include "office/word/application.h"

#include <set>

namespace office::docview {

WordWindows::WordWindows(word::Office& office, std::shared_ptr<DocumentDialogs> dialogs)
    : office_(office), dialogs_(std::move(dialogs))
{
}

WordWindows::~WordWindows()
{
    // Each remaining window is dismissed, so it closes without asking to save, and then deleted
    // here, since its callbacks capture this object.
    for (auto& [doc, window] : windows_)
        if (window) {
            window->dismiss();
            delete window.data();
        }
}

void WordWindows::sync()
{
    std::set<const word::Document*> shown;
    std::map<const word::Application*, unsigned long> answered;
    for (const auto& app : office_.instances()) {
        if (!app->visible()) continue;
        // a routine sync raises nothing: only a new window or a program's request comes forward
        const bool asked = answered_[app.get()] != app->frontRequests();
        // Rebuilt from visible instances only, so an instance that was hidden compares against 0
        // again when it is shown.
        answered[app.get()] = app->frontRequests();
        for (const auto& doc : app->documents()) {
            shown.insert(doc.get());
            // A new document gets a null entry; the entry is also null when the user closed the
            // window, so a still-open document gets a fresh window.
            QPointer<DocumentWindow>& window = windows_[doc.get()];
            if (!window) {
                window = new DocumentWindow(doc, dialogs_);
                windows::placeInsideScreen(*window, window->size(), static_cast<int>(windows_.size()) - 1);
                // Qt deletes the window when it closes, which nulls the QPointer in windows_.
                window->setAttribute(Qt::WA_DeleteOnClose);
                // Weak, so a window's callbacks do not keep an instance alive after it ended.
                std::weak_ptr<word::Application> weak = app;
                window->onQuitInstance = [this, weak] {
                    if (onQuitOffice)
                        onQuitOffice();
                    else if (auto a = weak.lock())
                        closeInstance(a);
                };
                // as the word processor does: closing the last document window of a visible
                // instance ends that instance
                window->onDocumentClosed = [this, weak] {
                    auto a = weak.lock();
                    if (a && a->visible() && a->documents().empty()) office_.quit(a);
                };
                // The window owns this callback, so the captured pointer dies with it.
                window->onOpen = [this, w = window.data()] { openAsked(*w); };
                window->show();
                if (doc == app->activeDocument()) window->raise();
            } else {
                window->refresh();
                // An existing window is raised only on a new front request, so a window the user
                // put behind stays there.
                if (asked && doc == app->activeDocument()) window->raise();
            }
        }
    }
    answered_ = std::move(answered);
    for (auto it = windows_.begin(); it != windows_.end();) {
        // Documents not seen in any visible instance, including those of an instance that was
        // hidden, lose their window without being asked to save.
        if (!shown.count(it->first)) {
            if (it->second) it->second->dismiss();
            it = windows_.erase(it);
        } else {
            ++it;
        }
    }
}

void WordWindows::open(const std::string& path)
{
    const auto app = office_.isRunning() ? office_.attach() : office_.create();
    std::shared_ptr<word::Document> doc;
    try {
        doc = app->openDocument(path);
    } catch (const Error& e) {
        const auto slash = path.rfind('/');
        const std::string file = path.substr(slash == std::string::npos ? 0 : slash + 1);
        // Any failure other than kFileNotFound is reported as a clash with an open document of the
        // same name; only kFileNotFound gets the format hint and the original description.
        if (e.number() != word::kFileNotFound)
            throw Error(e.number(), "已经打开了另一个名为“" + file + "”的文档。请先关闭它，再打开这个文件。");
        throw Error(e.number(), "无法打开文档“" + file +
                                    "”。请确认它是 .docx 格式的文档；旧格式的 .doc 文件请先在其他文字处理程序中"
                                    "另存为 .docx 再打开。\n\n（" +
                                    e.description() + "）");
    }
    app->setVisible(true);
    app->activate(doc);
    // Bumping the front requests makes the following sync raise the active document's window even
    // if it already exists.
    app->askForFront();
    sync();
    if (DocumentWindow* window = windowOf(*doc)) {
        // activateWindow is added after sync's raise so the new document also gets the keyboard.
        window->raise();
        window->activateWindow();
    }
}

void WordWindows::openAsked(DocumentWindow& from)
{
    const auto path = dialogs_->openPath(&from, from.document()->folder());
    if (!path) return;
    try {
        open(*path);
    } catch (const std::exception& e) {
        dialogs_->showError(&from, e.what());
    }
}

DocumentWindow* WordWindows::windowOf(const word::Document& doc) const
{
    const auto it = windows_.find(&doc);
    // Also null when the entry exists but its window was already closed.
    return it == windows_.end() ? nullptr : it->second.data();
}

bool WordWindows::closeInstance(const std::shared_ptr<word::Application>& app)
{
    if (!askToSave(*app)) return false;
    office_.quit(app);
    sync();
    return true;
}

bool WordWindows::askToSaveAll()
{
    for (const auto& app : office_.instances())
        if (app->visible() && !askToSave(*app)) return false;
    return true;
}

bool WordWindows::askToSave(const word::Application& app)
{
    // Loops over a copy, so a change to the instance's list during a dialog or a save does not
    // disturb the loop.
    for (const auto& doc : std::vector(app.documents())) {
        if (doc->saved()) continue;
        const auto answer = dialogs_->askSave(windowOf(*doc), doc->name());
        if (answer == DocumentDialogs::Answer::Cancel) return false;
        if (answer == DocumentDialogs::Answer::Save) {
            DocumentWindow* window = windowOf(*doc);
            // Answering Save for a document without a window, or a failed save, stops the whole
            // round like Cancel.
            if (!window || !window->save()) return false;
        }
    }
    return true;
}

} // namespace office::docview
