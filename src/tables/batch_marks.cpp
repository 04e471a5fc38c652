#include "tables/batch_marks.h"

#include "office/automation/failure.h"
#include "office/automation/vb.h"
#include "workbook/project.h"

namespace tables {

namespace vb = office::vb;
namespace xl = office::xl;
using office::holds;
using office::skip;
using office::Variant;
using namespace workbook;

std::vector<std::string> offeredTables(const xl::Application& app)
{
    std::vector<std::string> names;
    long last = 0;
    skip([&] { last = vb::CLng(settingsCell(app, "B3")) - 3; });
    for (long r = 9; r <= last; ++r) {
        const std::string row = std::to_string(r);
        if (holds([&] { return sameText(settingsCell(app, "C" + row), "√"); }))
            skip([&] { names.push_back(vb::CStr(paramSheet(app).Range("B" + row).Value())); });
    }
    return names;
}

void writeBatchMarks(const xl::Application& app, const forms::ListBox& list)
{
    skip([&] { paramSheet(app).Range("AA6:AA89").setValue(""); });
    for (int i = 0; i < list.listCount(); ++i) {
        if (!list.selected(i)) continue;
        skip([&] {
            const Variant k = app.Match(list.list(i), paramSheet(app).Range("B6:B89").asVariant(), 0);
            if (k.isError()) return; // not found: no mark
            paramSheet(app).Range("AA" + std::to_string(vb::CLng(k) + 5)).setValue("√");
        });
    }
}

} // namespace tables
