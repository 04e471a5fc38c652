#include "fieldtool/form1.h"

#include "office/automation/failure.h"
#include "office/automation/vb.h"
#include "workbook/project.h"

#include <array>

namespace fieldtool {

namespace vb = office::vb;
namespace wd = office::wd;
namespace xl = office::xl;
using office::holds;
using office::skip;
using office::Variant;

namespace {

constexpr std::string_view kNoSpreadsheetMsg = "Excel没有启动，请启动Excel并打开项目表之后在使用本功能。";
constexpr std::string_view kNotAProjectMsg = "当前表不是标准的项目表，请打开标准的项目表之后才能使用本功能。";
constexpr std::string_view kItemsDifferMsg =
    "当前项目表中的科目与列表不一致，无法插入！请关闭范稿后重新打开。";
constexpr std::string_view kNoWordToInsertMsg = "WORD没有启动，请先启动WORD文档系统才能插入域！";
constexpr const char* kTitle = "提示";
constexpr const char* kWordTitle = "提示！"; // the full-width mark, as the template buttons have it

constexpr int kFirstItemRow = 2;
constexpr int kLastItemRow = 93;

struct Measure
{
    const char* name;
    const char* placeholderColumn; // of sheet "bg"; the refresh's value columns are J K L M P Q
};
constexpr std::array<Measure, 6> kMeasures{{
    {"账面原值", "D"},
    {"账面净值", "E"},
    {"评估原值", "F"},
    {"评估净值", "G"},
    {"增值额", "N"},
    {"增值率", "O"},
}};

std::string cell(const char* column, int row)
{
    return column + std::to_string(row);
}

// Each workbook made from the program's templates has the project marker in "cs"!D1.
bool isProject(const xl::Workbook& book)
{
    return workbook::sameText(book.Worksheets(std::string(workbook::kSettingsSheet)).Range("D1").Value(),
                              workbook::kProjectMarker);
}

} // namespace

Form1::Form1(shell::Context& cx, OpenFile openFile) : Form("Form1"), cx_(cx), openFile_(std::move(openFile))
{
    setCaption("定义范稿");
    setClientSize(5670, 2220);
    // Design texts only: neither chooses an entry.
    Combo1.setText("Combo1");
    Combo2.setText("账面原值");
    for (const Measure& m : kMeasures)
        Combo2.addItem(m.name);

    Command3.setToolTipText("打开范稿");
    Command4.setToolTipText("打开说明模板");
    Command6.setToolTipText("打开房屋建筑物范稿");
    Command2.setToolTipText("详细帮助信息");
    // Pictures of the program's resources (16 × 16).
    setIcon(":/fieldtool/report.xpm");
    Command3.setPicture(":/fieldtool/report.xpm");
    Command4.setPicture(":/fieldtool/description.xpm");
    Command6.setPicture(":/fieldtool/building.xpm");
    Command2.setPicture(":/fieldtool/help.xpm");

    setTabOrder({&Frame1, &Command1, &Label1, &Combo1, &Label2, &Combo2, &Command3, &Command5, &Command2,
                 &Command4, &Command6});

    Command1.onClick([this] { Command1_Click(); });
    Command2.onClick([this] { Command2_Click(); });
    Command3.onClick([this] { Command3_Click(); });
    Command4.onClick([this] { Command4_Click(); });
    Command5.onClick([this] { Command5_Click(); });
    Command6.onClick([this] { Command6_Click(); });
}

void Form1::Form_Initialize()
{
    xl::Application app;
    skip([&] { app = cx_.attachExcel(); });
    if (!office::valueOr([&] { return cx_.office().isRunning(); }, false)) {
        unload();
        cx_.ui().msgBox(kNoSpreadsheetMsg, forms::vbInformation, kTitle);
        return;
    }
    if (holds([&] { return !isProject(app.ActiveWorkbook()); })) {
        cx_.ui().msgBox(kNotAProjectMsg, forms::vbInformation, kTitle);
        unload();
        return;
    }
    // The column is read in one call (the office may be another process); the list ends at
    // the first empty cell, or one whose value has no text (an error value).
    Variant column;
    skip([&] {
        column = app.ActiveWorkbook()
                     .Worksheets("bg")
                     .Range(cell("I", kFirstItemRow) + ":" + cell("I", kLastItemRow))
                     .Value();
    });
    for (long r = 1; column.isArray() && r <= column.array().rows(); ++r) {
        const Variant& v = column.array()(r, 1);
        std::string item;
        if (workbook::isBlank(v) || !skip([&] { item = vb::CStr(v); })) break;
        Combo1.addItem(item);
    }
    if (Combo1.listCount() > 0) {
        Combo1.setListIndex(0);
        Combo2.setListIndex(0);
    }
}

void Form1::Command1_Click()
{
    xl::Application excel;
    if (!skip([&] { excel = cx_.attachExcel(); })) {
        cx_.ui().msgBox(kNoSpreadsheetMsg, forms::vbInformation, kTitle);
        return;
    }
    wd::Application word;
    if (!skip([&] { word = cx_.attachWord(); })) {
        cx_.ui().msgBox(kNoWordToInsertMsg, forms::vbInformation, kWordTitle);
        return;
    }
    std::string bookName, documentName;
    skip([&] { bookName = excel.ActiveWorkbook().Name(); });
    skip([&] { documentName = word.ActiveDocument().Name(); });

    const int item = Combo1.listIndex();
    const int measure = Combo2.listIndex();
    // A typed-over box chooses nothing.
    if (item < 0 || measure < 0 || measure >= static_cast<int>(kMeasures.size())) return;
    const int row = item + kFirstItemRow;

    // A field needs a placeholder: TITLE alone would show the document's own title, which no
    // refresh replaces.
    xl::Workbook book;
    if (holds([&] {
            book = excel.Workbooks()(bookName);
            return !isProject(book);
        })) {
        cx_.ui().msgBox(kNotAProjectMsg, forms::vbInformation, kTitle);
        return;
    }
    // The list was read at start and entries stand for rows by position: a workbook whose "bg"
    // lists other items there would get another item's placeholder without a word.
    if (holds([&] {
            return !workbook::sameText(book.Worksheets("bg").Range(cell("I", row)).Value(),
                                       Combo1.list(item));
        })) {
        cx_.ui().msgBox(kItemsDifferMsg, forms::vbInformation, kTitle);
        return;
    }
    std::string placeholder;
    skip([&] {
        placeholder =
            vb::CStr(book.Worksheets("bg").Range(cell(kMeasures[measure].placeholderColumn, row)).Value());
    });
    if (placeholder.empty()) return;
    skip([&] {
        auto selection = word.Documents()(documentName).ActiveWindow().Selection();
        selection.Fields().Add(selection.Range(), "TITLE " + placeholder);
    });
}

void Form1::openTemplate(std::string_view fileName, std::string_view wordNotRunning)
{
    wd::Application word;
    if (!skip([&] { word = cx_.attachWord(); })) {
        cx_.ui().msgBox(wordNotRunning, forms::vbInformation, kWordTitle);
        return;
    }
    // The template file itself, for editing: saving it rewrites the program's template.
    skip([&] { word.Documents().Open(cx_.programFile(fileName)); });
    skip([&] { word.setVisible(true); });
}

void Form1::Command3_Click()
{
    openTemplate("BG.dot", "WORD没有启动，请先启动WORD文档系统才能打开范稿！");
}

void Form1::Command4_Click()
{
    openTemplate("SM.dot", "WORD没有启动，请先启动WORD文档系统才能打开说明模板！");
}

void Form1::Command6_Click()
{
    openTemplate("FWBG.dot", "WORD没有启动，请先启动WORD文档系统才能打开房屋范稿！");
}

void Form1::Command2_Click()
{
    skip([&] { openFile_(cx_.programFile("help.chm")); });
}

void Form1::Command5_Click()
{
    unload();
}

Form1* ShowForm1(shell::Context& cx, OpenFile openFile)
{
    return cx.ui().show<Form1>(forms::vbModeless, cx, std::move(openFile));
}

} // namespace fieldtool
