/*
 * Logs every notification a workbook sends its formula hooks during a fixed run of writes,
 * clearing, paste, row and column edits, rename, sheet copy and delete. The full log is compared
 * with the expected order. RecordingHooks builds on TokenHooks, so formula handling stays that of
 * the test fixture.
 */
#include "office/calc/cell_edits.h"
#include "office/calc/clipboard.h"
#include "office/calc/structure.h"

#include "fixture.h"

#include <gtest/gtest.h>

using namespace office::calc;
using namespace calctest;

namespace {

// Records what the formula layer is told, in order.
class RecordingHooks : public TokenHooks
{
  public:
    std::vector<std::string> log;
    void cellsChanged(Workbook&, SheetId, const Range& area) override
    {
        log.push_back("cells " + formatA1(area));
    }
    void structureChanged(Workbook&, const StructuralEdit& e) override
    {
        log.push_back(std::string(e.insert ? "insert " : "delete ") +
                      (e.axis == Axis::Rows ? "rows " : "cols ") + std::to_string(e.first) + "+" +
                      std::to_string(e.count));
    }
    void sheetRenamed(Workbook& wb, SheetId id, std::string_view old) override
    {
        log.push_back("renamed " + std::string(old) + " to " + wb.sheet(id).name());
    }
    void sheetRemoving(Workbook& wb, SheetId id) override
    {
        log.push_back("removing " + wb.sheet(id).name()); // still there to be looked at
    }
    void sheetCopied(Workbook& wb, SheetId from, SheetId to) override
    {
        log.push_back("copied " + wb.sheet(from).name() + " to " + wb.sheet(to).name());
    }
};

} // namespace

TEST(FormulaHooks, AreToldOfEveryChange)
{
    auto hooks = std::make_shared<RecordingHooks>();
    Workbook wb(hooks);
    Sheet& s = wb.addSheet(-1, "表");
    wb.addSheet(-1, "cs");
    writeValue(wb, s, parseA1("A1:B2").value(), "x");
    clearContents(wb, s, parseA1("A1").value());
    // CellPos is row then column, so {5, 1} is A5 and the pasted 2x2 block is logged as A5:B6.
    paste(wb, s, {5, 1}, copyRange(wb, s, parseA1("A1:B2").value()));
    insertRows(wb, s, 3, 2);
    deleteColumns(wb, s, 2, 1);
    // Copied rows inserted at 10 log the row insertion first, then the cells written into row 10.
    insertCopiedRows(wb, s, 10, copyRange(wb, s, Range::rows(1, 1)));
    wb.renameSheet(s.id(), "明细");
    wb.copySheet(s.id());
    // The removal is logged while the sheet still has its name, so it comes before the sheet is
    // gone.
    wb.deleteSheet(s.id());
    const std::vector<std::string> expected = {
        "cells A1:B2",      "cells A1",    "cells A5:B6",        "insert rows 3+2",         "delete cols 2+1",
        "insert rows 10+1", "cells 10:10", "renamed 表 to 明细", "copied 明细 to 明细 (2)", "removing 明细",
    };
    EXPECT_EQ(hooks->log, expected);
}
