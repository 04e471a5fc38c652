// The declaration-format file read by other software: openpyxl finds the format's mark, the
// appraised columns empty and the book columns intact; LibreOffice recalculates the book totals.
#include "declaration_fixture.h"
#include "support/libreoffice.h"
#include "support/outside_tools.h"
#include "support/project_world.h"

#include "letters/declaration.h"
#include "office/excel/disk_files.h"

#include <filesystem>

namespace {

namespace fs = std::filesystem;
using lettertest::projectWithValues;
using office::Variant;

// The templates as the world serves them; saves go to disk.
class TemplatesAndDisk : public projtest::TemplateFiles
{
  public:
    void save(const office::calc::Workbook& wb, const std::string& path, bool asTemplate) override
    {
        disk_.save(wb, path, asTemplate);
    }
    bool exists(const std::string& path) override
    {
        return disk_.exists(path) || TemplateFiles::exists(path);
    }

  private:
    office::excel::DiskWorkbookFiles disk_;
};

TEST(DeclarationFormatFile, OpenpyxlAndLibreOfficeReadTheBookValuesOnly)
{
    if (std::system("test -x /usr/bin/python3 && /usr/bin/python3 -c 'import openpyxl' 2>/dev/null") != 0)
        GTEST_SKIP() << "no openpyxl";
    projtest::World w;
    lettertest::useFiles(w, std::make_shared<TemplatesAndDisk>());
    projectWithValues(w);
    w.poke("银行存款", "G9", 20.5);

    const testsupport::ScratchFolder dir("declaration-check");
    const std::string saved = (dir.path / "某公司申报表.xls").string();
    w.ui.answerMsgBox(forms::vbNo);
    w.ui.answerMsgBox(forms::vbOK);
    w.ui.answerSaveAs(saved);
    w.ui.answerMsgBox(forms::vbOK);
    letters::ConvertProjectToDeclaration(w.cx);
    ASSERT_TRUE(fs::exists(saved)) << w.messages().back().text;
    const double bankTotal = w.value("银行存款", "G33").number();
    ASSERT_EQ(bankTotal, 120.5);

    // Other software wants the extension of the content.
    const fs::path copy = dir.path / "declaration.xlsx";
    fs::copy_file(saved, copy);
    const std::string script = "import openpyxl\n"
                               "wb = openpyxl.load_workbook('" +
                               copy.string() +
                               "', data_only=True)\n"
                               "b = wb['银行存款']; m = wb['原材料']\n"
                               "print(wb['cs']['H1'].value, b['G8'].value, b['G9'].value, b['H8'].value, "
                               "b['H9'].value, m['G8'].value, m['H8'].value, m['I8'].value)\n";
    const std::string out =
        testsupport::commandOutput("/usr/bin/python3 -c \"$(cat <<'PY'\n" + script + "PY\n)\" 2>&1");
    EXPECT_EQ(out, "1 100 20.5 None None 50 None None\n");

    if (!testsupport::haveLibreOffice()) GTEST_SKIP() << "no LibreOffice";
    const fs::path csvs = dir.path / "out";
    const fs::path bank = csvs / "declaration-银行存款.csv";
    const auto run = testsupport::runLibreOffice(
        "'" + testsupport::loRecalc() + "' '" + copy.string() + "' '" + csvs.string() + "'", bank);
    ASSERT_EQ(run.status, 0) << run.output;
    EXPECT_NEAR(testsupport::csvNumber(bank, 33, 6), bankTotal, 1e-9);
}

} // namespace
