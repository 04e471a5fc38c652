#include "office/host/office_process.h"

#include "office/host/server.h"
#include "office/remote/runtime_folder.h"
#include "office/word/links.h"

#include <csignal>
#include <cstdio>
#include <exception>

namespace office::host {

namespace {

void onStopSignal(int)
{
    Server::stop();
}

} // namespace

int runOffice(OfficeProcessOptions options)
{
    try {
        const std::string folder = options.folder.empty() ? remote::defaultRuntimeFolder() : options.folder;
        auto router = std::make_shared<DialogRouter>();
        router->setOwn(options.services.dialogs);
        options.services.dialogs = router;
        excel::Office office(options.services);
        word::Office words(word::WordServices{word::spreadsheetLinks(office), options.loadDocument});
        Registry registry;
        registry.add(std::make_unique<SpreadsheetKind>(office));
        registry.add(std::make_unique<WordKind>(words));
        if (options.registerKinds) options.registerKinds(registry, office);

        raiseDescriptorLimit(); // every program's connection takes a descriptor
        Server server(registry, router, folder);
        if (options.endWithLastProgram) server.endWithLastProgram();
        struct sigaction sa
        {
        };
        sa.sa_handler = onStopSignal;
        ::sigaction(SIGTERM, &sa, nullptr);
        ::sigaction(SIGINT, &sa, nullptr);
        std::signal(SIGPIPE, SIG_IGN);
        if (options.eventLoop)
            options.eventLoop(server, office, words);
        else
            server.run();
        return 0;
    } catch (const AlreadyRunning&) {
        return 0; // the programs reach the one that runs
    } catch (const std::exception& e) {
        std::fprintf(stderr, "weizhou-office: %s\n", e.what());
        return 1;
    }
}

} // namespace office::host
