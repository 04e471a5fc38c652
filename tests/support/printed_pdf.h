#pragma once
// A workbook as LibreOffice prints it: saved, converted to PDF, and read back page by page with
// pdfinfo and pdftotext. The outside check of what our pagination promises.

#include "office/calc/workbook.h"
#include "office/files/workbook_file.h"
#include "support/libreoffice.h"
#include "support/outside_tools.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include <unistd.h>

namespace testsupport {

inline bool havePdfPrinting()
{
    return std::system("command -v soffice >/dev/null 2>&1 && command -v pdfinfo >/dev/null 2>&1 && "
                       "command -v pdftotext >/dev/null 2>&1") == 0;
}

struct PrintedPdf
{
    std::string error;              // what went wrong; empty when the pages are here
    std::vector<std::string> pages; // the text of each page, in order
};

// Every sheet LibreOffice prints of the workbook (it prints hidden sheets too). The page count is
// pdfinfo's; the text is pdftotext's, cut at its page breaks, which must give as many pages.
inline PrintedPdf printWithLibreOffice(const office::calc::Workbook& wb, const std::string& name)
{
    namespace fs = std::filesystem;
    PrintedPdf out;
    const fs::path dir = fs::temp_directory_path() / ("printed-" + name + "-" + std::to_string(::getpid()));
    fs::remove_all(dir);
    fs::create_directories(dir);
    const auto xlsx = dir / (name + ".xlsx");
    const auto pdf = dir / (name + ".pdf");
    office::files::saveWorkbookFile(wb, xlsx.string());
    const auto run = runLibreOffice("soffice -env:UserInstallation=file://" + (dir / "profile").string() +
                                        " --headless --norestore --convert-to pdf --outdir '" + dir.string() +
                                        "' '" + xlsx.string() + "'",
                                    pdf);
    if (run.status != 0) {
        out.error = "LibreOffice: " + run.output;
        fs::remove_all(dir);
        return out;
    }
    const std::string info = commandOutput("pdfinfo '" + pdf.string() + "'");
    const auto at = info.find("Pages:");
    const long count = at == std::string::npos ? -1 : std::strtol(info.c_str() + at + 6, nullptr, 10);
    const std::string text = commandOutput("pdftotext -layout '" + pdf.string() + "' -");
    std::size_t from = 0;
    for (std::size_t feed; (feed = text.find('\f', from)) != std::string::npos; from = feed + 1)
        out.pages.push_back(text.substr(from, feed - from));
    if (static_cast<long>(out.pages.size()) != count)
        out.error = "pdfinfo counts " + std::to_string(count) + " pages, pdftotext " +
                    std::to_string(out.pages.size());
    fs::remove_all(dir);
    return out;
}

} // namespace testsupport
