// A report refresh: load a 100-page report with tables and fields, run 40 replace-alls through
// the object model, save it. Each phase is timed on its own and the whole refresh together.
#include "office/word/handles.h"
#include "office/word/office.h"
#include "office/writer/document.h"
#include "support/docx_fixture.h"

#include <benchmark/benchmark.h>

#include <filesystem>
#include <fstream>

using namespace office;
using namespace docx_test;

namespace {

// About 100 pages: 20 blocks of five pages, each with 100 paragraphs of text split over runs
// (placeholders among them), TITLE fields holding placeholders, and a table of 26 rows by 6 cells.
std::string reportBytes()
{
    std::string body;
    int ph = 0;
    for (int block = 0; block < 20; ++block) {
        for (int p = 0; p < 100; ++p) {
            const std::string placeholder = "[PH" + std::to_string(++ph % 40 + 1) + "]";
            std::string content = run("评估对象于评估基准日的账面价值为", "<w:rFonts w:hint=\"eastAsia\"/>") +
                                  run(placeholder.substr(0, 3), "<w:b/>") + run(placeholder.substr(3)) +
                                  run("元，评估价值为") + field("TITLE " + placeholder, placeholder) +
                                  run("元，增值率为百分之若干。本段文字用以填满一页的篇幅。");
            body += para(content);
        }
        body += "<w:tbl>";
        for (int r = 0; r < 26; ++r) {
            body += "<w:tr>";
            for (int c = 0; c < 6; ++c)
                body += cell(
                    para(run(c < 2 ? "项目" + std::to_string(r) : "[PH" + std::to_string(c + r % 30) + "]")));
            body += "</w:tr>";
        }
        body += "</w:tbl>";
    }
    body += "<w:sectPr/>";
    return docxBytes(body, {para(run("页眉"))}, true);
}

struct Files
{
    std::filesystem::path dir = std::filesystem::temp_directory_path() / "wz-bench-docx";
    std::string templatePath, outPath;
    Files()
    {
        std::filesystem::create_directories(dir);
        templatePath = (dir / "report.dotx").string();
        outPath = (dir / "report.docx").string();
        std::ofstream(templatePath, std::ios::binary) << reportBytes();
    }
    ~Files()
    {
        std::error_code ec;
        std::filesystem::remove_all(dir, ec);
    }
};

const Files& files()
{
    static const Files f;
    return f;
}

void replaceAll40(const wd::Application& app)
{
    auto sel = app.Selection();
    for (int i = 1; i <= 40; ++i) {
        auto find = sel.Find();
        find.setText("[PH" + std::to_string(i) + "]");
        find.Replacement().setText(std::to_string(i * 1234.5) + "元");
        find.Execute(wd::ReplaceAll);
    }
}

void BM_Load(benchmark::State& state)
{
    for (auto _ : state)
        benchmark::DoNotOptimize(writer::Document::load(files().templatePath));
}
BENCHMARK(BM_Load)->Unit(benchmark::kMillisecond);

void BM_ReplaceAll40(benchmark::State& state)
{
    word::Office office;
    wd::Application app(office.create());
    for (auto _ : state) {
        state.PauseTiming();
        auto doc = app.Documents().Add(files().templatePath);
        state.ResumeTiming();
        replaceAll40(app);
        state.PauseTiming();
        doc.Close();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_ReplaceAll40)->Unit(benchmark::kMillisecond);

// The refresh's own count: 658 replace-alls, of which the 40 placeholders of this report match.
void BM_ReplaceAll658(benchmark::State& state)
{
    word::Office office;
    wd::Application app(office.create());
    for (auto _ : state) {
        state.PauseTiming();
        auto doc = app.Documents().Add(files().templatePath);
        state.ResumeTiming();
        replaceAll40(app);
        auto sel = app.Selection();
        for (int i = 41; i <= 658; ++i) {
            auto find = sel.Find();
            find.setText("[PH" + std::to_string(i) + "]");
            find.Replacement().setText("0.00");
            find.Execute(wd::ReplaceAll);
        }
        state.PauseTiming();
        doc.Close();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_ReplaceAll658)->Unit(benchmark::kMillisecond);

// The open-document refresh first updates every field of the main text: here 2,000 TITLE fields.
void BM_UpdateAllFields(benchmark::State& state)
{
    word::Office office;
    wd::Application app(office.create());
    for (auto _ : state) {
        state.PauseTiming();
        auto doc = app.Documents().Add(files().templatePath);
        state.ResumeTiming();
        auto sel = app.Selection();
        sel.WholeStory();
        sel.Fields().Update();
        state.PauseTiming();
        doc.Close();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_UpdateAllFields)->Unit(benchmark::kMillisecond);

void BM_Save(benchmark::State& state)
{
    auto doc = writer::Document::load(files().templatePath);
    for (auto _ : state)
        doc->save(files().outPath, false);
}
BENCHMARK(BM_Save)->Unit(benchmark::kMillisecond);

void BM_LoadRefreshSave(benchmark::State& state)
{
    word::Office office;
    wd::Application app(office.create());
    for (auto _ : state) {
        auto doc = app.Documents().Add(files().templatePath);
        replaceAll40(app);
        doc.SaveAs(files().outPath);
        doc.Close();
    }
}
BENCHMARK(BM_LoadRefreshSave)->Unit(benchmark::kMillisecond);

} // namespace
