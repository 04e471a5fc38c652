// What a save keeps of a workbook another program wrote: texts with edge blanks, the file's own
// palette and the system colours, every fill pattern, blank cells formatted apart from their row or
// column, phonetic runs and names whose reference is gone. The file is made here (the XML another
// writer would write), opened and saved, and both are read by openpyxl and by LibreOffice.
#include "support.h"
#include "support/libreoffice.h"

#include "office/files/workbook_file.h"

#include <gtest/gtest.h>

#include <sstream>

namespace {

using namespace office;
using namespace filestest;

// `make PATH` writes the workbook; `look PATH` prints every cell's value and look (colours through
// the file's palette), the names, whether the formatted blanks are there, texts whose edge blanks
// are not marked to be kept, and the phonetic runs.
const char* kScript = R"PY(
import sys, zipfile, openpyxl

def make(path):
    ns = 'xmlns="http://schemas.openxmlformats.org/spreadsheetml/2006/main"'
    rns = 'xmlns:r="http://schemas.openxmlformats.org/officeDocument/2006/relationships"'
    # the default palette, with three entries of the file's own
    palette = ['FF000000', 'FFFFFFFF', 'FFFF0000', 'FF00FF00', 'FF0000FF', 'FFFFFF00', 'FFFF00FF', 'FF00FFFF'] * 8
    palette[9], palette[10], palette[23] = 'FFD3D3D3', 'FFDD0806', 'FFAAAAAA'
    colors = '<colors><indexedColors>' + ''.join('<rgbColor rgb="%s"/>' % c for c in palette) + '</indexedColors></colors>'
    fills = ['<patternFill patternType="none"/>', '<patternFill patternType="gray125"/>',
             '<patternFill patternType="solid"><fgColor indexed="9"/><bgColor indexed="64"/></patternFill>',
             '<patternFill patternType="solid"><fgColor indexed="65"/><bgColor indexed="64"/></patternFill>',
             '<patternFill patternType="lightUp"><fgColor indexed="10"/><bgColor indexed="9"/></patternFill>',
             '<patternFill patternType="darkGrid"><fgColor rgb="FF00B050"/></patternFill>',
             '<patternFill patternType="gray125"><fgColor indexed="12"/></patternFill>',
             '<patternFill patternType="solid"><fgColor rgb="FFFFC000"/><bgColor indexed="64"/></patternFill>']
    borders = ['<left/><right/><top/><bottom/><diagonal/>',
               '<left style="thin"><color indexed="23"/></left><right/><top/><bottom/><diagonal/>',
               '<left style="thin"><color indexed="65"/></left><right/><top/><bottom/><diagonal/>']
    fonts = ['<sz val="11"/><name val="Calibri"/>', '<b/><sz val="11"/><color indexed="10"/><name val="Calibri"/>',
             '<b/><sz val="11"/><name val="Calibri"/>', '<sz val="11"/><color indexed="64"/><name val="Calibri"/>']
    xfs = [(0, 0, 0), (1, 0, 0), (0, 2, 0), (0, 3, 0), (0, 4, 0), (0, 5, 0), (0, 6, 0), (0, 0, 1), (0, 0, 2),
           (0, 7, 0), (2, 0, 0), (3, 0, 0)]
    styles = ('<styleSheet %s><fonts count="%d">%s</fonts><fills count="%d">%s</fills><borders count="%d">%s</borders>'
              '<cellStyleXfs count="1"><xf numFmtId="0" fontId="0" fillId="0" borderId="0"/></cellStyleXfs>'
              '<cellXfs count="%d">%s</cellXfs><cellStyles count="1"><cellStyle name="Normal" xfId="0" builtinId="0"/></cellStyles>%s</styleSheet>') % (
        ns, len(fonts), ''.join('<font>%s</font>' % f for f in fonts), len(fills), ''.join('<fill>%s</fill>' % f for f in fills),
        len(borders), ''.join('<border>%s</border>' % b for b in borders), len(xfs),
        ''.join('<xf numFmtId="0" fontId="%d" fillId="%d" borderId="%d" xfId="0"/>' % x for x in xfs), colors)
    strings = ['<t xml:space="preserve">Names of Parties:      vs. </t>',
               '<r><rPr><b/></rPr><t xml:space="preserve">bold </t></r><r><t> tail </t></r>',
               '<t>東京</t><rPh sb="0" eb="2"><t>トウキョウ</t></rPh><phoneticPr fontId="0" type="noConversion"/>',
               '<t>x</t>']
    sst = '<sst %s count="%d" uniqueCount="%d">%s</sst>' % (ns, len(strings), len(strings), ''.join('<si>%s</si>' % s for s in strings))
    rows = [
        '<row r="1"><c r="A1" s="1" t="s"><v>0</v></c><c r="B1" t="str"><f>MID(A1,18,10)</f><v xml:space="preserve">      vs. </v></c>'
        '<c r="C1" t="str"><f>LEFT(A2,0)&amp;" "</f><v xml:space="preserve"> </v></c><c r="D1" s="0"/><c r="E1" s="0"><v>5</v></c></row>',
        '<row r="2">' + ''.join('<c r="%s2" s="%d" t="s"><v>3</v></c>' % (col, s) for col, s in zip('ABCDEFG', range(2, 9))) + '</row>',
        '<row r="3" s="9" customFormat="1"><c r="A3" s="9" t="s"><v>3</v></c><c r="B3" s="0"/><c r="C3" s="11" t="s"><v>3</v></c></row>',
        '<row r="4"><c r="A4" t="s"><v>1</v></c><c r="B4" t="s"><v>2</v></c>'
        '<c r="C4" t="inlineStr"><is><t xml:space="preserve">  inline  </t></is></c></row>',
    ]
    sheet = ('<worksheet %s %s><cols><col min="4" max="4" width="12" style="10" customWidth="1"/></cols>'
             '<sheetData>%s</sheetData></worksheet>') % (ns, rns, ''.join(rows))
    workbook = ('<workbook %s %s><sheets><sheet name="S" sheetId="1" r:id="rId1"/></sheets><definedNames>'
                '<definedName name="Gone" localSheetId="0">#REF!</definedName>'
                '<definedName name="Lost">S!#REF!</definedName><definedName name="_xlnm.Print_Area" localSheetId="0">#REF!</definedName></definedNames></workbook>') % (ns, rns)
    ct = ('<Types xmlns="http://schemas.openxmlformats.org/package/2006/content-types">'
          '<Default Extension="rels" ContentType="application/vnd.openxmlformats-package.relationships+xml"/>'
          '<Default Extension="xml" ContentType="application/xml"/>'
          '<Override PartName="/xl/workbook.xml" ContentType="application/vnd.openxmlformats-officedocument.spreadsheetml.sheet.main+xml"/>'
          '<Override PartName="/xl/worksheets/sheet1.xml" ContentType="application/vnd.openxmlformats-officedocument.spreadsheetml.worksheet+xml"/>'
          '<Override PartName="/xl/styles.xml" ContentType="application/vnd.openxmlformats-officedocument.spreadsheetml.styles+xml"/>'
          '<Override PartName="/xl/sharedStrings.xml" ContentType="application/vnd.openxmlformats-officedocument.spreadsheetml.sharedStrings+xml"/></Types>')
    rel = 'http://schemas.openxmlformats.org/officeDocument/2006/relationships/'
    rels = ('<Relationships xmlns="http://schemas.openxmlformats.org/package/2006/relationships">'
            '<Relationship Id="rId1" Type="%sofficeDocument" Target="xl/workbook.xml"/></Relationships>') % rel
    wbrels = ('<Relationships xmlns="http://schemas.openxmlformats.org/package/2006/relationships">'
              '<Relationship Id="rId1" Type="%sworksheet" Target="worksheets/sheet1.xml"/>'
              '<Relationship Id="rId2" Type="%sstyles" Target="styles.xml"/>'
              '<Relationship Id="rId3" Type="%ssharedStrings" Target="sharedStrings.xml"/></Relationships>') % (rel, rel, rel)
    with zipfile.ZipFile(path, 'w') as z:
        for name, data in [('[Content_Types].xml', ct), ('_rels/.rels', rels), ('xl/workbook.xml', workbook),
                           ('xl/_rels/workbook.xml.rels', wbrels), ('xl/styles.xml', styles),
                           ('xl/sharedStrings.xml', sst), ('xl/worksheets/sheet1.xml', sheet)]:
            z.writestr(name, '<?xml version="1.0" encoding="UTF-8" standalone="yes"?>\n' + data)

def look(path):
    wb = openpyxl.load_workbook(path, data_only=True)
    ws = wb['S']
    palette = wb._colors
    def colour(c):
        if c is None: return '-'
        if c.type == 'indexed':
            i = c.indexed
            return 'system %d' % i if i >= 64 else palette[i]
        if c.type == 'theme': return 'theme %d %.4f' % (c.theme, c.tint)
        return c.rgb
    # before anything reads a cell, which would make it
    print('blank cells kept', (1, 4) in ws._cells, (3, 2) in ws._cells)
    for row in ws.iter_rows(min_row=1, max_row=4, max_col=7):
        for c in row:
            print(c.coordinate, repr(c.value), 'bold' if c.font.b else '-', colour(c.font.color), c.fill.fill_type,
                  colour(c.fill.fgColor) if c.fill.fill_type else '-', colour(c.fill.bgColor) if c.fill.fill_type not in (None, 'solid') else '-',
                  c.border.left.style, colour(c.border.left.color))
    import re
    with zipfile.ZipFile(path) as z:
        names = re.findall(r'<definedName ([^>]*)>([^<]*)<', z.read('xl/workbook.xml').decode())
    for line in sorted(' '.join(sorted(a for a in attrs.split() if a.startswith(('name=', 'localSheetId=')))) + ' ' + text
                       for attrs, text in names):
        print('name', line)
    # texts with edge blanks that do not say they keep them (readers may trim them)
    with zipfile.ZipFile(path) as z:
        sst = z.read('xl/sharedStrings.xml').decode()
        parts = sst + z.read('xl/worksheets/sheet1.xml').decode()
    bare = [m.group(0) for m in re.finditer(r'<(t|v)>(\s[^<]*|[^<]*\s)</(t|v)>', parts)]
    print('unmarked edge blanks', bare)
    print('phonetic', sst.count('<rPh'), 'トウキョウ' in sst)

{'make': make, 'look': look}[sys.argv[1]](sys.argv[2])
)PY";

