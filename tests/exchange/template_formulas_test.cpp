// The template's formulas travel with a table. After every transfer a row whose 净值 is the template
// formula still holds it and follows a changed 成新率 (the total with it); a 净值 the appraiser
// typed over the formula arrives as that value.
#include "exchange/machine_rows.h"
#include "support/project_world.h"

#include "exchange/backup.h"
#include "exchange/form21.h"
#include "exchange/transfer.h"
#include "letters/declaration.h"

#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

using office::Variant;
using projtest::World;

using namespace exchangetest;

// Opens the import dialog on the active project, ticks `source` and clicks 确定.
void importFrom(World& w, const std::string& source)
{
    exchange::ShowImportDialog(w.cx);
    auto* form = w.ui.find<exchange::Form21>();
    if (!form) throw std::runtime_error("the import dialog did not open");
    w.ui.select(form->List1, source);
    w.ui.click(form->Command1);
}

struct Transfer
{
    const char* name;
    const char* sourceTemplate;
    // Carries the active source (by its name) into a project, which it leaves active; gives the
    // number of rows the source's rows moved down.
    std::function<long(World&, const std::string& source)> run;
};

const std::vector<Transfer>& transfers()
{
    static const std::vector<Transfer> cases = {
        {"export", "评估项目表.xlt",
         [](World& w, const std::string& source) {
             w.open();
             exchange::TransferProjectTables(w.cx, source, exchange::TransferVariant::Export, true);
             return 0L;
         }},
        {"first import", "评估项目表.xlt",
         [](World& w, const std::string& source) {
             w.open();
             importFrom(w, source);
             return 0L;
         }},
        {"append", "评估项目表.xlt",
         [](World& w, const std::string& source) {
             w.open();
             w.poke("参数", at("F", kMachinesRow), "√");
             for (long r : {8L, 9L}) { // the target holds data: the rows come below its own
                 w.poke(kMachines, at("B", r), "目标" + std::to_string(r));
                 w.poke(kMachines, at("K", r), 100.0);
             }
             importFrom(w, source);
             return 2L;
         }},
        {"backup and restore", "评估项目表.xlt",
         [](World& w, const std::string&) {
             w.okTo(2);
             exchange::BackupProject(w.cx);
             const std::string backup = w.app.ActiveWorkbook().Name();
             w.open();
             importFrom(w, backup);
             return 0L;
         }},
        {"declaration to project", "苇舟申报表.xlt",
         [](World& w, const std::string&) {
             w.ui.answerMsgBox(forms::vbYes);
             w.okTo();
             letters::ConfirmConvertToProject(w.cx);
             return 0L;
         }},
    };
    return cases;
}

TEST(TemplateFormulas, EveryTransferKeepsThemAndTypedValuesStayValues)
{
    for (const auto& t : transfers()) {
        SCOPED_TRACE(t.name);
        World w;
        const std::string source = w.open(t.sourceTemplate).Name();
        fillMachines(w);
        if (testing::Test::HasFatalFailure()) return;
        const long shift = t.run(w, source);
        ASSERT_NE(w.app.ActiveWorkbook().Name(), source);

        const long first = 8 + shift, typed = 9 + shift, later = 33 + shift;
        auto sheet = w.sheet(kMachines);
        EXPECT_EQ(w.value(kMachines, at("B", first)), Variant("SB-001"));
        EXPECT_EQ(sheet.Range(at("N", first)).Formula(), Variant(netFormula(first)));
        EXPECT_EQ(sheet.Range(at("N", later)).Formula(), Variant(netFormula(later)))
            << "a row of an added page";
        EXPECT_EQ(sheet.Range(at("N", typed)).Formula(), Variant("600")) << "the typed 净值 is a value";
        EXPECT_EQ(w.value(kMachines, at("N", first)), Variant(510654.0));

        w.poke(kMachines, at("M", first), 50.0);
        w.poke(kMachines, at("M", typed), 80.0);
        EXPECT_EQ(w.value(kMachines, at("N", first)), Variant(1021307.0)) << "follows its 成新率";
        EXPECT_EQ(w.value(kMachines, at("N", typed)), Variant(600.0));
        const std::string total = at("N", static_cast<long>(office::vb::CLng(w.value(kMachines, "A1"))));
        EXPECT_EQ(w.value(kMachines, total), Variant(1021307.0 + 600.0 + 1200.0)) << total;
    }
}

// Emptying the appraised 原值 for the declaration format leaves the 净值 that follows from it
// showing "", as in an empty row, instead of a figure nothing supports any more.
TEST(TemplateFormulas, TheDeclarationFormatEmptiesTheNetValueOfATransferredTable)
{
    World w;
    const std::string source = w.open().Name();
    fillMachines(w);
    w.open();
    exchange::TransferProjectTables(w.cx, source, exchange::TransferVariant::Export, true);

    w.select(kMachines, "B8");
    letters::ClearAppraisedValues(w.cx);
    for (long row : {8L, 33L}) {
        EXPECT_EQ(w.value(kMachines, at("L", row)), Variant()) << row;
        EXPECT_EQ(w.value(kMachines, at("N", row)), Variant("")) << row;
        EXPECT_EQ(w.sheet(kMachines).Range(at("N", row)).Formula(), Variant(netFormula(row))) << row;
    }
}

} // namespace
