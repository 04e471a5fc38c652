#pragma once
// A worksheet and the Sheets / Worksheets collections of a workbook (and a window's
// SelectedSheets, which holds the active sheet alone).

#include "office/excel/core.h"

namespace office::excel {

class Worksheet : public Object {
public:
    explicit Worksheet(SheetRef ref) : ref_(std::move(ref)) {}
    const MemberTable& members() const override;
    const SheetRef& ref() const { return ref_; }

    // Select and Activate: fails for a hidden sheet and for a sheet of a workbook that is not active.
    void select() const;

private:
    SheetRef ref_;
};

class Sheets : public Object {
public:
    enum class Kind { All, Selected };
    Sheets(std::shared_ptr<Workbook> book, Kind kind) : book_(std::move(book)), kind_(kind) {}
    const MemberTable& members() const override;

    // Item by tab name (case-insensitive; a number is a position) or 1-based index; error 9 when none.
    static ObjectRef item(const std::shared_ptr<Workbook>& book, const Variant& index);

private:
    std::shared_ptr<Workbook> book_;
    Kind kind_;
};

} // namespace office::excel
