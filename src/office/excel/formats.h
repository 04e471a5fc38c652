#pragma once
// The format objects of a range: Font, Interior, Borders and one Border. Each reads the value
// every cell of the range agrees on (Null when they differ) and writes through the engine's
// checked format edits, which a protected sheet refuses unless formatting was allowed.

#include "office/excel/core.h"

namespace office::excel {

class Font : public Object {
public:
    Font(SheetRef ref, calc::Range area) : ref_(std::move(ref)), area_(area) {}
    const MemberTable& members() const override;

private:
    SheetRef ref_;
    calc::Range area_;
};

class Interior : public Object {
public:
    Interior(SheetRef ref, calc::Range area) : ref_(std::move(ref)), area_(area) {}
    const MemberTable& members() const override;

private:
    SheetRef ref_;
    calc::Range area_;
};

class Border : public Object {
public:
    // index: 5 … 12 as Borders(index); 0 for the Borders collection itself (every edge of every cell)
    Border(SheetRef ref, calc::Range area, int index) : ref_(std::move(ref)), area_(area), index_(index) {}
    const MemberTable& members() const override;

private:
    calc::BorderLine current() const;
    void change(const std::function<void(calc::BorderLine&)>& f);

    SheetRef ref_;
    calc::Range area_;
    int index_;
};

class Borders : public Object {
public:
    Borders(SheetRef ref, calc::Range area) : ref_(std::move(ref)), area_(area) {}
    const MemberTable& members() const override;
    ObjectRef item(const Variant& index) const;

private:
    SheetRef ref_;
    calc::Range area_;
};

// The texts of Font.FontStyle: what get hands out, set accepts back.
std::string fontStyleName(bool bold, bool italic);

} // namespace office::excel
