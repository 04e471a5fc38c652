#include "function_fixture.h"

namespace office::formula::testing {
namespace {

const Variant kValue = CellError::Value, kNA = CellError::NA, kDiv0 = CellError::Div0;

// An argument list that fails the test when an argument it should not need is evaluated.
class WatchedArgs final : public ArgList {
public:
    explicit WatchedArgs(std::vector<Operand> args, std::size_t poisoned) : args_(std::move(args)), poisoned_(poisoned) {}
    std::size_t size() const override { return args_.size(); }
    bool isMissing(std::size_t i) const override { return args_.at(i).isMissing(); }
    Operand eval(std::size_t i) override
    {
        EXPECT_NE(i, poisoned_) << "argument " << i << " evaluated";
        return args_.at(i);
    }

private:
    std::vector<Operand> args_;
    std::size_t poisoned_;
};

TEST(LogicalFunctions, IfAndOrNot)
{
    FakeWorkbook wb;
    wb.set("A1", true);
    wb.set("B1", true);
    wb.set("A2", false);
    wb.set("B2", "text");
    wb.set("A3", CellError::Div0);
    wb.set("Q1", 5.0);
    runCases(wb, {
        {"IF", {true, 1, 2}, 1.0},
        {"IF", {0, 1, 2}, 2.0},
        {"IF", {false, 1}, false},               // no else branch
        {"IF", {true, Missing{}, 2}, 0.0},       // an empty branch is 0
        {"IF", {"TRUE", "y", "n"}, "y"},
        {"IF", {"yes", 1, 2}, kValue},
        {"IF", {CellError::NA, 1, 2}, kNA},
        {"IF", {ref("Q1"), "非零", "零"}, "非零"},
        {"IF", {ref("C9"), 1, 2}, 2.0},          // a blank condition is FALSE
        {"AND", {-1}, true},
        {"AND", {0, 1}, false},
        {"OR", {0, 0.1}, true},
        {"AND", {""}, kValue},
        {"AND", {"", true}, true},               // empty text is skipped
        {"OR", {"FALSE"}, false},
        {"OR", {"1"}, kValue},
        {"AND", {ref("A1:B1")}, true},
        {"AND", {ref("A1:B2")}, false},          // text in a range is skipped
        {"OR", {ref("B2:B9")}, kValue},          // no logical value at all
        {"OR", {ref("A1:A3")}, kDiv0},
        {"TRUE", {}, true},
        {"FALSE", {}, false},
        {"NOT", {0}, true},
        {"NOT", {"TRUE"}, false},
        {"NOT", {"x"}, kValue},
        {"NOT", {ref("C9")}, true},
    });
}

TEST(LogicalFunctions, OnlyTheTakenBranchIsEvaluated)
{
    FakeWorkbook wb;
    const FunctionInfo* f = findFunction("IF");
    WatchedArgs takeThen({true, 1, CellError::Ref}, 2);
    EXPECT_TRUE(sameValue(scalarOf(callFunction(*f, takeThen, wb), wb), 1.0));
    WatchedArgs takeElse({false, CellError::Ref, 2}, 1);
    EXPECT_TRUE(sameValue(scalarOf(callFunction(*f, takeElse, wb), wb), 2.0));
    WatchedArgs noError({7, CellError::Ref}, 1);
    EXPECT_TRUE(sameValue(scalarOf(callFunction(*findFunction("IFERROR"), noError, wb), wb), 7.0));
}

TEST(LogicalFunctions, IfReturnsTheReferenceOfItsBranch)
{
    FakeWorkbook wb;
    wb.set("A1", 2.0);
    wb.set("A2", 3.0);
    const Operand r = wb.call("IF", {true, ref("A1:A2"), 0});
    EXPECT_TRUE(sameValue(wb.value("SUM", {r}), 5.0));
}

TEST(InformationFunctions, KindsOfValues)
{
    FakeWorkbook wb;
    wb.set("A1", 1.0);
    wb.set("A2", "");
    wb.set("A3", CellError::Ref);
    wb.set("A4", "√");
    runCases(wb, {
        {"ISERROR", {CellError::NA}, true},
        {"ISERROR", {ref("A3")}, true},
        {"ISERROR", {ref("A1")}, false},
        {"ISNUMBER", {ref("A1")}, true},
        {"ISNUMBER", {"1"}, false},
        {"ISTEXT", {ref("A2")}, true},
        {"ISTEXT", {ref("A9")}, false},
        {"ISBLANK", {ref("A9")}, true},
        {"ISBLANK", {ref("A2")}, false},        // the empty text is not blank
        {"ISBLANK", {""}, false},
        {"ISBLANK", {Variant()}, false},        // only a reference can be blank
        {"IFERROR", {ref("A3"), "缺"}, "缺"},
        {"IFERROR", {ref("A1"), "缺"}, 1.0},
        {"IFERROR", {CellError::Div0, Missing{}}, 0.0},
        {"IFERROR", {ref("A9"), 1}, Variant()},
        {"N", {ref("A1")}, 1.0},
        {"N", {true}, 1.0},
        {"N", {"7"}, 0.0},
        {"N", {CellError::NA}, kNA},
        {"T", {ref("A4")}, "√"},
        {"T", {5}, ""},
        {"T", {CellError::Div0}, kDiv0},
    });
}

} // namespace
} // namespace office::formula::testing
