#include "office/excel/worksheet.h"

#include "office/calc/clipboard.h"
#include "office/calc/errors.h"
#include "office/excel/application.h"
#include "office/excel/names.h"
#include "office/excel/page_setup.h"
#include "office/excel/paste.h"
#include "office/excel/range.h"
#include "office/excel/workbook.h"

namespace office::excel {

namespace {

calc::Visibility visibilityArg(const Variant& v)
{
    const long n = argLong(v); // True is -1, False 0
    return n == 0 ? calc::Visibility::Hidden : n == 2 ? calc::Visibility::VeryHidden : calc::Visibility::Visible;
}

// EnableSelection's constants: xlNoRestrictions, xlUnlockedCells, xlNoSelection.
constexpr long kNoRestrictions = 0, kUnlockedCells = 1, kNoSelection = -4142;

long selectionConstant(calc::Selectable s)
{
    return s == calc::Selectable::All ? kNoRestrictions : s == calc::Selectable::Unlocked ? kUnlockedCells : kNoSelection;
}

calc::Selectable selectableArg(const Variant& v)
{
    switch (argLong(v)) {
    case kNoRestrictions:
        return calc::Selectable::All;
    case kUnlockedCells:
        return calc::Selectable::Unlocked;
    case kNoSelection:
        return calc::Selectable::None;
    default:
        failApp("Unable to set the EnableSelection property of the Worksheet class");
    }
}

// The bounding box of every cell with content or a format; A1 for an empty sheet.
calc::Range usedArea(const calc::Sheet& sheet)
{
    const auto& rows = sheet.cells().rows();
    int r1 = 0, r2 = 0, c1 = calc::kMaxCols + 1, c2 = 0;
    for (const auto& row : rows) {
        if (row.cells.empty())
            continue;
        if (r1 == 0)
            r1 = row.index;
        r2 = row.index;
        c1 = std::min<int>(c1, row.cells.front().col);
        c2 = std::max<int>(c2, row.cells.back().col);
    }
    if (r1 == 0)
        return calc::Range::cell(1, 1);
    return {r1, c1, r2, c2};
}

calc::SheetProtectionOptions protectOptions(const Params& p)
{
    calc::SheetProtectionOptions o;
    bool* flags[] = {&o.drawingObjects, &o.contents, &o.scenarios, &o.userInterfaceOnly,
                     &o.allowFormattingCells, &o.allowFormattingColumns, &o.allowFormattingRows,
                     &o.allowInsertingColumns, &o.allowInsertingRows, &o.allowInsertingHyperlinks,
                     &o.allowDeletingColumns, &o.allowDeletingRows, &o.allowSorting, &o.allowFiltering,
                     &o.allowUsingPivotTables};
    for (std::size_t i = 0; i < std::size(flags); ++i)
        if (p.has(i + 1))
            *flags[i] = argBool(p[i + 1]);
    return o;
}

// Where Move and Copy put the sheet: Before:= or After:= a sheet of the same workbook. Without
// either the object model makes a new workbook, which this office does not do.
int sheetPosition(const SheetRef& ref, const Params& p, bool moving)
{
    const calc::Workbook& wb = ref.model();
    const bool after = !(p.has(0) && !p[0].isEmpty());
    if (after && !(p.has(1) && !p[1].isEmpty()))
        failApp("A sheet can only be moved or copied within its workbook: give Before or After.");
    const SheetRef& other = objectArg<Worksheet>(after ? p[1] : p[0]).ref();
    if (other.book != ref.book)
        failApp("A sheet can only be moved or copied within its workbook.");
    const int target = wb.indexOf(other.sheet().id());
    const int current = wb.indexOf(ref.id);
    if (!moving)
        return after ? target + 1 : target;
    if (current < target)
        return after ? target : target - 1;
    return after ? target + 1 : target;
}

} // namespace

void Worksheet::select() const
{
    calc::Sheet& sheet = ref_.sheet();
    if (!sheet.visible())
        calc::fail(calc::why::HiddenSheet);
    if (ref_.app().activeWorkbook() != ref_.book)
        failApp("Select method of Worksheet class failed: the workbook is not active.");
    ref_.model().activate(ref_.id);
}

const MemberTable& Worksheet::members() const
{
    using S = Worksheet;
    static const auto table =
        MemberTableOf<S>("Worksheet")
            .property("Application", [](S& s, const Params&) { return Variant(s.ref_.app().self()); })
            .property("Parent", [](S& s, const Params&) { return s.ref_.sheet(), Variant(ObjectRef(s.ref_.book)); })
            .property(
                "Name", [](S& s, const Params&) { return Variant(s.ref_.sheet().name()); },
                [](S& s, const Params&, const Variant& v) {
                    s.ref_.model().renameSheet(s.ref_.sheet().id(), argText(v));
                    s.ref_.touch();
                })
            .property("Index",
                      [](S& s, const Params&) {
                          s.ref_.sheet();
                          return Variant(static_cast<long>(s.ref_.model().indexOf(s.ref_.id) + 1));
                      })
            .property(
                "Visible", [](S& s, const Params&) { return Variant(static_cast<long>(s.ref_.sheet().visibility())); },
                [](S& s, const Params&, const Variant& v) {
                    s.ref_.sheet();
                    s.ref_.model().setVisibility(s.ref_.id, visibilityArg(v));
                    s.ref_.touch();
                })
            .method(
                "Select",
                [](S& s, const Params&) {
                    s.select();
                    return Variant();
                },
                {"Replace"})
            .method("Activate",
                    [](S& s, const Params&) {
                        s.select();
                        return Variant();
                    })
            .method(
                "Protect",
                [](S& s, const Params& p) {
                    const std::string password = p.has(0) ? argText(p[0]) : std::string();
                    if (!s.ref_.sheet().protection().protect(password, protectOptions(p)))
                        calc::fail(calc::why::WrongPassword);
                    s.ref_.touch();
                    return Variant();
                },
                {"Password", "DrawingObjects", "Contents", "Scenarios", "UserInterfaceOnly",
                 "AllowFormattingCells", "AllowFormattingColumns", "AllowFormattingRows", "AllowInsertingColumns",
                 "AllowInsertingRows", "AllowInsertingHyperlinks", "AllowDeletingColumns", "AllowDeletingRows",
                 "AllowSorting", "AllowFiltering", "AllowUsingPivotTables"})
            .method(
                "Unprotect",
                [](S& s, const Params& p) {
                    if (!s.ref_.sheet().protection().unprotect(p.has(0) ? argText(p[0]) : std::string()))
                        calc::fail(calc::why::WrongPassword);
                    s.ref_.touch();
                    return Variant();
                },
                {"Password"})
            .property("ProtectContents",
                      [](S& s, const Params&) {
                          const auto& pr = s.ref_.sheet().protection();
                          return Variant(pr.isProtected() && pr.options().contents);
                      })
            .property("ProtectDrawingObjects",
                      [](S& s, const Params&) {
                          const auto& pr = s.ref_.sheet().protection();
                          return Variant(pr.isProtected() && pr.options().drawingObjects);
                      })
            .property("ProtectScenarios",
                      [](S& s, const Params&) {
                          const auto& pr = s.ref_.sheet().protection();
                          return Variant(pr.isProtected() && pr.options().scenarios);
                      })
            .property(
                "EnableSelection",
                [](S& s, const Params&) { return Variant(selectionConstant(s.ref_.sheet().protection().selectable())); },
                [](S& s, const Params&, const Variant& v) {
                    s.ref_.sheet().protection().setSelectable(selectableArg(v));
                    s.ref_.touch();
                })
            .property(
                "Range", [](S& s, const Params& p) { return Variant(rangeOf(s.ref_, calc::Range::sheet(), p)); }, {},
                {"Cell1", "Cell2"})
            .property(
                "Cells", [](S& s, const Params& p) { return Variant(cellsOf(s.ref_, calc::Range::sheet(), p)); }, {},
                {"RowIndex", "ColumnIndex"})
            .property(
                "Rows", [](S& s, const Params& p) { return Variant(rowsOf(s.ref_, calc::Range::sheet(), p)); }, {},
                {"Index"})
            .property(
                "Columns", [](S& s, const Params& p) { return Variant(columnsOf(s.ref_, calc::Range::sheet(), p)); },
                {}, {"Index"})
            .property("UsedRange",
                      [](S& s, const Params&) { return Variant(make<Range>(s.ref_, usedArea(s.ref_.sheet()))); })
            .method(
                "Paste",
                [](S& s, const Params& p) {
                    pasteInto(s.ref_, p.has(0) ? p[0] : Variant());
                    return Variant();
                },
                {"Destination", "Link"})
            .property("PageSetup",
                      [](S& s, const Params&) { return s.ref_.sheet(), Variant(make<PageSetup>(s.ref_)); })
            .property(
                "HPageBreaks",
                [](S& s, const Params& p) {
                    s.ref_.sheet();
                    auto breaks = std::make_shared<HPageBreaks>(s.ref_);
                    return p.has(0) ? breaks->item(p[0]) : Variant(ObjectRef(breaks));
                },
                {}, {"Index"})
            .property(
                "Names",
                [](S& s, const Params& p) {
                    s.ref_.sheet();
                    auto names = std::make_shared<Names>(s.ref_.book, s.ref_.id);
                    return p.has(0) ? names->item(p[0]) : Variant(ObjectRef(names));
                },
                {}, {"Index"})
            .method(
                "PrintPreview",
                [](S& s, const Params&) {
                    const auto& sheet = s.ref_.sheet();
                    s.ref_.app().services().dialogs->printPreview(
                        {s.ref_.book->name(), sheet.name(), 1, true, sheet.pageSetup(), &s.ref_.model(), &sheet});
                    return Variant();
                },
                {"EnableChanges"})
            .method(
                "PrintOut",
                [](S& s, const Params& p) {
                    const auto& sheet = s.ref_.sheet();
                    const int copies = p.has(2) ? static_cast<int>(argInRange(p[2], 1, 32767)) : 1;
                    const bool collate = p.has(6) ? argBool(p[6]) : true;
                    s.ref_.app().services().dialogs->printOut(
                        {s.ref_.book->name(), sheet.name(), copies, collate, sheet.pageSetup(), &s.ref_.model(), &sheet});
                    return Variant();
                },
                {"From", "To", "Copies", "Preview", "ActivePrinter", "PrintToFile", "Collate"})
            .method("Delete",
                    [](S& s, const Params&) {
                        s.ref_.sheet();
                        s.ref_.model().deleteSheet(s.ref_.id);
                        s.ref_.touch();
                        return Variant(true);
                    })
            .method(
                "Move",
                [](S& s, const Params& p) {
                    s.ref_.sheet();
                    s.ref_.model().moveSheet(s.ref_.id, sheetPosition(s.ref_, p, true));
                    s.ref_.touch();
                    return Variant();
                },
                {"Before", "After"})
            .method(
                "Copy",
                [](S& s, const Params& p) {
                    s.ref_.sheet();
                    s.ref_.model().copySheet(s.ref_.id, sheetPosition(s.ref_, p, false));
                    s.ref_.touch();
                    return Variant();
                },
                {"Before", "After"});
    return table;
}

ObjectRef Sheets::item(const std::shared_ptr<Workbook>& book, const Variant& index)
{
    calc::Workbook& wb = book->model();
    if (index.isString()) {
        const calc::Sheet* s = wb.findSheet(index.string());
        if (!s)
            failItem();
        return make<Worksheet>(SheetRef{book, s->id()});
    }
    const long i = argLong(index);
    if (i < 1 || i > wb.sheetCount())
        failItem();
    return make<Worksheet>(SheetRef{book, wb.sheetAt(static_cast<int>(i - 1)).id()});
}

const MemberTable& Sheets::members() const
{
    using C = Sheets;
    static const auto table =
        MemberTableOf<C>("Sheets")
            .property("Application", [](C& c, const Params&) { return Variant(c.book_->application().self()); })
            .property("Parent", [](C& c, const Params&) { return Variant(ObjectRef(c.book_)); })
            .property("Count",
                      [](C& c, const Params&) {
                          return Variant(c.kind_ == Kind::Selected ? 1L : static_cast<long>(c.book_->model().sheetCount()));
                      })
            .property(
                "Item",
                [](C& c, const Params& p) {
                    if (c.kind_ == Kind::Selected) {
                        if (argLong(p[0]) != 1)
                            failItem();
                        return Variant(make<Worksheet>(c.book_->sheetRef(c.book_->model().activeSheet().id())));
                    }
                    return Variant(item(c.book_, p[0]));
                },
                {}, {"Index"})
            .method(
                "Add",
                [](C& c, const Params& p) {
                    calc::Workbook& wb = c.book_->model();
                    // no position: before the active sheet
                    int at = wb.indexOf(wb.activeSheet().id());
                    if (p.has(0) && !p[0].isEmpty())
                        at = wb.indexOf(objectArg<Worksheet>(p[0]).ref().sheet().id());
                    else if (p.has(1) && !p[1].isEmpty())
                        at = wb.indexOf(objectArg<Worksheet>(p[1]).ref().sheet().id()) + 1;
                    const long count = p.has(2) ? argInRange(p[2], 1, 255) : 1;
                    if (!wb.protection().mayChangeStructure())
                        calc::fail(calc::why::ProtectedStructure);
                    calc::SheetId last = 0;
                    for (long k = 0; k < count; ++k)
                        last = wb.addSheet(at).id();
                    c.book_->touch();
                    return Variant(make<Worksheet>(c.book_->sheetRef(last)));
                },
                {"Before", "After", "Count", "Type"})
            .property(
                "HPageBreaks",
                [](C& c, const Params& p) {
                    auto breaks = std::make_shared<HPageBreaks>(c.book_->sheetRef(c.book_->model().activeSheet().id()));
                    return p.has(0) ? breaks->item(p[0]) : Variant(ObjectRef(breaks));
                },
                {}, {"Index"});
    return table;
}

} // namespace office::excel
