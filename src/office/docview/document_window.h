#pragma once
// The window of one open document: its main text with tables and field results in their basic
// formatting, a cursor the user places (it becomes the document's selection, where commands insert),
// plain typing over the selection, save, save as, and close (asking to save an unsaved document).

#include "office/word/document.h"
#include "office/writer/story.h"

#include <QMainWindow>
#include <QTextEdit>

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace office::docview {

// The questions the window asks; tests answer them without dialogs.
class DocumentDialogs
{
  public:
    enum class Answer { Save, Discard, Cancel };
    virtual ~DocumentDialogs() = default;
    // Where to save a document of that name from that folder (empty: never saved); nothing on
    // Cancel.
    virtual std::optional<std::string> saveAsPath(QWidget* parent, const std::string& folder,
                                                  const std::string& name);
    virtual Answer askSave(QWidget* parent, const std::string& name);
    // Which document file to open, starting in that folder (empty: the user's documents); nothing
    // on Cancel.
    virtual std::optional<std::string> openPath(QWidget* parent, const std::string& folder);
    virtual void showError(QWidget* parent, const std::string& text);
};

// The text view: navigation and selection as usual; what would edit the text is handed to the
// window, which edits the document.
class TextView : public QTextEdit
{
  public:
    std::function<void(const QString&)> typed;
    std::function<void(bool forward)> erase;

  protected:
    void keyPressEvent(QKeyEvent* event) override;
    void insertFromMimeData(const QMimeData* source) override;
};

class DocumentWindow : public QMainWindow
{
  public:
    DocumentWindow(std::shared_ptr<word::Document> doc, std::shared_ptr<DocumentDialogs> dialogs);

    const std::shared_ptr<word::Document>& document() const { return doc_; }
    TextView& view() { return *view_; }
    // Shows the document as it stands, the cursor at its selection; nothing is drawn again when
    // neither the text, the name nor the selection changed since the last time.
    void refresh();
    // Save writes where the document came from; a document never saved asks where.
    bool save();
    bool saveAs();
    // Closes without asking (the document was closed elsewhere).
    void dismiss();
    // Called when the user asks to open a document (文件 > 打开).
    std::function<void()> onOpen;
    // Called when the user asks to close the whole instance from this window.
    std::function<void()> onQuitInstance;
    // Called when the user has closed the window and with it the document.
    std::function<void()> onDocumentClosed;

    // The story position a position of the view stands for, and back.
    std::size_t storyPosition(int viewPosition) const;
    int viewPosition(std::size_t storyPosition) const;

  protected:
    void closeEvent(QCloseEvent* event) override;

  private:
    void render();
    void placeSelection();
    void typeText(const QString& text);
    void eraseCharacter(bool forward);

    std::shared_ptr<word::Document> doc_;
    std::shared_ptr<DocumentDialogs> dialogs_;
    TextView* view_;
    std::vector<std::size_t> positions_; // view position -> story position (npos: none)
    bool rendering_ = false;
    bool dismissed_ = false;
    // What the view last showed: it is drawn again only when one of these changed.
    struct Shown
    {
        const writer::Story* story = nullptr;
        std::uint64_t revision = 0;
        std::string name;
        const writer::Story* selectionStory = nullptr;
        std::size_t selectionStart = 0, selectionEnd = 0;
        bool operator==(const Shown&) const = default;
    };
    std::optional<Shown> shown_;
};

} // namespace office::docview
