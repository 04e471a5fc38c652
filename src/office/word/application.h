#pragma once
// One instance of the word processor: its open documents in opening order, the active one, and
// the application-wide settings (Visible, StatusBar).

#include "office/word/core.h"
#include "office/word/links.h"

#include <functional>
#include <vector>

namespace office::word {

// Reads a document or template file into its model; throws office::Error when it cannot.
using DocumentLoader = std::function<std::unique_ptr<writer::Document>(const std::string& path)>;

struct WordServices
{
    std::shared_ptr<LinkSource> links = closedFileLinks();
    // Null: files are read from disk. Tests supply templates built in code.
    DocumentLoader load;
};

class Application : public Object
{
  public:
    explicit Application(WordServices services);
    const MemberTable& members() const override;

    std::shared_ptr<Application> self() { return std::static_pointer_cast<Application>(shared_from_this()); }
    WordServices& services() { return services_; }

    const std::vector<std::shared_ptr<Document>>& documents() const { return documents_; }
    std::shared_ptr<Document> activeDocument() const { return active_.lock(); }
    // The active document; error 4248 when none is open.
    Document& requireActiveDocument() const;
    std::shared_ptr<Document> findDocument(std::string_view name) const;
    void activate(const std::shared_ptr<Document>& doc);
    // Documents.Add: a new unsaved document, a copy of the template (a blank one when the path is
    // empty), named "文档1", "文档2" … Nothing is made when the template cannot be read.
    std::shared_ptr<Document> addDocument(const std::string& templatePath);
    // Documents.Open: the file itself, for editing; an open document of that path is activated.
    std::shared_ptr<Document> openDocument(const std::string& path);
    void closeDocument(Document& doc);

    bool visible() const { return visible_; }
    void setVisible(bool v) { visible_ = v; }
    // A program asked for the active document to come to the front (it activated a document or
    // made the instance visible). The windows raise a window for such a request only, so that a
    // window the user put behind stays there.
    void askForFront() { ++frontRequests_; }
    unsigned long frontRequests() const { return frontRequests_; }
    const Variant& statusBar() const { return statusBar_; }

  private:
    std::unique_ptr<writer::Document> loadFile(const std::string& path) const;
    std::shared_ptr<Document> adopt(std::unique_ptr<writer::Document> model, std::string name,
                                    std::string folder, bool isFile);

    WordServices services_;
    std::vector<std::shared_ptr<Document>> documents_;
    std::weak_ptr<Document> active_;
    bool visible_ = false;
    unsigned long frontRequests_ = 0;
    Variant statusBar_ = Variant(std::string());
    int nextDocument_ = 1;

    friend struct ApplicationMembers;
};

} // namespace office::word
