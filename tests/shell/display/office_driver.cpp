// office_driver: acts on the running office as a user would before pressing a hotkey, and reads
// what came of it. Prints the answer on one line, or "error: …" and exits 1.
//   office_driver workbooks                 number of open workbooks of the running application
//   office_driver project TEMPLATE          a project from TEMPLATE, 车床 in B20, the cursor on C20
//   office_driver value CELL                the value of CELL on the active sheet
//   office_driver rows                      the last used row of the active sheet
//   office_driver status                    the status bar text a program set ("False" for none)
//   office_driver keys                      which of Ctrl+D/E/R/B another program can grab (X11)
//   office_driver report TEMPLATE PATH      a report from TEMPLATE saved as PATH and closed, as on
//                                           an earlier day
//   office_driver document                  the full name of the word processor's active document,
//                                           and "saved" or "changed"

#include "office/automation/error.h"
#include "shell/remote_office.h"

#include <X11/Xlib.h>
#include <X11/keysym.h>

#include <cstdio>
#include <exception>
#include <string>
#include <string_view>

namespace {

bool failed = false;
int noteError(Display*, XErrorEvent*)
{
    failed = true;
    return 0;
}

// Each combination grabbed and released again: "free" or "taken" for D, E, R and B in order.
int keys()
{
    Display* display = XOpenDisplay(nullptr);
    if (!display) {
        std::puts("error: no display");
        return 1;
    }
    XSetErrorHandler(noteError);
    const Window root = DefaultRootWindow(display);
    std::string line;
    for (KeySym sym : {XK_d, XK_e, XK_r, XK_b}) {
        const KeyCode code = XKeysymToKeycode(display, sym);
        failed = false;
        XGrabKey(display, code, ControlMask, root, False, GrabModeAsync, GrabModeAsync);
        XSync(display, False);
        if (!failed) XUngrabKey(display, code, ControlMask, root);
        XSync(display, False);
        line += failed ? "taken " : "free ";
    }
    XCloseDisplay(display);
    std::puts(line.c_str());
    return 0;
}

} // namespace

int main(int argc, char** argv)
{
    const std::string_view verb = argc > 1 ? argv[1] : "";
    if (verb == "keys") return keys();
    try {
        shell::RemoteOffice office({{}, {}, {}, nullptr});
        if (verb == "report" && argc == 4) {
            auto word = office.createWord();
            auto doc = word.Documents().Add(std::string(argv[2]));
            doc.SaveAs(argv[3]);
            doc.Close();
            std::puts("saved");
            return 0;
        }
        if (verb == "document") {
            auto doc = office.attachWord().ActiveDocument();
            std::printf("%s %s\n", doc.FullName().c_str(), doc.Saved() ? "saved" : "changed");
            return 0;
        }
        auto app = office.attach();
        if (verb == "workbooks") {
            std::printf("%ld\n", app.Workbooks().Count());
        } else if (verb == "project" && argc == 3) {
            app.Workbooks().Add(std::string(argv[2]));
            auto sheet = app.ActiveWorkbook().Worksheets("机器设备");
            sheet.Activate();
            sheet.Unprotect("7747fcsl59lxp7nk"); // the templates' protection, as the user types into it
            sheet.Range("B20").setValue("车床");
            sheet.Protect("7747fcsl59lxp7nk");
            sheet.Range("C20").Select();
            std::puts("ready");
        } else if (verb == "value" && argc == 3) {
            const auto v = app.ActiveSheet().Range(std::string(argv[2])).Value();
            std::puts(v.isString() ? v.string().c_str() : v.debugString().c_str());
        } else if (verb == "rows") {
            auto used = app.ActiveSheet().UsedRange();
            std::printf("%ld\n", used.Row() + used.Rows().Count() - 1);
        } else if (verb == "status") {
            const auto v = app.StatusBar();
            std::puts(v.isString() ? v.string().c_str() : "False");
        } else {
            std::puts("error: usage");
            return 2;
        }
    } catch (const std::exception& e) {
        std::printf("error: %s\n", e.what());
        return 1;
    }
    return 0;
}
