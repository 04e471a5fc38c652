#include "shell/startup.h"

#include "office/automation/failure.h"

namespace shell {

using office::skip;

void StartUp(Context& cx)
{
    if (cx.office().isRunning()) {
        skip([&] { cx.attachExcel(); });
        return;
    }
    office::xl::Application app;
    if (!skip([&] { app = cx.excelApp(); })) return;
    skip([&] { app.Workbooks().Add(); });
    skip([&] { app.setVisible(true); });
}

} // namespace shell
