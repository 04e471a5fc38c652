// The refresh of the open report on a long document: BG.dot's body repeated to about a hundred
// pages (the copies without bookmarks, so that "index_16" and "index_1" stay where they are),
// refreshed from a project made from the project template, in-process and through
// weizhou-office's socket. Each run gets a fresh document from that template.
#include "reports/open_refresh.h"
#include "reports/refresh.h"
#include "reports/report_world.h"
#include "shell/remote_office.h"

#include "office/ooxml/zip_archive.h"
#include "templates/report_templates.h"

#include "private_office.h"

#include <benchmark/benchmark.h>


#include <filesystem>
#include <fstream>
#include <regex>

namespace {

namespace wd = office::wd;
namespace xl = office::xl;
namespace fs = std::filesystem;

// Main text of about a hundred pages: some 1,500 characters a page.
constexpr std::size_t kTargetTextBytes = 100 * 1500 * 3;

std::string longReport()
{
    auto entries =
        office::ooxml::readZip(templates::buildReportTemplate(templates::ReportTemplateKind::Report));
    for (auto& e : entries) {
        if (e.name != "word/document.xml") continue;
        const auto bodyStart = e.data.find("<w:body>") + 8;
        const auto lastSection = e.data.rfind("<w:sectPr");
        const std::string body = e.data.substr(bodyStart, lastSection - bodyStart);
        static const std::regex bookmarks("<w:bookmark(Start|End)[^>]*/>");
        const std::string copy = std::regex_replace(body, bookmarks, "");
        std::string text;
        std::size_t visible = 0;
        static const std::regex runText("<w:t(?: [^>]*)?>([^<]*)</w:t>");
        for (std::sregex_iterator it(body.begin(), body.end(), runText), end; it != end; ++it)
            visible += (*it)[1].length();
        const std::size_t copies =
            std::max<std::size_t>(1, kTargetTextBytes / std::max<std::size_t>(1, visible));
        std::string repeated = body;
        for (std::size_t i = 1; i < copies; ++i)
            repeated += copy;
        e.data = e.data.substr(0, bodyStart) + repeated + e.data.substr(lastSection);
    }
    std::vector<office::ooxml::ZipEntryRef> refs;
    for (const auto& e : entries)
        refs.push_back({e.name, e.data});
    return office::ooxml::writeZip(refs);
}

// A folder with the long report template, removed at the end.
struct Folder
{
    fs::path path = fs::temp_directory_path() / ("wz-bench-open-refresh-" + std::to_string(::getpid()));
    std::string longTemplate;
    Folder()
    {
        fs::create_directories(path);
        longTemplate = (path / "BG100.dot").string();
        std::ofstream(longTemplate, std::ios::binary) << longReport();
    }
    ~Folder() { fs::remove_all(path); }
};

void refreshRuns(benchmark::State& state, shell::Context& cx, forms::ScriptedUi& ui,
                 const wd::Application& word, const std::string& longTemplate)
{
    std::optional<wd::Document> doc;
    for (auto _ : state) {
        state.PauseTiming();
        if (doc) doc->Close();
        doc = word.Documents().Add(longTemplate);
        ui.answerMsgBox(forms::vbOK);
        state.ResumeTiming();
        reports::shuxinhuodongwendang(cx);
    }
    if (ui.messages().back() != reports::kReportRefreshed)
        state.SkipWithError("the refresh did not complete");
    state.counters["characters"] = static_cast<double>(doc->Content().Text().size() / 3);
}

void OpenReportRefreshInProcess(benchmark::State& state)
{
    Folder folder;
    reporttest::World w;
    w.poke("参数", 5, 8, office::Variant("甲公司"));
    const auto word = w.connection.createWord();
    refreshRuns(state, w.cx, w.ui, word, folder.longTemplate);
}
BENCHMARK(OpenReportRefreshInProcess)->Unit(benchmark::kMillisecond)->Iterations(3);

void OpenReportRefreshRemote(benchmark::State& state)
{
    Folder folder;
    PrivateWeizhouOffice office;
    forms::ScriptedUi ui;
    shell::FixedClock clock{45292.5};
    shell::Context cx{office.office(), ui, ui, WZ_PROGRAM_DIR, clock};
    auto app = office.office().create();
    app.Workbooks().Add(cx.programFile("评估项目表.xlt"));
    const auto word = office.office().createWord();
    refreshRuns(state, cx, ui, word, folder.longTemplate);
}
BENCHMARK(OpenReportRefreshRemote)->Unit(benchmark::kMillisecond)->Iterations(3);

} // namespace
