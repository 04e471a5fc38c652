// A workbook from elsewhere whose links name the user's other files: it opens with the values saved
// with its links and reads none of those files until its links are updated.
#include "office/automation/error.h"
#include "office/excel/handles.h"
#include "office/excel/office.h"
#include "office/ooxml/xlsx.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <deque>
#include <filesystem>
#include <string>
#include <vector>

namespace {

using namespace office;
namespace fs = std::filesystem;

// The user's private file, two folders above the workbook that came from elsewhere.
struct Folders
{
    fs::path root;
    Folders()
    {
        std::string tmpl = (fs::temp_directory_path() / "wz-links-XXXXXX").string();
        root = ::mkdtemp(tmpl.data());
        fs::create_directories(root / "mail" / "inbox");
        ooxml::Workbook secret;
        secret.sheets.resize(1);
        secret.sheets[0].name = "S";
        secret.sheets[0].cell(2, 2).value = Variant("the user's secret");
        ooxml::saveWorkbook(secret, (root / "secret.xlsx").string());

        // A1 reads the link, A2 builds the same reference as text for INDIRECT.
        ooxml::Workbook hostile;
        hostile.sheets.resize(1);
        hostile.sheets[0].name = "Sheet1";
        hostile.sheets[0].cell(1, 1).formula = "[1]S!B2";
        hostile.sheets[0].cell(1, 1).value = Variant("saved with the link");
        hostile.sheets[0].cell(2, 1).formula = "INDIRECT(\"'" + root.string() + "/[secret.xlsx]S'!B2\")";
        hostile.sheets[0].cell(2, 1).value = Variant("saved with INDIRECT");
        ooxml::ExternalLink link;
        link.target = "../../secret.xlsx";
        link.sheets.push_back({"S", {{2, 2, Variant("saved with the link")}}});
        hostile.externalLinks.push_back(link);
        ooxml::saveWorkbook(hostile, incoming());
    }
    ~Folders() { fs::remove_all(root); }
    std::string incoming() const { return (root / "mail" / "inbox" / "from-elsewhere.xlsx").string(); }
    std::string secretRef() const { return "='" + root.string() + "/[secret.xlsx]S'!B2"; }
};

// The office's own dialogs: the update-links question answered from a queue, and counted.
struct Answers : excel::DialogHost
{
    std::deque<bool> links;
    std::vector<std::string> asked;
    bool updateLinks(const std::string& workbook) override
    {
        asked.push_back(workbook);
        const bool a = !links.empty() && links.front();
        if (!links.empty()) links.pop_front();
        return a;
    }
    excel::ReplaceAnswer confirmReplace(const std::string&) override { return excel::ReplaceAnswer::Yes; }
};

struct Office
{
    std::shared_ptr<Answers> answers = std::make_shared<Answers>();
    excel::Office office{excel::OfficeServices{excel::formulaEngineServices(), excel::diskWorkbookFiles(), answers}};
    xl::Application app{office.create()};
};

std::string text(const xl::Workbook& book, const char* cell)
{
    const Variant v = book.Worksheets(1).Range(cell).Value();
    return v.isString() ? v.string() : v.isError() ? std::string(errorText(v.error())) : std::string("?");
}

TEST(Links, OpenedWorkbookReadsNoOtherFileUntilItsLinksAreUpdated)
{
    struct Case
    {
        const char* what;
        std::deque<bool> answers;    // to the question
        std::optional<long> update;  // Workbooks.Open's UpdateLinks
        bool asked;
        const char* a1;
        const char* a2;
    };
    const std::vector<Case> cases{
        {"the user says 否", {false}, std::nullopt, true, "saved with the link", "#REF!"},
        {"the user says 是", {true}, std::nullopt, true, "the user's secret", "the user's secret"},
        {"code: UpdateLinks 0", {}, 0, false, "saved with the link", "#REF!"},
        {"code: UpdateLinks 3", {}, 3, false, "the user's secret", "the user's secret"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Folders f;
        Office o;
        o.answers->links = c.answers;
        auto book = c.update ? o.app.Workbooks().Open(f.incoming(), *c.update) : o.app.Workbooks().Open(f.incoming());
        EXPECT_EQ(o.answers->asked.size(), c.asked ? 1u : 0u);
        EXPECT_EQ(text(book, "A1"), c.a1);
        EXPECT_EQ(text(book, "A2"), c.a2);

        // Saved again, the link keeps its relative target and carries what the workbook read.
        const std::string saved = (f.root / "mail" / "inbox" / "kept.xlsx").string();
        book.SaveAs(saved);
        const auto file = ooxml::loadWorkbook(saved);
        ASSERT_EQ(file.externalLinks.size(), 1u);
        EXPECT_EQ(file.externalLinks[0].target, "../../secret.xlsx");
        ASSERT_FALSE(file.externalLinks[0].sheets.empty());
        ASSERT_FALSE(file.externalLinks[0].sheets[0].cells.empty());
        EXPECT_EQ(file.externalLinks[0].sheets[0].cells[0].value, Variant(c.a1));
    }
}

// Declining the update holds the file's own formulas only: a formula the user writes afterwards
// names its file on purpose and reads it.
TEST(Links, FormulaWrittenAfterwardsReadsItsFile)
{
    Folders f;
    Office o;
    o.answers->links = {false};
    auto book = o.app.Workbooks().Open(f.incoming());
    auto b1 = book.Worksheets(1).Range("B1");
    b1.setFormula(f.secretRef());
    EXPECT_EQ(text(book, "B1"), "the user's secret");
}

// Saved into another folder, a relative link still names the same file, relative to the new folder.
TEST(Links, RelativeTargetFollowsTheFolderSavedInto)
{
    Folders f;
    Office o;
    o.answers->links = {false};
    auto book = o.app.Workbooks().Open(f.incoming());
    const std::string moved = (f.root / "mail" / "kept.xlsx").string();
    book.SaveAs(moved);
    const auto file = ooxml::loadWorkbook(moved);
    ASSERT_EQ(file.externalLinks.size(), 1u);
    EXPECT_EQ(file.externalLinks[0].target, "../secret.xlsx");
}

// A workbook without links asks nothing.
TEST(Links, WorkbookWithoutLinksAsksNothing)
{
    Folders f;
    Office o;
    const std::string plain = (f.root / "plain.xlsx").string();
    o.app.Workbooks().Add().SaveAs(plain);
    o.app.ActiveWorkbook().Close(false);
    o.app.Workbooks().Open(plain);
    EXPECT_TRUE(o.answers->asked.empty());
}

} // namespace
