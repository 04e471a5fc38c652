#include "office/excel/paste.h"

#include "office/calc/cell_edits.h"
#include "office/calc/clipboard.h"
#include "office/excel/application.h"
#include "office/excel/constants.h"
#include "office/excel/range.h"
#include "office/excel/workbook.h"

namespace office::excel {

namespace {

// After a paste into the active sheet the pasted area is selected, as the user sees it.
void selectPasted(const SheetRef& ref, const calc::Range& area)
{
    if (!ref.isActive())
        return;
    auto& view = ref.sheet().view();
    view.selection = {area};
    view.activeCell = area.topLeft();
}

calc::Range placed(const calc::CopySnapshot& snap, calc::CellPos at)
{
    return {at.row, at.col, at.row + snap.rowCount() - 1, at.col + snap.colCount() - 1};
}

void pasteSnapshot(const SheetRef& ref, calc::CellPos at, const calc::CopySnapshot& snap)
{
    calc::Sheet& sheet = ref.sheet();
    calc::paste(ref.model(), sheet, at, snap);
    ref.touch();
    selectPasted(ref, placed(snap, at));
}

const calc::CopySnapshot& pending(Application& app)
{
    const calc::CopySnapshot* snap = app.clipboard();
    if (!snap)
        failApp("Paste method of Worksheet class failed: nothing has been copied.");
    return *snap;
}

} // namespace

void copyRange(const Range& source, const Variant& destination)
{
    const calc::Sheet& sheet = source.ref().sheet();
    calc::CopySnapshot snap = calc::copyRange(source.ref().model(), sheet, source.area());
    if (destination.isEmpty()) {
        source.ref().app().setClipboard(std::move(snap));
        return;
    }
    const Range& dest = objectArg<Range>(destination);
    pasteSnapshot(dest.ref(), dest.area().topLeft(), snap);
}

void pasteInto(const SheetRef& ref, const Variant& destination)
{
    const calc::CopySnapshot& snap = pending(ref.app());
    if (destination.isEmpty()) {
        if (!ref.isActive())
            failApp("Paste method of Worksheet class failed: the sheet is not active.");
        pasteSnapshot(ref, ref.sheet().view().activeCell, snap);
        return;
    }
    const Range& dest = objectArg<Range>(destination);
    pasteSnapshot(dest.ref(), dest.area().topLeft(), snap);
}

void pasteSpecial(const Range& destination, int what)
{
    const calc::CopySnapshot& snap = pending(destination.ref().app());
    const calc::CellPos at = destination.area().topLeft();
    if (what == xl::PasteAll) {
        pasteSnapshot(destination.ref(), at, snap);
        return;
    }
    if (what != xl::PasteValues)
        failApp("PasteSpecial method of Range class failed: only all or values can be pasted.");
    const calc::Range area = placed(snap, at);
    if (!calc::validRange(area))
        failApp("The area lies outside the worksheet.");
    Array values(snap.rowCount(), snap.colCount());
    for (const auto& item : snap.cells)
        values(item.dr + 1, item.dc + 1) = item.cell.value;
    // the values as they are: a copied text stays that text, even "2024", "1-2" or "=1+1"
    calc::writeValues(destination.ref().model(), destination.ref().sheet(), area, values,
                      calc::Reading::AsIs);
    destination.ref().touch();
    selectPasted(destination.ref(), area);
}

} // namespace office::excel
