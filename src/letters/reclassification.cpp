#include "letters/reclassification.h"

#include "office/automation/failure.h"
#include "office/automation/vb.h"
#include "tables/pages.h"
#include "tables/subtotals.h"
#include "workbook/project.h"
#include "workbook/protection.h"
#include "workbook/registry.h"

#include <optional>

namespace letters {

namespace vb = office::vb;
namespace xl = office::xl;
using office::holds;
using office::skip;
using office::Variant;
using workbook::isBlank;
using workbook::sameText;

namespace {

// The six tables the reclassification works between, found by name so that a table the user
// defined above them cannot shift them.
constexpr std::string_view kAccountTables[] = {"应收账款", "预付账款", "其他应收款", "应付账款", "预收账款", "其他应付款"};

std::string at(char column, long row)
{
    return std::string(1, column) + std::to_string(row);
}

char firstOf(const Variant& v)
{
    const std::string s = vb::CStr(v);
    if (s.empty()) throw office::Error(1004, "Method 'Range' of object '_Worksheet' failed");
    return s.front();
}

char lastOf(const Variant& v)
{
    const std::string s = vb::CStr(v);
    if (s.empty()) throw office::Error(1004, "Method 'Range' of object '_Worksheet' failed");
    return s.back();
}

bool blankName(const xl::Worksheet& sheet, long row)
{
    return vb::Trim(vb::CStr(sheet.Range(at('B', row)).Value())).empty();
}

} // namespace

std::vector<MapEntry> parseColumnMap(std::string_view map)
{
    // By characters, not bytes: a full-width separator ("，", "、") is one character like ",".
    const auto column = [](const std::string& ch) { return ch.size() == 1 ? ch.front() : '\0'; };
    std::vector<MapEntry> entries;
    std::string rest(map);
    while (!rest.empty() && entries.size() < 25) {
        const bool move = vb::Left(rest, 1) == "-";
        const std::string entry = vb::Mid(rest, move ? 2 : 1, 2);
        const long next = move ? 5 : 4;
        rest = vb::Len(rest) >= next ? vb::Mid(rest, next) : std::string();
        if (entry.empty()) break;
        entries.push_back({column(vb::Left(entry, 1)), column(vb::Right(entry, 1)), move});
    }
    return entries;
}

void EnableReclassificationTables(shell::Context& cx)
{
    xl::Application app;
    if (!skip([&] { app = cx.attachExcel(); })) return;
    if (holds([&] { return !workbook::isProjectWorkbook(app) || workbook::hasKind(app, workbook::WorkbookKind::Letter); }))
        return;
    skip([&] { workbook::unprotectSheet(workbook::paramSheet(app)); });
    skip([&] { workbook::unprotectWorkbook(app.ActiveWorkbook()); });
    skip([&] { app.setScreenUpdating(false); });
    for (auto table : kAccountTables) {
        long row = 0;
        skip([&] { row = workbook::FindTableRow(cx, table); });
        if (row == 0) continue;
        skip([&] {
            auto params = workbook::paramSheet(app);
            if (sameText(params.Range("F" + std::to_string(row)).Value(), "√")) return;
            params.Range("F" + std::to_string(row)).setValue("√");
            params.Range("B" + std::to_string(row)).Font().setColorIndex(3);
            app.ActiveWorkbook().Worksheets(params.Range("B" + std::to_string(row)).Value()).setVisible(true);
        });
    }
    skip([&] { workbook::protectSheetPasswordOnly(workbook::paramSheet(app)); });
    skip([&] { workbook::protectWorkbook(app.ActiveWorkbook()); });
    skip([&] { app.setScreenUpdating(true); });
}

void StartReclassification(shell::Context& cx)
{
    xl::Application app;
    if (!skip([&] { app = cx.attachExcel(); })) return;
    if (holds([&] { return !workbook::isProjectWorkbook(app); })) return;
    if (holds([&] { return workbook::isIncomeOrMarketProject(app); }))
        return;
    EnableReclassificationTables(cx);
    cx.ui().show<Form14>(forms::vbModeless, cx);
}

void ReclassifyNegativeBalances(shell::Context& cx, const std::string& table)
{
    auto app = cx.attachExcel();
    auto source = app.ActiveWorkbook().Worksheets(table);
    source.Select();
    const auto setting = [&](const char* column) { return workbook::GetTableSetting(cx, column); };
    const Variant balance = setting("M"), map = setting("Q"), targetNote = setting("AT"), sourceNote = setting("AU");
    const std::string counterpart = vb::CStr(setting("P"));
    const std::string ownName = vb::CStr(setting("B"));
    tables::RemovePageSubtotals(cx);
    const long sourcePages = vb::CLng(setting("I"));

    auto target = app.ActiveWorkbook().Worksheets(counterpart);
    target.Select();
    tables::RemovePageSubtotals(cx);
    long targetPages = vb::CLng(workbook::GetTableSetting(cx, "I"));

    // The next empty row of the counterpart from `from` on, a page added when the table is full.
    const auto nextFreeRow = [&](long from) {
        long f = from;
        while (f <= 25 * targetPages + 7 && !blankName(target, f))
            ++f;
        if (f > 25 * targetPages + 7) {
            tables::AddPage(cx);
            ++targetPages;
        }
        return f;
    };
    std::optional<long> f;
    for (long r = 8; r <= 25 * sourcePages + 7; ++r) {
        const char b = firstOf(balance);
        const Variant amount = source.Range(at(b, r)).Value();
        if (!amount.isNumber() || amount.number() >= 0) continue;
        source.Range(at(static_cast<char>(b + 1), r)).setValue(0.0);
        // A blank row left in the counterpart takes the next row; rows in use are never written over.
        f = nextFreeRow(f ? *f + 1 : 8);
        for (const auto& e : parseColumnMap(vb::CStr(map))) {
            const Variant value = source.Range(at(e.source, r)).Value();
            if (!e.move) {
                target.Range(at(e.target, *f)).setValue(workbook::asTheyAre(value));
                continue;
            }
            target.Range(at(e.target, *f)).setValue(-vb::CDbl(value));
            target.Range(at(lastOf(targetNote), *f)).setValue("从" + ownName + "调入");
            source.Range(at(firstOf(sourceNote), r)).setValue("调出到" + counterpart);
            source.Range(at(e.source, r)).setValue(Variant());
        }
    }
}

Form14::Form14(shell::Context& cx) : Form("Form14"), cx_(cx)
{
    setCaption("财务重分类");
    setClientSize(4680, 3420);
    List1.onClick([this] { List1_Click(); });
    Command1.onClick([this] { Command1_Click(); });
    Command2.onClick([this] { Command2_Click(); });
}

void Form14::Form_Initialize()
{
    skip([&] {
        auto app = cx_.attachExcel();
        auto settings = workbook::settingsSheet(app);
        auto params = workbook::paramSheet(app);
        const long last = vb::CLng(settings.Range("B3").Value()) - 3;
        for (long i = 10; i <= last; ++i) {
            const std::string row = std::to_string(i);
            if (isBlank(settings.Range("P" + row).Value())) continue;
            List1.addItem(vb::CStr(params.Range("B" + row).Value()));
            List1.setSelected(List1.listCount() - 1, !isBlank(settings.Range("Q" + row).Value()));
        }
    });
    Command1.setEnabled(true);
    Command2.setEnabled(true);
}

void Form14::List1_Click()
{
    Command1.setEnabled(true);
}

void Form14::Command1_Click()
{
    cx_.attachExcel(); // without an office the boundary ends the click
    const int chosen = List1.listIndex();
    const std::string table = chosen >= 0 && List1.selected(chosen) ? List1.list(chosen) : std::string();
    if (!table.empty()) skip([&] { ReclassifyNegativeBalances(cx_, table); });
    unload();
}

void Form14::Command2_Click()
{
    unload();
}

} // namespace letters