std::string withoutLine(const std::string& text, const std::string& start)
{
    std::istringstream in(text);
    std::string out, line;
    while (std::getline(in, line))
        if (line.rfind(start, 0) != 0) out += line + "\n";
    return out;
}

TEST(WhatASaveKeeps, OtherProgramsReadOurSaveAsTheyReadTheOriginal)
{
    if (run(std::string(kSystemPython) + " -c 'import openpyxl'").status != 0) GTEST_SKIP() << "no openpyxl";
    ScratchDir dir;
    writeFile(dir.file("kept.py"), kScript);
    const std::string python = std::string(kSystemPython) + " " + dir.file("kept.py");
    const auto theirs = dir.file("theirs.xlsx"), ours = dir.file("ours.xlsx");
    ASSERT_EQ(run(python + " make " + theirs).status, 0);
    auto loaded = files::loadWorkbookFile(theirs, std::make_shared<calc::FormulaHooks>());
    files::saveWorkbookFile(*loaded.book, ours);

    const auto before = run(python + " look " + theirs), after = run(python + " look " + ours);
    ASSERT_EQ(before.status, 0) << before.output;
    ASSERT_EQ(after.status, 0) << after.output;
    // the original leaves one run's blanks unmarked, as careless writers do; ours marks every one
    EXPECT_NE(before.output.find("unmarked edge blanks ['<t> tail </t>']"), std::string::npos)
        << before.output;
    EXPECT_NE(after.output.find("unmarked edge blanks []"), std::string::npos) << after.output;
    EXPECT_EQ(withoutLine(after.output, "unmarked"), withoutLine(before.output, "unmarked"));
    for (const char* seen :
         {"A1 'Names of Parties:      vs. ' bold FFDD0806", "C2 'x' - - lightUp FFDD0806 FFD3D3D3",
          "B2 'x' - - solid system 65", "G2 'x' - - None - - thin system 65", "blank cells kept True True",
          "name localSheetId=\"0\" name=\"Gone\" #REF!",
          "name localSheetId=\"0\" name=\"_xlnm.Print_Area\" #REF!", "phonetic 1 True"})
        EXPECT_NE(before.output.find(seen), std::string::npos) << seen << "\n" << before.output;

    if (run("command -v soffice").status != 0) GTEST_SKIP() << "no LibreOffice";
    // LibreOffice's save of each, read the same way: what it made of the colours, fills and blanks
    std::string looks[2];
    for (int i = 0; i < 2; ++i) {
        const std::string name = i == 0 ? "theirs" : "ours";
        const auto out = dir.file("lo" + name);
        const auto result = testsupport::runLibreOffice(
            "soffice -env:UserInstallation=file://" + dir.file("profile") +
                " --headless --norestore --convert-to xlsx:'Calc MS Excel 2007 XML' --outdir '" + out +
                "' '" + dir.file(name + ".xlsx") + "'",
            out + "/" + name + ".xlsx");
        ASSERT_EQ(result.status, 0) << result.output;
        const auto look = run(python + " look " + out + "/" + name + ".xlsx");
        ASSERT_EQ(look.status, 0) << look.output;
        looks[i] = withoutLine(look.output, "unmarked");
    }
    EXPECT_EQ(looks[1], looks[0]);
    EXPECT_NE(looks[0].find("A1 'Names of Parties:      vs. ' bold"), std::string::npos) << looks[0];
}

} // namespace
