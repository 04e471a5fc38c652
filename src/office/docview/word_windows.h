#pragma once
// The windows of the word processor: each visible instance shows a window for each of its open
// documents. The office calls sync() after the calls it serves, so that windows follow what the
// commands did (new and closed documents, edited text); the user closes documents and instances
// from the windows.

#include "office/docview/document_window.h"
#include "office/word/office.h"

#include <QPointer>

#include <map>
#include <memory>

namespace office::docview {

class WordWindows
{
  public:
    WordWindows(word::Office& office,
                std::shared_ptr<DocumentDialogs> dialogs = std::make_shared<DocumentDialogs>());
    ~WordWindows();

    void sync();
    // The window of a document, when it has one.
    DocumentWindow* windowOf(const word::Document& doc) const;
    // The user closes an instance: each unsaved document asks to be saved (Cancel keeps the
    // instance running), then the instance ends with its documents. False when cancelled.
    bool closeInstance(const std::shared_ptr<word::Application>& app);

  private:
    word::Office& office_;
    std::shared_ptr<DocumentDialogs> dialogs_;
    std::map<const word::Document*, QPointer<DocumentWindow>> windows_;
};

} // namespace office::docview
