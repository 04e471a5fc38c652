#include "office/excel/core.h"

#include "office/automation/vb.h"
#include "office/excel/application.h"
#include "office/excel/workbook.h"

#include <cmath>

namespace office::excel {

void failApp(std::string_view description)
{
    raise(err::ApplicationDefined, std::string(description));
}

void failItem()
{
    raise(err::SubscriptOutOfRange, "Subscript out of range");
}

void failNothing()
{
    raise(err::ObjectNotSet, "Object variable or With block variable not set");
}

long argLong(const Variant& v)
{
    return static_cast<long>(vb::CLng(v));
}

double argDouble(const Variant& v)
{
    return vb::CDbl(v);
}

bool argBool(const Variant& v)
{
    return vb::CBool(v);
}

std::string argText(const Variant& v)
{
    return vb::CStr(v);
}

long argInRange(const Variant& v, long lo, long hi)
{
    const double d = argDouble(v);
    if (!std::isfinite(d) || d < lo || d > hi)
        failApp("The value is out of range.");
    return static_cast<long>(vb::roundHalfEven(d));
}

calc::Workbook& SheetRef::model() const
{
    if (!book)
        failNothing();
    return book->model();
}

calc::Sheet& SheetRef::sheet() const
{
    calc::Workbook& wb = model();
    if (wb.indexOf(id) < 0)
        failApp("The sheet no longer exists.");
    return wb.sheet(id);
}

Application& SheetRef::app() const
{
    if (!book)
        failNothing();
    return book->application();
}

bool SheetRef::isActive() const
{
    Application& a = app();
    return a.activeWorkbook() == book && book->model().activeSheet().id() == id;
}

void SheetRef::touch() const
{
    if (book)
        book->touch();
}

} // namespace office::excel
