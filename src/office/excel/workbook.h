#pragma once
// An open workbook (its engine model, name, path and saved state) and the Workbooks collection.
// A Workbook object is the workbook's identity: Workbooks("x") twice gives the same object. Once
// closed, every member fails.

#include "office/excel/core.h"

namespace office::excel {

class Workbook : public Object {
public:
    Workbook(std::weak_ptr<Application> app, std::unique_ptr<calc::Workbook> model, std::string name,
             std::string path);
    const MemberTable& members() const override;

    std::shared_ptr<Workbook> self() { return std::static_pointer_cast<Workbook>(shared_from_this()); }
    calc::Workbook& model() const; // fails once closed
    bool isOpen() const { return model_ != nullptr; }
    Application& application() const;

    const std::string& name() const { return name_; }
    const std::string& path() const { return path_; } // folder; empty when never saved
    std::string fullName() const;
    bool saved() const { return saved_; }
    void touch() { saved_ = false; }
    void setSaved(bool s) { saved_ = s; }

    SheetRef sheetRef(calc::SheetId id) { return {self(), id}; }
    // Save; SaveAs (the workbook then is that file). Both through the office's files.
    void save();
    void saveAs(const std::string& filename);
    // Drops the model; the Application removes it from its list.
    void markClosed() { model_.reset(); }

private:
    std::weak_ptr<Application> app_;
    std::unique_ptr<calc::Workbook> model_;
    std::string name_;
    std::string path_;
    bool saved_ = true;
};

class Workbooks : public Object {
public:
    explicit Workbooks(std::shared_ptr<Application> app) : app_(std::move(app)) {}
    const MemberTable& members() const override;
    // Item by name (case-insensitive) or 1-based index; error 9 when none.
    static ObjectRef item(Application& app, const Variant& index);

private:
    std::shared_ptr<Application> app_;
};

} // namespace office::excel
