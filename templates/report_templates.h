#pragma once
// The Word templates of the program folder: the appraisal report, the appraisal description, the
// buildings report and the statement on the appraisal's matters. Each is built as the bytes of a
// word-processing template package; every placeholder in them is a TITLE field whose code is
// "TITLE " followed by the placeholder and whose result is the placeholder.

#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace templates {

enum class ReportTemplateKind {
    Report,      // BG.dot
    Description, // SM.dot
    Buildings,   // FWBG.dot
    Matters,     // 关于进行资产评估有关事项的说明.dot
};

struct ReportTemplateInfo
{
    std::string_view fileName;
    ReportTemplateKind kind;
};
std::span<const ReportTemplateInfo> reportTemplates();

// The package bytes of the template.
std::string buildReportTemplate(ReportTemplateKind kind);

// What the commands rely on in a template: the problems found, empty when it is sound. A
// placeholder stands only in the main text, in a TITLE field of its own, under a name sheet "bg"
// lists, enclosed by no bookmark; no LINK field anywhere. The report and the description have a
// cover section with an empty header of its own and a body section with a primary header of its own
// (no first-page header), the bookmark "index_1" in the cover and "index_16" (report) or "index_4"
// (description) at the start of the body; the report's first table, in the body, has 26 rows of 6
// cells, those of rows 3–26 and columns 3–6 empty, right-aligned and unmerged; the description has
// no table.
std::vector<std::string> checkReportTemplate(std::string_view bytes, ReportTemplateKind kind);

} // namespace templates
