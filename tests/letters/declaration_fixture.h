#pragma once
// The project the declaration-format tests convert.

#include "support/project_world.h"

#include "office/excel/application.h"
#include "workbook/protection.h"

#include <memory>

namespace lettertest {

// Serves the office's files from `files` from now on.
inline void useFiles(projtest::World& w, const std::shared_ptr<office::excel::WorkbookFiles>& files)
{
    w.office.services().files = files;
    dynamic_cast<office::excel::Application&>(*w.app.object()).services().files = files;
}

// A project with appraised and book values in 银行存款 (book G, appraised H) and 原材料 (book G,
// appraised I and its price H; X and AP name I and H).
inline void projectWithValues(projtest::World& w)
{
    w.open();
    w.poke("参数", "H5", "某公司");
    w.poke("银行存款", "G8", 100.0);
    w.poke("银行存款", "H8", 110.0);
    w.poke("银行存款", "H9", "=1+2");
    workbook::unprotectWorkbook(w.app.ActiveWorkbook());
    w.sheet("原材料").setVisible(true);
    workbook::protectWorkbook(w.app.ActiveWorkbook());
    w.poke("参数", "F23", "√");
    w.poke("原材料", "G8", 50.0);
    w.poke("原材料", "H8", 5.0);
    w.poke("原材料", "I8", 55.0);
}

} // namespace lettertest
