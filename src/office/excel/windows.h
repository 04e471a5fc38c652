#pragma once
// Windows: one window per open workbook, its caption the workbook's name. Activating a window
// makes its workbook active, on the sheet that workbook remembers. DisplayGridlines and
// DisplayZeros belong to the sheet active in the window.

#include "office/excel/core.h"

namespace office::excel {

class Window : public Object {
public:
    explicit Window(std::shared_ptr<Workbook> book) : book_(std::move(book)) {}
    const MemberTable& members() const override;

private:
    calc::SheetView& view() const;
    std::shared_ptr<Workbook> book_;
};

class Windows : public Object {
public:
    explicit Windows(std::shared_ptr<Application> app) : app_(std::move(app)) {}
    const MemberTable& members() const override;
    static ObjectRef item(Application& app, const Variant& index);

private:
    std::shared_ptr<Application> app_;
};

} // namespace office::excel
