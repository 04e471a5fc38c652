#pragma once
// A sheet's PageSetup and its manual page breaks (HPageBreaks). Both stay open to change on a
// protected sheet and under structure protection, as the header and footer commands need.

#include "office/excel/core.h"

namespace office::excel {

class PageSetup : public Object {
public:
    explicit PageSetup(SheetRef ref) : ref_(std::move(ref)) {}
    const MemberTable& members() const override;
    // The sheet's settings; `changing` marks the workbook as changed.
    calc::PageSetup& settings(bool changing) const;

private:
    SheetRef ref_;
};

class HPageBreaks : public Object {
public:
    explicit HPageBreaks(SheetRef ref) : ref_(std::move(ref)) {}
    const MemberTable& members() const override;
    Variant item(const Variant& index) const;

private:
    SheetRef ref_;
};

class HPageBreak : public Object {
public:
    HPageBreak(SheetRef ref, int row) : ref_(std::move(ref)), row_(row) {}
    const MemberTable& members() const override;

private:
    SheetRef ref_;
    int row_;
};

} // namespace office::excel
