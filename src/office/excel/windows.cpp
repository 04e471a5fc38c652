#include "office/excel/windows.h"

#include "office/excel/application.h"
#include "office/excel/range.h"
#include "office/excel/workbook.h"
#include "office/excel/worksheet.h"

namespace office::excel {

calc::SheetView& Window::view() const
{
    return book_->model().activeSheet().view();
}

const MemberTable& Window::members() const
{
    using W = Window;
    static const auto table =
        MemberTableOf<W>("Window")
            .property("Caption", [](W& w, const Params&) { return w.book_->model(), Variant(w.book_->name()); })
            .method("Activate",
                    [](W& w, const Params&) {
                        w.book_->application().activate(w.book_);
                        w.book_->application().askForFront();
                        return Variant();
                    })
            .property(
                "DisplayGridlines", [](W& w, const Params&) { return Variant(w.view().displayGridlines); },
                [](W& w, const Params&, const Variant& v) {
                    w.view().displayGridlines = argBool(v);
                    w.book_->touch();
                })
            .property(
                "DisplayZeros", [](W& w, const Params&) { return Variant(w.view().displayZeros); },
                [](W& w, const Params&, const Variant& v) {
                    w.view().displayZeros = argBool(v);
                    w.book_->touch();
                })
            .property(
                "Zoom", [](W& w, const Params&) { return Variant(static_cast<long>(w.view().zoom)); },
                [](W& w, const Params&, const Variant& v) { w.view().zoom = static_cast<int>(argInRange(v, 10, 400)); })
            .property("ActiveSheet",
                      [](W& w, const Params&) {
                          return Variant(make<Worksheet>(w.book_->sheetRef(w.book_->model().activeSheet().id())));
                      })
            .property("ActiveCell",
                      [](W& w, const Params&) {
                          const calc::Sheet& s = w.book_->model().activeSheet();
                          return Variant(make<Range>(w.book_->sheetRef(s.id()), calc::Range::cell(s.view().activeCell)));
                      })
            .property("SelectedSheets",
                      [](W& w, const Params&) { return w.book_->model(), Variant(make<Sheets>(w.book_, Sheets::Kind::Selected)); });
    return table;
}

ObjectRef Windows::item(Application& app, const Variant& index)
{
    if (index.isString()) {
        auto book = app.findWorkbook(index.string());
        if (!book)
            failItem();
        return make<Window>(book);
    }
    // by index, in the order the windows are stacked: the active one first
    std::vector<std::shared_ptr<Workbook>> order;
    if (auto active = app.activeWorkbook())
        order.push_back(active);
    for (auto it = app.workbooks().rbegin(); it != app.workbooks().rend(); ++it)
        if (*it != app.activeWorkbook())
            order.push_back(*it);
    const long i = argLong(index);
    if (i < 1 || i > static_cast<long>(order.size()))
        failItem();
    return make<Window>(order[static_cast<std::size_t>(i - 1)]);
}

const MemberTable& Windows::members() const
{
    using C = Windows;
    static const auto table =
        MemberTableOf<C>("Windows")
            .property("Count",
                      [](C& c, const Params&) { return Variant(static_cast<long>(c.app_->workbooks().size())); })
            .property(
                "Item", [](C& c, const Params& p) { return Variant(item(*c.app_, p[0])); }, {}, {"Index"});
    return table;
}

} // namespace office::excel
