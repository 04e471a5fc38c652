#pragma once
// The body of weizhou-office: the office's instances, the registry of running applications and
// the server, run until no instance is left. weizhou-office's main calls it with the real services;
// the scenario runner's private office calls it with its own.

#include "office/excel/services.h"
#include "office/host/kinds.h"

#include <functional>
#include <string>

namespace office::host {

class Server;

struct OfficeProcessOptions
{
    std::string folder; // the office's folder; empty: the user's
    // The spreadsheet's services; the dialogs in it are the office's own (its windows), null for
    // the defaults. The server routes them per call.
    excel::OfficeServices services;
    // How the word processor reads document and template files; null: from disk.
    word::DocumentLoader loadDocument;
    // More kinds of application to register beside the spreadsheet.
    std::function<void(Registry&, excel::Office&)> registerKinds;
    // A private office (a test's) ends with its last program; weizhou-office outlives them.
    bool endWithLastProgram = false;
    // The event loop, when the office shows windows: it watches server.descriptors(), calls
    // server.serveOnce(0) when one is readable, shows the windows of visible instances (workbooks
    // and documents), and returns once server.finished(). Without it the server's own loop runs
    // (no windows).
    std::function<void(Server& server, excel::Office& office, word::Office& words)> eventLoop;
};

// Serves until no instance is left and no program is connected, or until SIGTERM/SIGINT.
// Returns the exit status: 0, also when another office already serves the folder; 1 when the
// office cannot be set up (the reason goes to standard error).
int runOffice(OfficeProcessOptions options);

} // namespace office::host
