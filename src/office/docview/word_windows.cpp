#include "office/docview/word_windows.h"

#include "office/word/application.h"

#include <set>

namespace office::docview {

WordWindows::WordWindows(word::Office& office, std::shared_ptr<DocumentDialogs> dialogs)
    : office_(office), dialogs_(std::move(dialogs))
{
}

WordWindows::~WordWindows()
{
    for (auto& [doc, window] : windows_)
        if (window) {
            window->dismiss();
            delete window.data();
        }
}

void WordWindows::sync()
{
    std::set<const word::Document*> shown;
    for (const auto& app : office_.instances()) {
        if (!app->visible()) continue;
        for (const auto& doc : app->documents()) {
            shown.insert(doc.get());
            QPointer<DocumentWindow>& window = windows_[doc.get()];
            if (!window) {
                window = new DocumentWindow(doc, dialogs_);
                window->setAttribute(Qt::WA_DeleteOnClose);
                std::weak_ptr<word::Application> weak = app;
                window->onQuitInstance = [this, weak] {
                    if (auto a = weak.lock()) closeInstance(a);
                };
                window->show();
            } else {
                window->refresh();
            }
            if (doc == app->activeDocument()) window->raise();
        }
    }
    for (auto it = windows_.begin(); it != windows_.end();) {
        if (!shown.count(it->first)) {
            if (it->second) it->second->dismiss();
            it = windows_.erase(it);
        } else {
            ++it;
        }
    }
}

DocumentWindow* WordWindows::windowOf(const word::Document& doc) const
{
    const auto it = windows_.find(&doc);
    return it == windows_.end() ? nullptr : it->second.data();
}

bool WordWindows::closeInstance(const std::shared_ptr<word::Application>& app)
{
    for (const auto& doc : std::vector(app->documents())) {
        if (doc->saved()) continue;
        const auto answer = dialogs_->askSave(windowOf(*doc), doc->name());
        if (answer == DocumentDialogs::Answer::Cancel) return false;
        if (answer == DocumentDialogs::Answer::Save) {
            DocumentWindow* window = windowOf(*doc);
            if (!window || !window->save()) return false;
        }
    }
    office_.quit(app);
    sync();
    return true;
}

} // namespace office::docview
