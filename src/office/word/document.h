#pragma once
// An open document with its window, and the Documents collection.

#include "office/word/core.h"

namespace office::word {

class Window;

class Document : public Object
{
  public:
    Document(std::weak_ptr<Application> app, std::unique_ptr<writer::Document> model, std::string name,
             std::string folder, bool isFile);
    const MemberTable& members() const override;

    std::shared_ptr<Document> self() { return std::static_pointer_cast<Document>(shared_from_this()); }
    // The model; error when the document was closed.
    writer::Document& model() const;
    Application& application() const;
    Window& window();

    const std::string& name() const { return name_; }
    std::string fullName() const;
    const std::string& folder() const { return folder_; }
    bool saved() const { return saved_; }
    void touch() { saved_ = false; }

    // Save writes where the document came from (a template opened as itself stays a template);
    // SaveAs writes docx content, as a template when the name says so (.dot, .dotx, .dotm).
    void save();
    void saveAs(const std::string& path);
    void close();
    bool isOpen() const { return static_cast<bool>(model_); }

  private:
    std::weak_ptr<Application> app_;
    std::unique_ptr<writer::Document> model_;
    std::string name_, folder_;
    bool isFile_ = false; // opened from or saved to a file
    bool saved_ = true;
    std::shared_ptr<Window> window_;
};

class Documents : public Object
{
  public:
    explicit Documents(std::weak_ptr<Application> app) : app_(std::move(app)) {}
    const MemberTable& members() const override;
    Application& application() const;

  private:
    std::weak_ptr<Application> app_;
};

// Whether a path names a template (.dot, .dotx, .dotm).
bool isTemplatePath(const std::string& path);

} // namespace office::word
