// A text that a cell keeps as text comes back into the editor so that Enter without a change leaves
// the cell as it was: behind its apostrophe where it was typed behind one, however the editing
// starts (F2, a double click, the formula bar).

#include "fixture.h"

#include <QLineEdit>

using namespace wintest;

namespace {

struct Way
{
    const char* name;
    // Starts editing the active cell, returns what the editor shows, and presses Enter.
    std::function<std::string(Office&)> editAndEnter;
};

std::string inGrid(Office& o, const std::function<void()>& start)
{
    start();
    if (!o.grid().editing()) return "(no editor)";
    const std::string shown = o.grid().editor()->text().toStdString();
    QTest::keyClick(o.grid().editor(), Qt::Key_Return);
    return shown;
}

const std::vector<Way> kWays = {
    {"F2", [](Office& o) { return inGrid(o, [&] { o.key(Qt::Key_F2); }); }},
    {"double click",
     [](Office& o) {
         return inGrid(o, [&] {
             QTest::mouseDClick(o.grid().viewport(), Qt::LeftButton, {},
                                o.grid().cellRect(o.at("B2")).center());
         });
     }},
    {"formula bar",
     [](Office& o) {
         const std::string shown = o.window().formulaBar().text().toStdString();
         QTest::keyClick(&o.window().formulaBar(), Qt::Key_Return);
         return shown;
     }},
};

} // namespace

TEST(KeptText, EditingAndEnterLeaveTheCellAsItWas)
{
    struct Case
    {
        const char* typed;
        bool textFormat; // B2 formatted as Text before typing
        const char* shown;
        Variant value;
        const char* prefix;
    };
    const std::vector<Case> cases = {
        {"'001", false, "'001", Variant("001"), "'"},
        {"'1-2", false, "'1-2", Variant("1-2"), "'"},
        {"'6222021234567890123", false, "'6222021234567890123", Variant("6222021234567890123"), "'"},
        {"'=1+1", false, "'=1+1", Variant("=1+1"), "'"},
        {"'张三", false, "'张三", Variant("张三"), "'"},
        {"001", true, "001", Variant("001"), ""}, // a Text cell keeps it without the mark
        {"12.5", false, "12.5", Variant(12.5), ""},
    };
    for (const auto& way : kWays)
        for (const auto& k : cases) {
            Office o;
            const std::string what = std::string(way.name) + ": " + k.typed;
            if (k.textFormat) o.sheet().Range("B2").setNumberFormat("@");
            o.type("B2", QString::fromUtf8(k.typed));
            o.click("B2");
            EXPECT_EQ(way.editAndEnter(o), k.shown) << what;
            EXPECT_EQ(o.value("B2"), k.value) << what;
            EXPECT_EQ(o.sheet().Range("B2").PrefixCharacter(), k.prefix) << what;
        }
}
