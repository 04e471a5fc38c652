#pragma once
// Defined names: Workbook.Names (every name) and Worksheet.Names (that sheet's own). A sheet's
// Print_Area and Print_Titles are names too; the engine keeps them in the sheet's page setup.

#include "office/excel/core.h"

#include <optional>

namespace office::excel {

class Names : public Object {
public:
    Names(std::shared_ptr<Workbook> book, std::optional<calc::SheetId> scope) : book_(std::move(book)), scope_(scope) {}
    const MemberTable& members() const override;
    Variant item(const Variant& index) const;

    struct Entry {
        std::string name; // without sheet prefix
        std::optional<calc::SheetId> scope;
    };
    std::vector<Entry> entries() const;

private:
    std::shared_ptr<Workbook> book_;
    std::optional<calc::SheetId> scope_;
};

class Name : public Object {
public:
    Name(std::shared_ptr<Workbook> book, Names::Entry entry) : book_(std::move(book)), entry_(std::move(entry)) {}
    const MemberTable& members() const override;

private:
    std::string refersTo() const;
    std::string fullName() const;

    std::shared_ptr<Workbook> book_;
    Names::Entry entry_;
};

} // namespace office::excel
