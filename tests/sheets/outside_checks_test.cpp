// Workbooks the generators made, saved and read by other software: openpyxl sees the page layout we
// set, and LibreOffice, recalculating every formula, gets the values our engine shows. With
// WZ_KEEP_FORMS=<folder> the saved workbooks stay there, for a look at their printed pages.
#include "sheets_world.h"
#include "support/outside_tools.h"

#include "office/calc/pagination.h"
#include "office/files/workbook_file.h"
#include "sheets/generators.h"
#include "sheets/stacking.h"
#include "sheets/survey_generators.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <unistd.h>

namespace {

using namespace sheetstest;
namespace fs = std::filesystem;

constexpr const char* kPython = "/usr/bin/python3";

using testsupport::loRecalc;

std::string output(const std::string& command)
{
    std::string out;
    if (FILE* p = ::popen((command + " 2>&1").c_str(), "r")) {
        char buf[4096];
        while (std::size_t n = std::fread(buf, 1, sizeof buf, p))
            out.append(buf, n);
        ::pclose(p);
    }
    return out;
}

bool have(const std::string& probe)
{
    return std::system((probe + " >/dev/null 2>&1").c_str()) == 0;
}

std::vector<std::string> csvLine(const std::string& line)
{
    std::vector<std::string> out(1);
    bool quoted = false;
    for (char c : line) {
        if (c == '"')
            quoted = !quoted;
        else if (c == ',' && !quoted)
            out.emplace_back();
        else if (c != '\r')
            out.back() += c;
    }
    return out;
}

struct Made
{
    const sheets::Member* member;
    std::string file;
};

// Three forms of every member, each workbook saved into the folder.
// With the site surveys, their three members too (they hold no formulas to recalculate).
std::vector<Made> makeAll(const fs::path& dir, bool withSurveys = false)
{
    std::vector<const sheets::Member& (*)()> members = {
        sheets::buildingEstimateMember, sheets::buildingReplacementCostMember, sheets::realEstateIncomeMember,
        sheets::machineryCostMember,    sheets::machineryMarketMember,         sheets::vehicleCostMember,
        sheets::realEstateCostMember};
    if (withSurveys)
        members.insert(members.end(), {sheets::buildingSurveyMember, sheets::machinerySurveyMember,
                                       sheets::vehicleSurveyMember});
    std::vector<Made> made;
    SheetsWorld s;
    const char* tables[] = {"房屋建筑物", "机器设备", "车辆"};
    for (const char* t : tables) {
        for (int k = 0; k < 3; ++k) {
            const long row = 8 + 3 * k;
            const std::string n = std::to_string(k + 1);
            const std::string table = t;
            if (table == "房屋建筑物")
                s.asset(t, row,
                        {{"A", Variant(k + 1.0)},
                         {"B", Variant("0012" + n)},
                         {"C", Variant("办公楼" + n)},
                         {"D", Variant("框架")},
                         {"E", Variant::date(36678 + 1500.0 * k)},
                         {"G", Variant(1000 + 250.0 * k)},
                         {"I", Variant(1500000 + 250000.0 * k)}});
            else if (table == "机器设备")
                s.asset(t, row,
                        {{"C", Variant("数控车床" + n)},
                         {"D", Variant("CK61" + n)},
                         {"E", Variant("沈阳机床厂")},
                         {"G", Variant(1.0)},
                         {"H", Variant::date(42000 + 300.0 * k)},
                         {"I", Variant::date(42030 + 300.0 * k)},
                         {"J", Variant(150000 + 25000.0 * k)},
                         {"K", Variant(90000 + 5000.0 * k)}});
            else
                s.asset(t, row,
                        {{"A", Variant(k + 1.0)},
                         {"B", Variant("粤A1234" + n)},
                         {"C", Variant("轿车" + n)},
                         {"D", Variant("一汽大众")},
                         {"F", Variant(1.0)},
                         {"G", Variant::date(42500 + 300.0 * k)},
                         {"I", Variant(60000 + 20000.0 * k)},
                         {"J", Variant(150000 + 25000.0 * k)},
                         {"K", Variant(90000 + 5000.0 * k)}});
        }
        s.mark(t, {8, 11, 14});
    }
    int i = 0;
    for (auto member : members) {
        const auto& m = member();
        s.ready(m);
        s.w.cx.attachExcel();
        s.w.okTo();
        sheets::StackForms(s.w.cx, m);
        const std::string file = (dir / ("form" + std::to_string(++i) + ".xlsx")).string();
        office::files::saveWorkbookFile(s.model(s.active()), file);
        made.push_back({&m, file});
    }
    return made;
}

struct Folder
{
    fs::path path = fs::temp_directory_path() / ("calcforms-" + std::to_string(::getpid()));
    Folder() { fs::create_directories(path); }
    ~Folder()
    {
        if (const char* keep = std::getenv("WZ_KEEP_FORMS")) {
            fs::create_directories(keep);
            for (const auto& e : fs::directory_iterator(path))
                if (e.path().extension() == ".xlsx")
                    fs::copy_file(e.path(), fs::path(keep) / e.path().filename(),
                                  fs::copy_options::overwrite_existing);
        }
        fs::remove_all(path);
    }
};

TEST(OutsideChecks, OpenpyxlReadsThePageLayout)
{
    if (!have(std::string(kPython) + " -c 'import openpyxl'")) GTEST_SKIP() << "no openpyxl";
    Folder dir;
    for (const auto& made : makeAll(dir.path, true)) {
        const auto& m = *made.member;
        SCOPED_TRACE(std::string(m.outputSheet));
        const int h = m.formRows();
        int tallRow = 2, plainRow = 3;
        double tall = m.rowHeight;
        if (!m.formHeights.empty()) {
            tallRow = m.formHeights.back().first + 1 + h; // in the second form
            tall = m.formHeights.back().second;
        }
        for (plainRow = 1; plainRow <= h; ++plainRow) {
            bool isTall = false;
            for (const auto& fh : m.formHeights)
                isTall |= fh.first + 1 == plainRow;
            if (!isTall) break;
        }
        const std::string script =
            "import openpyxl,sys\n"
            "ws=openpyxl.load_workbook(sys.argv[1])[sys.argv[2]]\n"
            "pm=ws.page_margins; ps=ws.page_setup\n"
            "def height(r):\n"
            "  d=ws.row_dimensions[r].height\n"
            "  return d if d is not None else ws.sheet_format.defaultRowHeight\n"
            "print(','.join(str(b.id+1) for b in ws.row_breaks.brk))\n"
            "print(','.join('%.4f'%v for v in (pm.left,pm.right,pm.top,pm.bottom,pm.header,pm.footer)))\n"
            // an absent scale is 100 %
            "print(ps.scale or 100, bool(ps.blackAndWhite), ps.orientation, "
            "ws.print_options.horizontalCentered, "
            "ws.print_options.verticalCentered, ws.sheet_view.showGridLines)\n"
            "print(height(int(sys.argv[3])), height(int(sys.argv[4])), height(60000))\n"
            // a run of equal columns is one entry, from min to max
            "cols={}\n"
            "for d in ws.column_dimensions.values():\n"
            "  for c in range(d.min,d.max+1): cols[c]=d\n"
            "print(','.join('%.2f'%cols[c].width for c in range(1,int(sys.argv[5])+1)))\n"
            "print(cols[256].hidden, ws['IV1'].value, ws.print_area)\n";
        std::ofstream(dir.path / "layout.py") << script;
        const std::string got =
            output(std::string(kPython) + " '" + (dir.path / "layout.py").string() + "' '" + made.file +
                   "' '" + std::string(m.outputSheet) + "' " + std::to_string(tallRow) + " " +
                   std::to_string(h + plainRow) + " " + std::to_string(m.widths.size()));

        std::ostringstream want;
        if (m.breakRow) // the site surveys: one break, after the first form
            want << m.breakRow << '\n';
        else
            want << 1 + h << ',' << 1 + 2 * h << ',' << 1 + 3 * h << '\n';
        char margins[128];
        std::snprintf(margins, sizeof margins, "%.4f,%.4f,%.4f,%.4f,%.4f,%.4f\n", m.marginsCm[0] / 2.54,
                      m.marginsCm[1] / 2.54, m.marginsCm[2] / 2.54, m.marginsCm[3] / 2.54,
                      m.marginsCm[4] / 2.54, m.marginsCm[5] / 2.54);
        want << margins;
        const int zoom = m.zoom ? m.zoom : (m.opener == sheets::Opener::RealEstateCost ? 100 : 95);
        want << zoom << ' ' << (m.blackAndWhite ? "True" : "False") << " portrait True True False\n";
        auto num = [](double v) {
            std::ostringstream o;
            o << v;
            std::string t = o.str();
            return t.find('.') == std::string::npos ? t + ".0" : t;
        };
        want << num(tall) << ' ' << num(m.rowHeight) << ' ' << num(m.rowHeight) << '\n';
        for (std::size_t c = 0; c < m.widths.size(); ++c) {
            char w[32];
            std::snprintf(w, sizeof w, "%s%.2f", c ? "," : "", m.widths[c]);
            want << w;
        }
        want << "\nTrue 3 None\n";
        EXPECT_EQ(got, want.str());
    }
}

// What prints of the output sheet: the print area stays as the template has it (none), and each form
// prints on a page of its own, from its first row down past the last row that holds anything, from
// column A across its columns; the columns out to the mark count in IV and the building estimate's
// empty rows below its form hold nothing and do not print.
TEST(OutsideChecks, EachFormPrintsOnAPageOfItsOwn)
{
    Folder dir;
    for (const auto& made : makeAll(dir.path, true)) {
        const auto& m = *made.member;
        SCOPED_TRACE(std::string(m.outputSheet));
        auto engine = std::make_shared<calc::FormulaEngine>();
        auto loaded = office::files::loadWorkbookFile(made.file, engine);
        const calc::Sheet& sheet = *loaded.book->findSheet(m.outputSheet);
        EXPECT_TRUE(sheet.pageSetup().printArea.empty());
        const auto layout = calc::paginate(sheet);
        ASSERT_EQ(layout.pageCount(), 3);
        const int lastColumn =
            calc::parseA1(std::string(m.lowerColumn.empty() ? m.lastColumn : m.lowerColumn) + "1")
                .value()
                .topLeft()
                .col;
        for (int k = 0; k < 3; ++k) {
            const int first = 1 + k * m.formRows(), last = (k + 1) * m.formRows();
            int filled = 0; // the form's last row that holds something
            sheet.cells().forCells(calc::Range{first, 1, last, lastColumn},
                                   [&](calc::CellPos p, const calc::Cell& c) {
                                       if (c.hasContent()) filled = std::max(filled, p.row);
                                   });
            const auto& area = layout.pages[k].area;
            EXPECT_EQ(layout.pages[k].number, k + 1);
            EXPECT_EQ(area.row1, first) << "form " << k + 1;
            EXPECT_GE(area.row2, filled) << "form " << k + 1;
            EXPECT_LE(area.row2, last) << "form " << k + 1;
            EXPECT_EQ(area.col1, 1) << "form " << k + 1;
            EXPECT_GE(area.col2, lastColumn) << "form " << k + 1;
        }
    }
}

TEST(OutsideChecks, LibreOfficeRecalculatesToOurValues)
{
    if (!have("command -v soffice") || loRecalc().empty()) GTEST_SKIP() << "no LibreOffice";
    Folder dir;
    SheetsWorld reader; // our values, read back from the saved files
    for (const auto& made : makeAll(dir.path)) {
        const auto& m = *made.member;
        SCOPED_TRACE(std::string(m.outputSheet));
        ASSERT_EQ(std::system(("'" + loRecalc() + "' '" + made.file + "' '" + (dir.path / "out").string() +
                               "' >/dev/null 2>&1")
                                  .c_str()),
                  0);
        const std::string base = fs::path(made.file).stem().string();
        std::ifstream csv(dir.path / "out" / (base + "-" + std::string(m.outputSheet) + ".csv"));
        ASSERT_TRUE(csv) << "no CSV of the output sheet";
        std::vector<std::vector<std::string>> rows;
        for (std::string line; std::getline(csv, line);)
            rows.push_back(csvLine(line));

        auto engine = std::make_shared<calc::FormulaEngine>();
        auto loaded = office::files::loadWorkbookFile(made.file, engine);
        engine->attach(*loaded.book, base);
        engine->calculate();
        const auto& out = *loaded.book->findSheet(m.outputSheet);
        int compared = 0;
        out.cells().forCells(
            calc::Range{1, 1, 3 * m.formRows(), 26}, [&](calc::CellPos p, const calc::Cell& c) {
                if (!c.hasFormula() || !c.value.isNumber()) return;
                ASSERT_LT(static_cast<std::size_t>(p.row - 1), rows.size());
                const auto& line = rows[static_cast<std::size_t>(p.row - 1)];
                ASSERT_LT(static_cast<std::size_t>(p.col - 1), line.size());
                std::string text = line[static_cast<std::size_t>(p.col - 1)];
                std::erase(text, ',');
                const bool percent = !text.empty() && text.back() == '%';
                const double theirs = std::strtod(text.c_str(), nullptr) / (percent ? 100 : 1);
                const double ours = c.value.number();
                // LibreOffice writes what it displays: compare at the shown precision.
                const auto dot = text.find('.');
                const int decimals =
                    dot == std::string::npos ? 0 : static_cast<int>(text.size() - dot - 1 - percent);
                const double shown = 0.5 * std::pow(10.0, -decimals - (percent ? 2 : 0));
                EXPECT_NEAR(theirs, ours, shown + 1e-9 * std::abs(ours))
                    << calc::formatA1(calc::Range::cell(p)) << " LibreOffice shows " << line[p.col - 1];
                ++compared;
            });
        EXPECT_GT(compared, 6) << "formulas compared";
        engine->detach(*loaded.book);
    }
}

// Printed by LibreOffice, each of the three forms fills one page and nothing else prints: the site
// surveys rely on the office's own page breaks after the one manual break. 宋体 is missing here and
// the substitute has wider digits, so a private font setting maps it to a CJK font of the same
// metrics class.
TEST(OutsideChecks, LibreOfficePrintsOneFormPerPage)
{
    if (!have("command -v soffice") || !have("command -v pdfinfo") || !have("command -v pdftotext") ||
        output("fc-list 'Noto Sans Mono CJK SC'").empty())
        GTEST_SKIP() << "no LibreOffice, poppler or Noto Sans Mono CJK SC";
    Folder dir;
    std::ofstream(dir.path / "fonts.conf")
        << "<?xml version=\"1.0\"?><!DOCTYPE fontconfig SYSTEM \"fonts.dtd\"><fontconfig>"
           "<include ignore_missing=\"yes\">/etc/fonts/fonts.conf</include>"
           "<alias binding=\"same\"><family>宋体</family><prefer><family>Noto Sans Mono CJK SC</family>"
           "</prefer></alias></fontconfig>\n";
    for (const auto& made : makeAll(dir.path, true)) {
        const auto& m = *made.member;
        SCOPED_TRACE(std::string(m.outputSheet));
        const std::string pdfDir = (dir.path / "pdf").string();
        ASSERT_EQ(std::system(("FONTCONFIG_FILE='" + (dir.path / "fonts.conf").string() +
                               "' soffice -env:UserInstallation=file://" + (dir.path / "profile").string() +
                               " --headless --convert-to pdf --outdir '" + pdfDir + "' '" + made.file +
                               "' >/dev/null 2>&1")
                                  .c_str()),
                  0);
        const std::string pdf = pdfDir + "/" + fs::path(made.file).stem().string() + ".pdf";
        const std::string info = output("pdfinfo '" + pdf + "'");
        EXPECT_NE(info.find("Pages:           3\n"), std::string::npos) << info;
        EXPECT_NE(info.find(m.templateSheet == "新概算表" ? "(A3)" : "(A4)"), std::string::npos) << info;
        const std::string text = output("pdftotext -layout '" + pdf + "' -");
        if (!m.breakRow) {
            // Each calculation form prints whole, down to its signature line.
            std::size_t from = 0;
            for (int page = 1; page <= 3; ++page) {
                const std::size_t end = text.find('\f', from);
                const std::string body =
                    text.substr(from, end == std::string::npos ? std::string::npos : end - from);
                EXPECT_NE(body.find("评估人员："), std::string::npos) << "page " << page;
                if (end == std::string::npos) break;
                from = end + 1;
            }
            continue;
        }
        // Each survey page starts with its form's title and ends with its signature line.
        std::size_t from = 0;
        for (int page = 1; page <= 3; ++page) {
            const std::size_t end = text.find('\f', from);
            const std::string body =
                text.substr(from, end == std::string::npos ? std::string::npos : end - from);
            EXPECT_NE(body.find(m.templateSheet == "房屋现勘表"   ? "房屋建筑物现场勘察表"
                                : m.templateSheet == "设备调查表" ? "机器设备状况调查表"
                                                                  : "运输车辆状况调查表"),
                      std::string::npos)
                << "page " << page;
            EXPECT_NE(body.find("勘察人员："), std::string::npos) << "page " << page;
            if (end == std::string::npos) break;
            from = end + 1;
        }
    }
}

} // namespace
