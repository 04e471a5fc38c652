// weizhou-office: the running spreadsheet application (and, later, word processor) that the
// programs attach to. One process per user; it ends when no instance is left.
//   weizhou-office [--runtime-folder DIR]
// Programs start it themselves when they create an application and none runs.

#include "office/host/office_process.h"

#include <cstdio>
#include <cstring>
#include <string>

int main(int argc, char** argv)
{
    office::host::OfficeProcessOptions options;
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--runtime-folder") == 0 && i + 1 < argc)
            options.folder = argv[++i];
        else {
            std::fprintf(stderr, "usage: weizhou-office [--runtime-folder DIR]\n");
            return 2;
        }
    }
    // The windows of visible instances join here: options.eventLoop runs the windows' event loop
    // around the server, and options.services.dialogs becomes the windows' own dialogs (open, save
    // as, replace, preview, printing).
    return office::host::runOffice(std::move(options));
}
