#pragma once
// Application.Dialogs: the built-in dialogs a command shows. Only the open dialog (xlDialogOpen,
// 1) exists: Show opens the chosen file, as Workbooks.Open does, and returns False on Cancel.

#include "office/excel/core.h"

namespace office::excel {

class Dialog : public Object {
public:
    Dialog(std::shared_ptr<Application> app, int index) : app_(std::move(app)), index_(index) {}
    const MemberTable& members() const override;

private:
    std::shared_ptr<Application> app_;
    int index_;
};

class Dialogs : public Object {
public:
    explicit Dialogs(std::shared_ptr<Application> app) : app_(std::move(app)) {}
    const MemberTable& members() const override;
    static ObjectRef item(const std::shared_ptr<Application>& app, const Variant& index);

private:
    std::shared_ptr<Application> app_;
};

} // namespace office::excel
