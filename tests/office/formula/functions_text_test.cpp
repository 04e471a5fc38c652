#include "function_fixture.h"

namespace office::formula::testing {
namespace {

const Variant kValue = CellError::Value, kDiv0 = CellError::Div0;

// Cases from Excel's own results unless marked otherwise.
TEST(TextFunctions, FindIsExactSearchIgnoresCaseAndTakesWildcards)
{
    FakeWorkbook wb;
    runCases(wb, {
        {"FIND", {"Ana", "Banana", 1}, kValue},
        {"SEARCH", {"Ana", "Banana", 1}, 2.0},
        {"FIND", {"ana", "Banana"}, 2.0},
        {"FIND", {"ana", "ana", 2}, kValue},
        {"SEARCH", {"Pen", "Roger Penrose", 3}, 7.0},
        {"FIND", {"Y", "Y not Y yes", 3}, 7.0},
        {"FIND", {"Hola", "你好 Hola", 1}, 4.0},
        {"SEARCH", {"国", "中国香港", 1}, 2.0},
        {"FIND", {"Jude", "Hey Jude", 17}, kValue},
        {"FIND", {2, 123, 1}, 2.0},
        {"SEARCH", {true, 3214, 1}, kValue},
        {"FIND", {"Hey", "Hey Jude", 0}, kValue},
        {"FIND", {"hey", "Ahey", 2}, 2.0},
        {"FIND", {"hey", "Ahey", 3}, kValue},
        {"FIND", {true, true, 1}, 1.0},
        {"FIND", {"ns??i", "Einstein", 1}, kValue},
        {"SEARCH", {"ns??i", "Einstein", 1}, 3.0},
        {"SEARCH", {"国?港", "中国香港", 1}, 2.0},
        {"SEARCH", {"ns*i", "Einstein", 1}, 3.0},
        {"SEARCH", {"ns?i", "Einstein", 1}, kValue},
        {"SEARCH", {"*~?", "Late?", 1}, 1.0},
        {"SEARCH", {"~?", "Late?", 1}, 5.0},
        {"SEARCH", {"La?", "Late?", 1}, 1.0},
        {"SEARCH", {"Lat???", "Late", 1}, kValue},
        {"SEARCH", {"~*", "Ho*la", 1}, 3.0},
        {"SEARCH", {"h", "Hello", 1}, 1.0},
        {"SEARCH", {"~~", "Hi ~Bang!", 1}, 4.0},
        {"FIND", {"~", "Hi ~Bang!", 1}, 4.0},
        {"SEARCH", {"~", "Hi ~Bang!", 1}, 1.0},   // a final "~" stands for nothing
        {"SEARCH", {"~d", "My dear", 1}, 4.0},    // "~" makes any character literal
        {"SEARCH", {"~~*", "Ho*la", 1}, kValue},
        {"FIND", {"", "abc", 2}, 2.0},            // ours: the empty text is found where the search starts
        {"FIND", {"a", "abc", 5}, kValue},
        {"FIND", {"😀", "a😀b"}, 2.0},             // ours: positions count UTF-16 units
        {"FIND", {"b", "a😀b"}, 4.0},
        {"SEARCH", {CellError::Div0, "x"}, kDiv0},
    });
}

TEST(TextFunctions, Substitute)
{
    FakeWorkbook wb;
    const char* text = "My old, very old fears";
    runCases(wb, {
        {"SUBSTITUTE", {"My old fears", "old", "new", 1}, "My new fears"},
        {"SUBSTITUTE", {text, "old", "new", 1}, "My new, very old fears"},
        {"SUBSTITUTE", {text, "old", "new"}, "My new, very new fears"},
        {"SUBSTITUTE", {text, "old", "new", 2}, "My old, very new fears"},
        {"SUBSTITUTE", {text, "old", "new", 3}, text},
        {"SUBSTITUTE", {text, "old", "new", 0}, kValue},
        {"SUBSTITUTE", {text, "old", "new", -1}, kValue},
        {"SUBSTITUTE", {text, "old", "new", "qwerty"}, kValue},
        {"SUBSTITUTE", {text, "OLD", "new"}, text},          // exact case
        {"SUBSTITUTE", {text, "", "new"}, text},
        {"SUBSTITUTE", {text, Variant(), "new", 1}, text},
        {"SUBSTITUTE", {text, "old", Variant(), 1}, "My , very old fears"},
        {"SUBSTITUTE", {text, "old", Variant()}, "My , very  fears"},
        {"SUBSTITUTE", {text, CellError::Div0, "new"}, kDiv0},
        {"SUBSTITUTE", {Variant(), "old", "new"}, ""},
        {"SUBSTITUTE", {123, 2, "qwerty"}, "1qwerty3"},
        {"SUBSTITUTE", {"O'Neil's", "'", "''"}, "O''Neil''s"},
        {"SUBSTITUTE", {"aaa", "aa", "b"}, "ba"},            // ours: occurrences do not overlap
    });
}

TEST(TextFunctions, LengthsAndSlicesCountUtf16Units)
{
    FakeWorkbook wb;
    runCases(wb, {
        {"LEN", {"A wonderful world"}, 17.0},
        {"LEN", {"園田 直子  "}, 7.0},
        {"LEN", {123}, 3.0},
        {"LEN", {Variant()}, 0.0},
        {"LEN", {true}, 4.0},
        {"LEN", {"分公司A😀"}, 6.0},                           // ours: outside the basic plane counts 2
        {"LEFT", {"A wonderful world"}, "A"},
        {"LEFT", {"A wonderful world", 3}, "A w"},
        {"LEFT", {"A wonderful world", 100}, "A wonderful world"},
        {"LEFT", {"A wonderful world", -1}, kValue},
        {"LEFT", {"園田 直子  ", 3}, "園田 "},
        {"LEFT", {123, 0}, ""},
        {"RIGHT", {"A wonderful world"}, "d"},
        {"RIGHT", {"A wonderful world", 3}, "rld"},
        {"RIGHT", {"園田 直子  ", 3}, "子  "},
        {"RIGHT", {"Hello     ", 100}, "Hello     "},
        {"RIGHT", {"x", -2}, kValue},
        {"MID", {"评估明细表", 3, 2}, "明细"},
        {"MID", {"abc", 2, 100}, "bc"},
        {"MID", {"abc", 4, 1}, ""},
        {"MID", {"abc", 0, 1}, kValue},
        {"MID", {"abc", 1, -1}, kValue},
        {"MID", {2008.5, 5, 2}, ".5"},
        {"TRIM", {"Hello     "}, "Hello"},
        {"TRIM", {"  小      计  "}, "小 计"},
        {"TRIM", {"园田 直子  "}, "园田 直子"},
        {"UPPER", {"A wonderful world"}, "A WONDERFUL WORLD"},
        {"LOWER", {"A Wonderful ÄÖÜ"}, "a wonderful äöü"},
        {"UPPER", {"ｆｕｌｌ ß é"}, "ＦＵＬＬ ß É"},
        {"UPPER", {123}, "123"},
        {"LOWER", {CellError::Div0}, kDiv0},
    });
}

TEST(TextFunctions, ConcatenateExactAndT)
{
    FakeWorkbook wb;
    wb.set("A1", 0.5);
    runCases(wb, {
        {"CONCATENATE", {"Hello ", "World", "!"}, "Hello World!"},
        {"CONCATENATE", {1, 2, 3}, "123"},
        {"CONCATENATE", {1, "p", true}, "1pTRUE"},
        {"CONCATENATE", {false, Variant(), Variant()}, "FALSE"},
        {"CONCATENATE", {"9", "hol", CellError::Div0}, kDiv0},
        {"CONCATENATE", {"hey ", Missing{}, ":)"}, "hey :)"},
        {"CONCATENATE", {3, "年", 5, "月"}, "3年5月"},
        {"CONCATENATE", {ref("A1"), "%"}, "0.5%"},
        {"CONCATENATE", {1.0 / 3.0}, "0.333333333333333"},
        {"CONCATENATE", {0.1 + 0.2}, "0.3"},
        {"EXACT", {Variant(), Variant()}, true},
        {"EXACT", {false, Variant()}, false},
        {"EXACT", {"Hwy", "HWY"}, false},
        {"EXACT", {"many", "many"}, true},
        {"EXACT", {1, "1"}, true},
        {"EXACT", {true, 1}, false},
        {"EXACT", {true, "TRUE"}, true},
        {"EXACT", {CellError::Div0, "#DIV/0!"}, kDiv0},
        {"EXACT", {"e ", "e"}, false},
        {"EXACT", {0.3333333333333333, 0.333333333333333}, true},
        {"T", {"qwerty"}, "qwerty"},
        {"T", {123}, ""},
        {"T", {true}, ""},
    });
}

TEST(TextFunctions, ValueReadsNumbersAndDates)
{
    FakeWorkbook wb;
    runCases(wb, {
        {"VALUE", {Variant()}, 0.0},
        {"VALUE", {"40%"}, 0.4},
        {"VALUE", {"23.123%"}, 0.23123},
        {"VALUE", {"123"}, 123.0},
        {"VALUE", {" 123 "}, 123.0},
        {"VALUE", {123}, 123.0},
        {"VALUE", {"qwerty"}, kValue},
        {"VALUE", {true}, kValue},
        {"VALUE", {CellError::Div0}, kDiv0},
        {"VALUE", {"1e-5"}, 1e-05},
        {"VALUE", {"123,456.67"}, 123456.67},
        {"VALUE", {"12,34"}, kValue},
        {"VALUE", {""}, kValue},
        {"VALUE", {"(12)"}, -12.0},
        {"VALUE", {"-.5"}, -0.5},
        {"VALUE", {"12:30"}, 0.5208333333333334},
        // dates in the forms the workbooks use, as 1900-system serials
        {"VALUE", {"2008-12-31"}, 39813.0},
        {"VALUE", {"2008/12/31"}, 39813.0},
        {"VALUE", {"2008年12月31日"}, 39813.0},
        {"VALUE", {"2008-2-30"}, kValue},
        {"VALUE", {"2008-12-31 12:00"}, 39813.5},
        {"VALUE", {"2008-12"}, kValue},
    });
}

TEST(TextFunctions, ResultsLongerThanACellHoldsAreValueErrors)
{
    FakeWorkbook wb;
    const std::string a1000(1000, 'a'), b40(40, 'b');
    const std::string full(32767, 'x');
    runCases(wb, {
        {"SUBSTITUTE", {a1000, "a", b40}, kValue}, // 40,000 units
        {"SUBSTITUTE", {a1000, "a", "bb"}, std::string(2000, 'b')},
        {"CONCATENATE", {full, "y"}, kValue},
        {"CONCATENATE", {full}, full},
    });
    // 32,767 Chinese characters fit although they take three bytes each.
    std::string cjk;
    for (int i = 0; i < 32767; ++i)
        cjk += "计";
    EXPECT_TRUE(sameValue(wb.value("LEN", {wb.call("CONCATENATE", {cjk})}), 32767.0));
}

} // namespace
} // namespace office::formula::testing
