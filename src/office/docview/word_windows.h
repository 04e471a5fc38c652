#pragma once
// The windows of the word processor: each visible instance shows a window for each of its open
// documents. The office calls sync() after the calls it serves, so that windows follow what the
// commands did (new and closed documents, edited text); the user closes documents and instances
// from the windows, and closing the last document window of an instance ends the instance.

#include "office/docview/document_window.h"
#include "office/word/office.h"

#include <QPointer>

#include <functional>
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
    // Each unsaved document of a visible instance asks whether to save it; false as soon as the
    // user cancels (or a save fails): then nothing more is asked.
    bool askToSaveAll();
    // The user opens a document file (a template too, for editing): in the running instance, the
    // one the programs attach to, so that it is their active document; made visible, or a new
    // visible one when none runs. Its window comes to the front. Throws office::Error, in words
    // for the user, when the file cannot be read.
    void open(const std::string& path);
    // What 文件 > 退出 in a window does: the whole office ends when this is set, else the
    // window's instance.
    std::function<void()> onQuitOffice;

  private:
    bool askToSave(const word::Application& app);
    // 文件 > 打开 of a document window: asks which file, and tells the user when it cannot be opened.
    void openAsked(DocumentWindow& from);

    word::Office& office_;
    std::shared_ptr<DocumentDialogs> dialogs_;
    std::map<const word::Document*, QPointer<DocumentWindow>> windows_;
    // the front requests of each instance that its windows have answered
    std::map<const word::Application*, unsigned long> answered_;
};

} // namespace office::docview
