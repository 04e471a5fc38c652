// The report templates: each built one passes its check, the files the build wrote are those
// templates, and the check catches what the commands would trip over.
#include "office/ooxml/package.h"
#include "office/ooxml/zip_archive.h"
#include "templates/report_templates.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>

namespace {

using templates::ReportTemplateKind;

TEST(ReportTemplates, EachBuiltTemplatePassesItsCheckAndIsTheFileOfTheProgramFolder)
{
    for (const auto& info : templates::reportTemplates()) {
        SCOPED_TRACE(std::string(info.fileName));
        const std::string bytes = templates::buildReportTemplate(info.kind);
        EXPECT_EQ(templates::checkReportTemplate(bytes, info.kind), std::vector<std::string>{});
        const auto path =
            std::filesystem::path(WZ_PROGRAM_DIR) / std::filesystem::u8path(std::string(info.fileName));
        ASSERT_TRUE(std::filesystem::is_regular_file(path)) << path;
        EXPECT_EQ(office::ooxml::readWholeFile(path.string(), 64 << 20), bytes);
    }
}

// The template with one part edited.
std::string edited(const std::string& bytes, const std::string& part,
                   const std::function<void(std::string&)>& edit)
{
    auto entries = office::ooxml::readZip(bytes);
    std::vector<office::ooxml::ZipEntryRef> refs;
    for (auto& e : entries) {
        if (e.name == part) edit(e.data);
        refs.push_back({e.name, e.data});
    }
    return office::ooxml::writeZip(refs);
}

void replaceFirst(std::string& s, const std::string& what, const std::string& with)
{
    const auto at = s.find(what);
    ASSERT_NE(at, std::string::npos) << what;
    s.replace(at, what.size(), with);
}

void replaceAll(std::string& s, const std::string& what, const std::string& with)
{
    ASSERT_NE(s.find(what), std::string::npos) << what;
    for (auto at = s.find(what); at != std::string::npos; at = s.find(what, at + with.size()))
        s.replace(at, what.size(), with);
}

TEST(ReportTemplates, TheCheckCatchesWhatTheCommandsRelyOn)
{
    const std::string doc = "word/document.xml";
    const std::string begin = "<w:r><w:fldChar w:fldCharType=\"begin\"/></w:r>";
    const std::string end = "<w:r><w:fldChar w:fldCharType=\"end\"/></w:r>";
    struct Case
    {
        const char* fault;
        ReportTemplateKind kind;
        std::string part;
        std::function<void(std::string&)> edit;
    };
    const Case cases[] = {
        {"a placeholder one character off", ReportTemplateKind::Buildings, doc,
         [](std::string& s) { replaceAll(s, "【评估基准日】", "【评估基准曰】"); }},
        {"a placeholder in a header", ReportTemplateKind::Report, "word/header2.xml",
         [](std::string& s) { replaceFirst(s, "资产评估报告", "【页眉】"); }},
        {"a placeholder outside a field", ReportTemplateKind::Buildings, doc,
         [](std::string& s) {
             replaceFirst(s, "<w:body>", "<w:body><w:p><w:r><w:t>【被评估单位】</w:t></w:r></w:p>");
         }},
        {"a placeholder in a field that is no TITLE", ReportTemplateKind::Buildings, doc,
         [](std::string& s) { replaceFirst(s, ">TITLE 【", "> AUTHOR 【"); }},
        {"a bookmark enclosing a placeholder", ReportTemplateKind::Description, doc,
         [&](std::string& s) {
             replaceFirst(s, begin, "<w:bookmarkStart w:id=\"90\" w:name=\"x\"/>" + begin);
             replaceFirst(s, end, end + "<w:bookmarkEnd w:id=\"90\"/>");
         }},
        {"the body inheriting the cover's header", ReportTemplateKind::Report, doc,
         [](std::string& s) {
             replaceFirst(s, "<w:headerReference w:type=\"default\" r:id=\"rIdHeaderBody\"/>", "");
         }},
        {"the body with a first-page header", ReportTemplateKind::Description, doc,
         [](std::string& s) { replaceFirst(s, "</w:sectPr></w:body>", "<w:titlePg/></w:sectPr></w:body>"); }},
        {"table 1 with 25 rows", ReportTemplateKind::Report, doc,
         [](std::string& s) {
             const auto last = s.rfind("</w:tr>");
             const auto start = s.rfind("<w:tr>", last);
             s.erase(start, last + 7 - start);
         }},
        {"a merged cell in table 1", ReportTemplateKind::Report, doc,
         [](std::string& s) {
             const auto last = s.rfind("<w:tcPr>");
             s.insert(last + 8, "<w:vMerge/>");
         }},
        {"a figure cell of table 1 not empty", ReportTemplateKind::Report, doc,
         [](std::string& s) {
             const auto last = s.rfind("<w:jc w:val=\"right\"/></w:pPr>");
             s.insert(last + 29, "<w:r><w:t>0</w:t></w:r>");
         }},
        {"a single section", ReportTemplateKind::Report, doc,
         [](std::string& s) {
             const auto start = s.find("<w:pPr><w:sectPr>");
             const auto stop = s.find("</w:sectPr></w:pPr>", start);
             s.erase(start, stop + 19 - start);
         }},
        {"no index_16 at the body's start", ReportTemplateKind::Report, doc,
         [](std::string& s) { replaceFirst(s, "index_16", "index_4"); }},
        {"a table in the description", ReportTemplateKind::Description, doc,
         [](std::string& s) {
             replaceFirst(s, "<w:sectPr><w:headerReference w:type=\"default\" r:id=\"rIdHeaderBody\"",
                          "<w:tbl><w:tr><w:tc><w:p/></w:tc></w:tr></w:tbl><w:sectPr><w:headerReference "
                          "w:type=\"default\" r:id=\"rIdHeaderBody\"");
         }},
        {"a LINK field in the main text", ReportTemplateKind::Matters, doc,
         [](std::string& s) {
             replaceFirst(s, "<w:body>",
                          "<w:body><w:p><w:fldSimple w:instr=\"LINK Excel.Sheet.8 &quot;/tmp/a.xls&quot; "
                          "&quot;bg!R1C1&quot; \\a\"><w:r><w:t>1</w:t></w:r></w:fldSimple></w:p>");
         }},
        {"a LINK field in a footer", ReportTemplateKind::Buildings, "word/footer1.xml",
         [](std::string& s) {
             replaceFirst(s, "> PAGE <", ">LINK Excel.Sheet.8 \"/tmp/a.xls\" \"bg!R1C1\"<");
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.fault);
        const auto info =
            std::find_if(templates::reportTemplates().begin(), templates::reportTemplates().end(),
                         [&](const auto& i) { return i.kind == c.kind; });
        const std::string bytes = edited(templates::buildReportTemplate(info->kind), c.part, c.edit);
        const auto problems = templates::checkReportTemplate(bytes, c.kind);
        EXPECT_FALSE(problems.empty());
    }
}

} // namespace
