#pragma once
// What every object of the spreadsheet model shares: the failures it raises, the reading of its
// arguments as VB converts them, and the reference from an object to its sheet, which fails
// cleanly once the workbook is closed or the sheet deleted.

#include "office/automation/error.h"
#include "office/automation/object.h"
#include "office/calc/workbook.h"

#include <memory>
#include <string>
#include <string_view>

namespace office::excel {

class Application;
class Workbook;

// Error 1004, what the object model raises for an application-defined failure.
[[noreturn]] void failApp(std::string_view description);
// Error 9, for an item a collection does not hold.
[[noreturn]] void failItem();
// Error 91, for a member of an object that is not there (no active workbook).
[[noreturn]] void failNothing();

// Arguments, converted as VB converts them (type mismatch when they cannot be).
long argLong(const Variant& v);
double argDouble(const Variant& v);
bool argBool(const Variant& v);
std::string argText(const Variant& v);
// A whole number in [lo, hi], else error 1004.
long argInRange(const Variant& v, long lo, long hi);

template <class T>
T& objectArg(const Variant& v)
{
    if (!v.isObject() || !v.object())
        raiseTypeMismatch();
    auto* t = dynamic_cast<T*>(v.object().get());
    if (!t)
        raiseTypeMismatch();
    return *t;
}

template <class T>
T* objectArgOrNull(const Variant& v)
{
    if (!v.isObject() || !v.object())
        return nullptr;
    return dynamic_cast<T*>(v.object().get());
}

// A sheet of an open workbook, by identity: renaming or moving the sheet keeps the reference,
// closing the workbook or deleting the sheet makes every use fail.
struct SheetRef {
    std::shared_ptr<Workbook> book;
    calc::SheetId id = 0;

    calc::Workbook& model() const;
    calc::Sheet& sheet() const;
    Application& app() const;
    bool isActive() const; // the active sheet of the active workbook
    void touch() const;    // the workbook now has unsaved changes
};

template <class T, class... A>
ObjectRef make(A&&... a)
{
    return std::make_shared<T>(std::forward<A>(a)...);
}

} // namespace office::excel
