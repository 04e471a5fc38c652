#include "function_fixture.h"

namespace office::formula::testing {
namespace {

TEST(FunctionRegistry, EveryFunctionTheWorkbooksUseIsThere)
{
    for (const char* name :
         {"SUM", "IF", "AND", "OR", "NOT", "ROW", "COLUMN", "ROWS", "COLUMNS", "INDEX", "MATCH", "INDIRECT",
          "COUNT", "COUNTA", "COUNTIF", "COUNTBLANK", "SUMIF", "AVERAGE", "MAX", "MIN", "PRODUCT", "ABS", "INT",
          "MOD", "ROUND", "ROUNDUP", "ROUNDDOWN", "TRUNC", "VALUE", "TEXT", "CONCATENATE", "SUBSTITUTE", "LEN",
          "LEFT", "RIGHT", "MID", "TRIM", "UPPER", "LOWER", "FIND", "SEARCH", "EXACT", "ISERROR", "ISNUMBER",
          "ISTEXT", "ISBLANK", "IFERROR", "N", "T", "DATE", "YEAR", "MONTH", "DAY", "DAYS360", "TODAY", "TRUE", "FALSE",
          // what appraisers' own sheets use
          "VLOOKUP", "HLOOKUP", "SUMPRODUCT", "SUMIFS", "COUNTIFS", "AVERAGEIFS", "MAXIFS", "MINIFS", "POWER",
          "LN", "EXP", "LOG", "LOG10", "RANK", "LARGE", "SMALL", "EOMONTH", "NETWORKDAYS", "YEARFRAC",
          "DATEDIF", "PV", "FV", "PMT", "NPV", "IRR", "RATE", "NPER"}) {
        const FunctionInfo* f = findFunction(name);
        ASSERT_NE(f, nullptr) << name;
        EXPECT_EQ(f->name, name);
    }
}

TEST(FunctionRegistry, LookupIgnoresCaseAndKnowsNothingElse)
{
    EXPECT_EQ(findFunction("days360"), findFunction("DAYS360"));
    EXPECT_EQ(findFunction("CountIf"), findFunction("COUNTIF"));
    for (const char* unknown : {"", "FILEEXISTS", "SUMM", "SU", "COUNTIFSS", "ZZZ", "A", "_xlfn."})
        EXPECT_EQ(findFunction(unknown), nullptr) << unknown;
}

TEST(FunctionRegistry, VolatilityAndReferenceArguments)
{
    EXPECT_TRUE(findFunction("INDIRECT")->isVolatile);
    EXPECT_TRUE(findFunction("TODAY")->isVolatile);
    EXPECT_TRUE(findFunction("OFFSET")->isVolatile);
    EXPECT_FALSE(findFunction("SUM")->isVolatile);
    EXPECT_TRUE(findFunction("ROW")->takesReference(0));
    EXPECT_TRUE(findFunction("SUM")->takesReference(40));
    EXPECT_TRUE(findFunction("SUMIF")->takesReference(2));
    EXPECT_FALSE(findFunction("SUMIF")->takesReference(1));
    EXPECT_FALSE(findFunction("ROUND")->takesReference(0));
}

TEST(FunctionRegistry, AWrongNumberOfArgumentsIsAValueError)
{
    FakeWorkbook wb;
    runCases(wb, {
        {"MOD", {1}, Variant(CellError::Value)},
        {"ROUND", {1, 2, 3}, Variant(CellError::Value)},
        {"TODAY", {1}, Variant(CellError::Value)},
        {"ROW", {ref("A1"), ref("A2")}, Variant(CellError::Value)},
    });
}

} // namespace
} // namespace office::formula::testing
