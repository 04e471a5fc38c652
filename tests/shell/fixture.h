#pragma once
// An in-process office with the scripted user interface, joined as the program joins them.

#include "forms/scripted_ui.h"
#include "office/excel/office.h"
#include "office/excel/office_dialog_host.h"
#include "shell/context.h"

#include <memory>

namespace shelltest {

struct World {
    forms::ScriptedUi ui;
    shell::FixedClock clock{45292.5};
    office::excel::Office office{office::excel::OfficeServices{
        std::make_shared<office::excel::EngineServices>(), std::make_shared<office::excel::WorkbookFiles>(),
        std::make_shared<office::excel::OfficeDialogHost>(ui), "11.0"}};
    shell::InProcessOffice connection{office};
    shell::Context cx{connection, ui, ui, "/opt/weizhou/", clock};
};

} // namespace shelltest
