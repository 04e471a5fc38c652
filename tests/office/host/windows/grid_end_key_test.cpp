// Ctrl+End goes to the last cell of the used area that the user can see: a hidden last row or
// column of the used area leaves the active cell on the last shown one before it.

#include "fixture.h"

using namespace wintest;

TEST(GridKeys, CtrlEndStopsOnTheLastShownRowAndColumn)
{
    forms::testing::qtApp();
    struct Case
    {
        const char* name;
        std::vector<const char*> filled;
        std::vector<const char*> hidden; // whole rows or columns, as "5:5" or "E:E"
        const char* active;
    };
    const Case cases[] = {
        {"nothing hidden", {"B2", "E3"}, {}, "$E$3"},
        {"the last column hidden", {"B2", "E3"}, {"E:E"}, "$D$3"},
        {"the last row hidden", {"B2", "E3"}, {"3:3"}, "$E$2"},
        {"both hidden, with hidden ones before them", {"B2", "F6"}, {"E:F", "5:6"}, "$D$4"},
    };
    for (const auto& c : cases) {
        Office o;
        auto s = o.sheet();
        for (const char* a1 : c.filled)
            s.Range(a1).setValue(1.0);
        for (const char* range : c.hidden)
            s.Range(range).setHidden(true);
        o.windows->sync();
        o.click("A1");
        o.key(Qt::Key_End, Qt::ControlModifier);
        EXPECT_EQ(o.xl.ActiveCell().Address(), c.active) << c.name;
    }
}
