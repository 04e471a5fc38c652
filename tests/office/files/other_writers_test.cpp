// Workbooks another program wrote, opened and saved here: what their owner gave them comes back as
// it was, read by that program again.
#include "support.h"

#include "office/calc/cell_edits.h"
#include "office/files/workbook_file.h"

#include <gtest/gtest.h>

namespace {

using namespace office;
using namespace filestest;

bool haveOpenpyxl()
{
    return run(std::string(kSystemPython) + " -c 'import openpyxl'").status == 0;
}

// Writes the workbook, then prints what the look of each cell is, one line each.
const char* kLook = R"PY(
import sys, openpyxl
from openpyxl.styles import Font, PatternFill, Border, Side, Color
def colour(c):
    if c is None: return '-'
    if c.type == 'theme': return 'theme %d tint %.4f' % (c.theme, c.tint)
    if c.type == 'indexed': return 'indexed %d tint %.4f' % (c.indexed, c.tint)
    return 'rgb %s tint %.4f' % (c.rgb, c.tint)
if sys.argv[1] == 'write':
    wb = openpyxl.Workbook()
    ws = wb.active
    ws.title = 'S'
    ws['A1'] = 'grey'
    ws['A1'].fill = PatternFill('solid', fgColor=Color(rgb='FFD9D9D9'))
    ws['A2'] = 'theme'
    ws['A2'].fill = PatternFill('solid', fgColor=Color(theme=4, tint=-0.249977111117893))
    ws['A2'].font = Font(name='Arial', size=10, color=Color(theme=1, tint=0.5))
    ws['A3'] = 'rgb'
    ws['A3'].font = Font(color='FF123456')
    ws['A3'].border = Border(left=Side(style='thin', color=Color(theme=5, tint=0.4)))
    ws['A4'] = 'palette'
    ws['A4'].font = Font(color='FFFF0000')
    ws['A5'] = 'plain'
    wb.save(sys.argv[2])
else:
    wb = openpyxl.load_workbook(sys.argv[2])
    ws = wb['S']
    normal = wb._fonts[0]
    print('normal', normal.name, normal.sz)
    for r in range(1, 6):
        c = ws.cell(row=r, column=1)
        # a font without face or size shows the Normal font's
        print(c.value, 'font', c.font.name or normal.name, c.font.sz or normal.sz, colour(c.font.color), 'fill', c.fill.fill_type,
              colour(c.fill.fgColor) if c.fill.fill_type else '-', 'border', colour(c.border.left.color))
)PY";

// Colours as given (RGB, theme with tint, a palette colour as RGB), fonts that leave out their face or
// size (openpyxl writes such), and the Normal font.
TEST(OtherWriters, ColoursAndTheNormalFontComeBackAsGiven)
{
    if (!haveOpenpyxl()) GTEST_SKIP() << "openpyxl is not installed";
    ScratchDir dir;
    const std::string script = dir.file("look.py"), theirs = dir.file("theirs.xlsx"), ours = dir.file("ours.xlsx");
    writeFile(script, kLook);
    const std::string python = std::string(kSystemPython) + " " + script;
    ASSERT_EQ(run(python + " write " + theirs).status, 0);
    const auto before = run(python + " read " + theirs);
    ASSERT_EQ(before.status, 0) << before.output;

    auto loaded = files::loadWorkbookFile(theirs, std::make_shared<calc::FormulaHooks>());
    files::saveWorkbookFile(*loaded.book, ours);
    const auto after = run(python + " read " + ours);
    ASSERT_EQ(after.status, 0) << after.output;
    EXPECT_EQ(after.output, before.output);
    EXPECT_NE(before.output.find("normal Calibri 11"), std::string::npos) << before.output;

    // a colour changed here is saved as the palette entry chosen
    calc::Sheet& sheet = loaded.book->sheetAt(0);
    calc::formatCells(*loaded.book, sheet, calc::Range::cell({1, 1}), [](calc::Style& s) { s.fill.colorIndex = 6; });
    files::saveWorkbookFile(*loaded.book, ours);
    const auto changed = run(python + " read " + ours);
    EXPECT_NE(changed.output.find("fill solid indexed 13 tint 0.0000"), std::string::npos) << changed.output;
}

} // namespace
