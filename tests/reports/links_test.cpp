// The link update on test templates: LINK fields in the body's header and the main text become
// text, those anywhere else stay, and the first field that cannot be updated stops the update.
#include "office/ooxml/package.h"
#include "office/ooxml/zip_archive.h"
#include "office/word/office.h"
#include "reports/links.h"
#include "support/project_world.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>

namespace {

namespace wd = office::wd;

class FakeLinks : public office::word::LinkSource
{
  public:
    std::optional<std::string> read(const std::string& file, const std::string&) override
    {
        if (file == "/data/ok.xls") return "42";
        return std::nullopt;
    }
};

std::string field(const std::string& code, const std::string& result)
{
    return "<w:r><w:fldChar w:fldCharType=\"begin\"/></w:r><w:r><w:instrText xml:space=\"preserve\">" + code +
           "</w:instrText></w:r><w:r><w:fldChar w:fldCharType=\"separate\"/></w:r><w:r><w:t>" + result +
           "</w:t></w:r><w:r><w:fldChar w:fldCharType=\"end\"/></w:r>";
}

std::string link(const std::string& file)
{
    return field("LINK Excel.Sheet.8 \"" + file + "\" \"bg!R1C1\" \\a", "old");
}

const std::string kNs = " xmlns:w=\"http://schemas.openxmlformats.org/wordprocessingml/2006/main\" "
                        "xmlns:r=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships\"";

// A template of one or two sections: the cover's header, the body's header and the footer each
// hold a LINK field, the body's header a TITLE field too; the main text holds `main`.
std::string linkTemplate(const std::string& main, bool twoSections = true)
{
    const std::string cover = twoSections ? "<w:p><w:pPr><w:sectPr><w:headerReference w:type=\"default\" "
                                            "r:id=\"h1\"/></w:sectPr></w:pPr></w:p>"
                                          : "";
    const std::string doc =
        "<?xml version=\"1.0\" encoding=\"UTF-8\"?><w:document" + kNs + "><w:body>" + cover + "<w:p>" + main +
        "</w:p><w:sectPr><w:headerReference w:type=\"default\" r:id=\"" + (twoSections ? "h2" : "h1") +
        "\"/><w:footerReference w:type=\"default\" r:id=\"f1\"/></w:sectPr></w:body></w:document>";
    const std::string types =
        "<?xml version=\"1.0\" encoding=\"UTF-8\"?><Types "
        "xmlns=\"http://schemas.openxmlformats.org/package/2006/content-types\"><Default Extension=\"rels\" "
        "ContentType=\"application/vnd.openxmlformats-package.relationships+xml\"/><Default "
        "Extension=\"xml\" "
        "ContentType=\"application/xml\"/><Override PartName=\"/word/document.xml\" "
        "ContentType=\"application/vnd.openxmlformats-officedocument.wordprocessingml.template.main+xml\"/></"
        "Types>";
    const std::string rels =
        "<?xml version=\"1.0\" encoding=\"UTF-8\"?><Relationships "
        "xmlns=\"http://schemas.openxmlformats.org/package/2006/relationships\"><Relationship "
        "Id=\"rId1\" Type=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships/"
        "officeDocument\" Target=\"word/document.xml\"/></Relationships>";
    const std::string hdr = "http://schemas.openxmlformats.org/officeDocument/2006/relationships/header";
    const std::string ftr = "http://schemas.openxmlformats.org/officeDocument/2006/relationships/footer";
    const std::string docRels = "<?xml version=\"1.0\" encoding=\"UTF-8\"?><Relationships "
                                "xmlns=\"http://schemas.openxmlformats.org/package/2006/"
                                "relationships\"><Relationship Id=\"h1\" Type=\"" +
                                hdr + "\" Target=\"header1.xml\"/><Relationship Id=\"h2\" Type=\"" + hdr +
                                "\" Target=\"header2.xml\"/><Relationship Id=\"f1\" Type=\"" + ftr +
                                "\" Target=\"footer1.xml\"/></Relationships>";
    auto part = [&](const char* root, const std::string& body) {
        return "<?xml version=\"1.0\" encoding=\"UTF-8\"?><w:" + std::string(root) + kNs + "><w:p>" + body +
               "</w:p></w:" + root + ">";
    };
    const std::string h1 = part("hdr", link("/data/ok.xls"));
    const std::string h2 = part("hdr", link("/data/ok.xls") + field("TITLE 【页眉】", "【页眉】"));
    const std::string f1 = part("ftr", link("/data/ok.xls"));
    return office::ooxml::writeZip({{"[Content_Types].xml", types},
                                    {"_rels/.rels", rels},
                                    {"word/document.xml", doc},
                                    {"word/_rels/document.xml.rels", docRels},
                                    {"word/header1.xml", h1},
                                    {"word/header2.xml", h2},
                                    {"word/footer1.xml", f1}});
}

struct World
{
    forms::ScriptedUi ui;
    shell::FixedClock clock{45292.5};
    office::excel::Office office{office::excel::OfficeServices{
        std::make_shared<projtest::EngineWithFormulas>(), std::make_shared<projtest::TemplateFiles>(),
        std::make_shared<office::excel::OfficeDialogHost>(ui), "11.0"}};
    office::word::Office word{office::word::WordServices{std::make_shared<FakeLinks>(), {}}};
    shell::InProcessOffice connection{office, &word};
    std::filesystem::path folder;
    std::unique_ptr<shell::Context> cx;

