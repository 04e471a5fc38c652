#include "private_office.h"

#include "inspector.h"
#include "memory_templates.h"
#include "office/automation/dates.h"
#include "office/automation/error.h"
#include "office/excel/formula_services.h"
#include "office/host/office_process.h"
#include "office/remote/protocol.h"
#include "program_templates.h"
#include "support/processes.h"
#include "test_template.h"
#include "word_inspector.h"

#include <chrono>
#include <csignal>
#include <cstdlib>
#include <filesystem>

namespace scenario {

namespace {

using testsupport::processRuns;

// An application kind whose one object is an inspector; it never keeps the office running.
class InspectorKind : public office::host::ApplicationKind
{
  public:
    InspectorKind(std::string_view name, office::ObjectRef inspector) : name_(name), inspector_(std::move(inspector))
    {
    }
    std::string_view name() const override { return name_; }
    office::ObjectRef attach() override { return inspector_; }
    office::ObjectRef create() override { return inspector_; }
    bool isRunning() const override { return false; }

  private:
    std::string_view name_;
    office::ObjectRef inspector_;
};

} // namespace

PrivateOffice::PrivateOffice(const std::string& program, const std::string& programFolder,
                             forms::ScriptedUi& ui)
{
    char tmpl[] = "/tmp/wz-scenario-XXXXXX";
    if (!::mkdtemp(tmpl)) throw std::runtime_error("cannot make a folder for the private office");
    parent_ = tmpl;
    const std::string folder = parent_ + "/weizhou-office";
    connection_ = std::make_unique<shell::RemoteOffice>(
        shell::RemoteOfficeOptions{folder,
                                   {program, "--serve-office", folder, "--program-folder", programFolder},
                                   std::chrono::seconds(20),
                                   &ui});
}

PrivateOffice::~PrivateOffice()
{
    stop();
    std::error_code ec;
    std::filesystem::remove_all(parent_, ec);
}

void PrivateOffice::start()
{
    kept_ = connection_->create();
}

void PrivateOffice::stop()
{
    kept_ = {};
    auto c = connection_->connection();
    if (!c) return;
    const pid_t pid = c->officePid();
    c->close();
    if (pid > 0 && ::kill(pid, SIGTERM) == 0) {
        testsupport::waitGone(pid, std::chrono::seconds(3));
        if (processRuns(pid)) {
            ::kill(pid, SIGKILL);
            testsupport::waitGone(pid, std::chrono::seconds(3));
        }
    }
}

std::shared_ptr<office::excel::EngineServices> engineAt(double oleNow)
{
    auto services = std::make_shared<office::excel::FormulaEngineServices>();
    services->engine().setClock([serial = office::excelFromOle(oleNow)] { return serial; });
    return services;
}

int serveOffice(const std::string& folder, const std::string& programFolder)
{
    auto files = std::make_shared<MemoryTemplates>(office::excel::diskWorkbookFiles());
    addProgramTemplates(*files, programFolder);
    files->add(programPath(programFolder, kTestTemplateName), buildTestTemplate);
    MemoryDocuments documents;
    addProgramTemplates(documents, programFolder);
    office::host::OfficeProcessOptions options;
    options.folder = folder;
    options.services.files = files;
    options.services.engine = engineAt(kScenarioNow);
    options.loadDocument = documents.loader();
    options.endWithLastProgram = true; // a runner that dies leaves no office behind
    options.registerKinds = [](office::host::Registry& registry, office::excel::Office& office) {
        // Print jobs are kept for the runner to check, as the in-process office keeps them; the
        // instances are made later and take the office's services as they are then.
        auto printer = std::make_shared<office::excel::PrintRecorder>(office.services().dialogs);
        office.services().dialogs = printer;
        registry.add(std::make_unique<InspectorKind>(
            kInspectorKind, std::make_shared<ProtectionInspector>(office, std::move(printer))));
        if (auto* word = dynamic_cast<office::host::WordKind*>(registry.find(office::remote::kWordKind)))
            registry.add(std::make_unique<InspectorKind>(kWordInspectorKind,
                                                         std::make_shared<WordInspector>(word->office())));
    };
    return office::host::runOffice(std::move(options));
}

} // namespace scenario
