// fieldtool_driver: sets up the running office as a report author has it before starting 范稿, and
// reads what came of the tool's work. Prints the answer on one line, or "error: …" and exits 1.
//   fieldtool_driver start BIN        the office started, a visible spreadsheet application with a
//                                     project from BIN/评估项目表.xlt, a visible word processor with
//                                     a document from BIN/BG.dot and the cursor after "甲乙" at its end
//   fieldtool_driver last-field       the number of fields of the active document and the code of
//                                     the last one in the text
//   fieldtool_driver launch BIN       starts BIN/范稿 as the main program's 管理范稿 does: detached, in a
//                                     session of its own, without arguments
//   fieldtool_driver close WINDOW     the window's close box (WM_DELETE_WINDOW), as a window manager
//                                     sends it

#include "office/automation/error.h"
#include "platform/programs.h"
#include "shell/launcher.h"
#include "shell/remote_office.h"

#include <X11/Xlib.h>

#include <cstdio>
#include <cstdlib>
#include <exception>
#include <string>
#include <string_view>

namespace {

int closeBox(const char* window)
{
    Display* display = XOpenDisplay(nullptr);
    if (!display) {
        std::puts("error: no display");
        return 1;
    }
    XEvent event{};
    event.xclient.type = ClientMessage;
    event.xclient.window = static_cast<Window>(std::strtoul(window, nullptr, 0));
    event.xclient.message_type = XInternAtom(display, "WM_PROTOCOLS", False);
    event.xclient.format = 32;
    event.xclient.data.l[0] = static_cast<long>(XInternAtom(display, "WM_DELETE_WINDOW", False));
    event.xclient.data.l[1] = CurrentTime;
    XSendEvent(display, event.xclient.window, False, NoEventMask, &event);
    XFlush(display);
    XCloseDisplay(display);
    std::puts("sent");
    return 0;
}

} // namespace

int main(int argc, char** argv)
{
    const std::string_view verb = argc > 1 ? argv[1] : "";
    if (verb == "close" && argc == 3) return closeBox(argv[2]);
    if (verb == "launch" && argc == 3) {
        const bool started = platform::startDetached({std::string(argv[2]) + "/范稿"});
        std::puts(started ? "started" : "error: not started");
        return started ? 0 : 1;
    }
    try {
        if (verb == "start" && argc == 3) {
            const std::string bin = argv[2];
            shell::RemoteOffice office({{}, shell::officeCommand(bin), std::chrono::seconds(20), nullptr});
            auto excel = office.create();
            excel.Workbooks().Add(bin + "/评估项目表.xlt");
            excel.setVisible(true);
            auto word = office.createWord();
            word.Documents().Add(bin + "/BG.dot");
            word.setVisible(true);
            auto selection = word.Selection();
            selection.EndKey();
            selection.TypeText("甲乙丙丁");
            selection.HomeKey();
            selection.Find().setText("甲乙");
            if (!selection.Find().Execute()) throw std::runtime_error("甲乙 not found");
            selection.SetRange(selection.End(), selection.End());
            std::puts("ready");
        } else if (verb == "last-field") {
            shell::RemoteOffice office({{}, {}, {}, nullptr});
            auto fields = office.attachWord().ActiveDocument().Fields();
            const long count = fields.Count();
            std::printf("%ld %s\n", count, count ? fields.Item(count).Code().Text().c_str() : "");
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