    explicit World(const std::string& bg, const std::string& sm = {})
    {
        folder = std::filesystem::temp_directory_path() /
                 ("wz-links-" + std::to_string(::getpid()) + "-" + std::to_string(counter()++));
        std::filesystem::create_directories(folder);
        std::ofstream(folder / "BG.dot", std::ios::binary) << bg;
        if (!sm.empty()) std::ofstream(folder / "SM.dot", std::ios::binary) << sm;
        cx = std::make_unique<shell::Context>(connection, ui, ui, folder.string(), clock);
    }
    ~World() { std::filesystem::remove_all(folder); }
    static int& counter()
    {
        static int n = 0;
        return n;
    }
    wd::Application instance(std::size_t i) { return wd::Application(word.instances().at(i)); }
    // The document's parts as it would be saved.
    std::string savedPart(const wd::Document& doc, const std::string& name)
    {
        const auto path = folder / "saved.docx";
        doc.SaveAs(path.string());
        for (const auto& e : office::ooxml::readZip(office::ooxml::readWholeFile(path.string(), 1 << 20)))
            if (e.name == name) return e.data;
        return {};
    }
};

long fieldCount(const wd::Fields& fields)
{
    return fields.Count();
}

TEST(UpdateLinks, TurnsTheBodyHeadersAndMainTextsLinksIntoText)
{
    World w(linkTemplate(link("/data/ok.xls") + link("/data/ok.xls") + field("TITLE x", "x")));
    reports::UpdateReportLinks(*w.cx);
    ASSERT_EQ(w.word.instances().size(), 1u);
    auto word = w.instance(0);
    auto doc = word.ActiveDocument();
    EXPECT_TRUE(word.Visible());
    EXPECT_TRUE(w.ui.shown().empty());
    EXPECT_EQ(word.StatusBar().string(), reports::kLinksUpdated);
    auto header2 = doc.Sections()(2).Headers(wd::HeaderFooterPrimary).Range();
    ASSERT_EQ(fieldCount(header2.Fields()), 1) << "the TITLE field stays";
    EXPECT_EQ(header2.Fields()(1).Type(), wd::FieldTitle);
    EXPECT_EQ(header2.Text().substr(0, 2), "42");
    ASSERT_EQ(fieldCount(doc.Fields()), 1) << "both links, the second one included, became text";
    EXPECT_EQ(doc.Fields()(1).Type(), wd::FieldTitle);
    EXPECT_EQ(fieldCount(doc.Sections()(1).Headers(wd::HeaderFooterPrimary).Range().Fields()), 1);
    EXPECT_FALSE(doc.Saved());
    EXPECT_NE(w.savedPart(doc, "word/footer1.xml").find("LINK"), std::string::npos);
}

TEST(UpdateLinks, AFieldThatCannotBeUpdatedStopsTheUpdateWithAMessage)
{
    World w(linkTemplate(link("/data/ok.xls") + link("/data/missing.xls") + link("/data/ok.xls")));
    w.ui.answerMsgBox(forms::vbOK);
    reports::UpdateReportLinks(*w.cx);
    auto word = w.instance(0);
    auto doc = word.ActiveDocument();
    ASSERT_EQ(w.ui.shown().size(), 1u);
    EXPECT_EQ(w.ui.shown()[0].text, "文档中有无法更新的Link域,请检查!");
    EXPECT_EQ(w.ui.shown()[0].title, "苇舟评估");
    EXPECT_EQ(w.ui.shown()[0].style, forms::vbInformation);
    EXPECT_EQ(word.StatusBar().string(), reports::kLinksUpdating);
    EXPECT_EQ(fieldCount(doc.Sections()(2).Headers(wd::HeaderFooterPrimary).Range().Fields()), 1);
    EXPECT_EQ(fieldCount(doc.Fields()), 2) << "the failing field and the one after it stay linked";
}

TEST(UpdateLinks, TheDescriptionTooAndEachCallInAnInstanceOfItsOwn)
{
    World w(linkTemplate(""), linkTemplate(link("/data/ok.xls")));
    reports::UpdateDescriptionLinks(*w.cx);
    reports::UpdateReportLinks(*w.cx);
    ASSERT_EQ(w.word.instances().size(), 2u);
    EXPECT_EQ(fieldCount(w.instance(0).ActiveDocument().Fields()), 0);
    EXPECT_EQ(w.instance(1).StatusBar().string(), reports::kLinksUpdated);
    EXPECT_FALSE(w.cx->hasWordApp());
}

TEST(UpdateLinks, ASingleSectionIsAnErrorForTheCallerAndTouchesNothing)
{
    World w(linkTemplate(link("/data/ok.xls"), false));
    EXPECT_ANY_THROW(reports::UpdateReportLinks(*w.cx));
    auto doc = w.instance(0).ActiveDocument();
    EXPECT_EQ(fieldCount(doc.Fields()), 1);
    EXPECT_EQ(w.instance(0).StatusBar().string(), reports::kLinksUpdating);
}

TEST(UpdateLinks, AMissingTemplateIsAnErrorForTheCaller)
{
    World w(linkTemplate(""));
    std::filesystem::remove(w.folder / "BG.dot");
    EXPECT_ANY_THROW(reports::UpdateReportLinks(*w.cx));
    EXPECT_EQ(w.instance(0).Documents().Count(), 0);
}

} // namespace
