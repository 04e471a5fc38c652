#include "office/formula/formula.h"

#include <gtest/gtest.h>

#include <string>

using namespace office::formula;

namespace {

std::string a1(const std::string& text, GridPos at = {10, 5})
{
    auto r = parseA1(text, at);
    if (!r)
        return "error: " + r.error().message;
    return r.formula().toA1(at);
}

std::string r1c1(const std::string& text)
{
    auto r = parseR1C1(text);
    if (!r)
        return "error: " + r.error().message;
    return r.formula().toR1C1();
}

struct RoundTrip {
    const char* text;
    const char* printed; // nullptr: the same text
};

TEST(ParseA1, PrintsBackWhatWasWritten)
{
    const RoundTrip cases[] = {
        {"=IF(Q1=TRUE,A1-2,A1-1)", nullptr},
        {"=SUM(C8:C85)/2", nullptr},
        {"=参数!$H$6", nullptr},
        {"=IF(参数!F5<>0,I5,0)", nullptr},
        {"='成本-投资性房地产'!A1", nullptr},
        {"='在建（设备）'!A1+'Sheet 2'!B$3", nullptr},
        {"='it''s'!A1", nullptr},
        {"='A1'!B2+'R1C1'!B2+'2009'!C3", nullptr},
        {"='/data/[分公司A.xls]分类汇总2'!D9", nullptr},
        {"=[a.xls]Sheet1!A1", nullptr},
        {"='[my book.xls]Sheet1'!A1", nullptr},
        {"=SUM(2:7)+SUM($3:$3)", nullptr},
        {"=SUM(A:A)+SUM($B:D)", nullptr},
        {"=SUM(IV65536,$A$1)", nullptr},
        {"=-2^2+10%-+3", nullptr},
        {"=\"a\"\"b\"&\"汉字\"", nullptr},
        {"=#N/A", nullptr},
        {"=IF(#REF!,参数!#REF!)", nullptr},
        {"=TRUE<>FALSE", nullptr},
        {"=IF(A1,,)", nullptr},
        {"=NOW()", nullptr},
        {"=1E+21*0.5", nullptr},
        {"=SUM((A1,B2:C3))", nullptr},
        {"=A1:INDEX(B:B,3)", nullptr},
        {"=Print_Area", nullptr},
        {"=A1>=B1", nullptr},
        {"=((1))", nullptr},
        // normalised: case, separators, spacing, number spelling
        {"=sum(a1:b2)+if(true,c$3)", "=SUM(A1:B2)+IF(TRUE,C$3)"},
        {"='C:\\dir\\\\[a.xls]S'!a1", "='C:/dir/[a.xls]S'!A1"},
        {"='//[分公司A.xls]分类汇总1'!d9", "='/[分公司A.xls]分类汇总1'!D9"},
        {"='参数'!A1", "=参数!A1"},
        {"= 1 + 2 ", "=1+2"},
        {"SUM(1)", "=SUM(1)"},
        {"=.5+1.50", "=0.5+1.5"},
        {"=foo(1)", "=foo(1)"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(a1(c.text), c.printed ? c.printed : c.text) << c.text;
}

TEST(ParseR1C1, PrintsBackWhatWasWritten)
{
    const RoundTrip cases[] = {
        {"=SUM(R[-25]C:R[-1]C)", nullptr},
        {"=SUM(R[-26]C:R[-1]C)/2", nullptr},
        {"=SUM(R4C18:R[-1]C[-1])+1", nullptr},
        {"=IF(参数!RC[-12]<>0,RC[-9],0)", nullptr},
        {"=ROW(R[33]C)", nullptr},
        {"=IF(RC[-1]=TRUE,RC[-17]-2,RC[-17]-1)", nullptr},
        {"=IF(AND(RC[-7]<>0,RC[4]<>0),ROUND((RC[4]-(VALUE(参数!R6C8)-VALUE(RC[-7]))/360)/RC[4]*100,2),0)",
         nullptr},
        {"=IF(IF(RC[-1]=0,0,DAYS360(RC[-1],参数!R6C8))/30<12,IF(IF(RC[-1]=0,0,DAYS360(RC[-1],参数!R6C8))/30<1,\"\","
         "CONCATENATE(INT(IF(RC[-1]=0,0,DAYS360(RC[-1],参数!R6C8))/30),\"月\")),CONCATENATE(CONCATENATE(INT(IF(RC[-1]"
         "=0,0,DAYS360(RC[-1],参数!R6C8))/30/12),\"年\"),IF(MOD(IF(RC[-1]=0,0,DAYS360(RC[-1],参数!R6C8))/30,12)<1,\"\","
         "CONCATENATE(INT(MOD(IF(RC[-1]=0,0,DAYS360(RC[-1],参数!R6C8))/30,12)),\"月\"))))",
         nullptr},
        {"=SUM(R1:R3)+SUM(C2)+SUM(C[-1]:C[1])+SUM(R)", nullptr},
        {"='/data/[b.xls]S'!R1C1", nullptr},
        {"=rc[+1]+r1c1", "=RC[1]+R1C1"},
        {"=R[0]C[0]", "=RC"},
        // the ":" operator between two whole columns stays apart from a span of columns
        {"=C[-7]:(C[-7]:C1)", nullptr},
    };
    for (const auto& c : cases)
        EXPECT_EQ(r1c1(c.text), c.printed ? c.printed : c.text) << c.text;
}

TEST(ParseR1C1, ReadsInA1AtTheFormulasCell)
{
    struct Case {
        const char* r1c1;
        GridPos at;
        const char* a1;
        bool sameOffsets = true; // false where the A1 text reaches the cell by wrapping round
    } cases[] = {
        {"=SUM(R[-25]C:R[-1]C)", {33, 3}, "=SUM(C8:C32)"},
        {"=SUM(R4C18:R[-1]C[-1])+1", {10, 19}, "=SUM($R$4:R9)+1"},
        {"=IF(参数!RC[-12]<>0,RC[-9],0)", {5, 18}, "=IF(参数!F5<>0,I5,0)"},
        {"=ROW(R[33]C)", {1, 1}, "=ROW(A34)"},
        {"=参数!R6C8", {7, 48}, "=参数!$H$6"},
        {"=SUM(R1:R[2])+SUM(C:C[1])", {5, 3}, "=SUM($1:7)+SUM(C:D)"},
        // A relative offset that leaves the grid wraps round, as typed R1C1 references do.
        {"=R[-1]C[-1]", {1, 1}, "=IV65536", false},
    };
    for (const auto& c : cases) {
        auto r = parseR1C1(c.r1c1);
        ASSERT_TRUE(r) << c.r1c1;
        EXPECT_EQ(r.formula().toA1(c.at), c.a1) << c.r1c1;
        auto back = parseA1(c.a1, c.at);
        ASSERT_TRUE(back) << c.a1;
        EXPECT_EQ(back.formula().toA1(c.at), c.a1);
        if (c.sameOffsets) {
            EXPECT_EQ(back.formula().toR1C1(), r.formula().toR1C1()) << c.a1;
        }
    }
}

TEST(ParseA1, CopiesOfAFormulaAreTheSameTree)
{
    auto c3 = parseA1("=A1+$B$2+B$1+$A1", {3, 3});
    auto d7 = parseA1("=B5+$B$2+C$1+$A5", {7, 4});
    ASSERT_TRUE(c3 && d7);
    EXPECT_EQ(c3.formula().toR1C1(), "=R[-2]C[-2]+R2C2+R1C[-1]+R[-2]C1");
    EXPECT_EQ(d7.formula().toR1C1(), c3.formula().toR1C1());
}

TEST(ParseA1, FilePrefixesOfNewerFunctionsComeAndGo)
{
    // Files write "_xlfn." before the functions added after their format; the grid shows none.
    struct Case {
        const char* file;
        const char* shown;
        const char* saved;
    } cases[] = {
        {"_xlfn.XOR(A1,B1)", "=XOR(A1,B1)", "_xlfn.XOR(A1,B1)"},
        {"_XLFN.concat(A1:C1)", "=CONCAT(A1:C1)", "_xlfn.CONCAT(A1:C1)"},
        {"IF(_xlfn.IFNA(A1,0),SUMIFS(A:A,B:B,1))", "=IF(IFNA(A1,0),SUMIFS(A:A,B:B,1))",
         "IF(_xlfn.IFNA(A1,0),SUMIFS(A:A,B:B,1))"},
        {"_xlfn.NOSUCH(1)", "=_xlfn.NOSUCH(1)", "_xlfn.NOSUCH(1)"},
    };
    for (const auto& c : cases) {
        const auto r = parseA1(c.file, {1, 1});
        ASSERT_TRUE(r) << c.file;
        EXPECT_EQ(r.formula().toA1({1, 1}), c.shown);
        EXPECT_EQ(r.formula().toFileA1({1, 1}), c.saved);
    }
}

TEST(ParseA1, ArrayConstantsPrintBack)
{
    for (const char* text : {"={1,2,3}", "={1;2;3}", "={1,2;3,4}", "={-1.5,\"甲\";TRUE,#N/A}",
                             "=LOOKUP(A1,{0,60,80},{\"差\",\"中\",\"优\"})"}) {
        const auto r = parseA1(text, {1, 1});
        ASSERT_TRUE(r) << text;
        EXPECT_EQ(r.formula().toA1({1, 1}), text);
    }
    EXPECT_EQ(parseA1("={ -1 , +2 }", {1, 1}).formula().toA1({1, 1}), "={-1,2}");
}

TEST(ParseFormula, NamesItsSheetsAndBooks)
{
    auto r = parseA1("='C:\\d\\[x.xls]S 1'!A1+[y.xls]T!B2+参数!C3", {1, 1});
    ASSERT_TRUE(r);
    const auto& names = r.formula().sheetNames();
    ASSERT_EQ(names.size(), 3u);
    EXPECT_EQ(names[0], (SheetName{"C:/d/x.xls", "S 1"}));
    EXPECT_EQ(names[1], (SheetName{"y.xls", "T"}));
    EXPECT_EQ(names[2], (SheetName{"", "参数"}));
}

TEST(ParseFormula, RejectsWhatIsNoFormula)
{
    const char* cases[] = {
        "=", "=1+", "=SUM(1", "=(1", "=1)", "=\"abc", "='abc!A1", "=Sheet1!", "=Sheet1!+1", "=#FOO!",
        "={1,2;3}", "={}", "={A1}", "={1+2}", "={-\"a\"}", "={1,2", "={1;;2}", "=A1:", "=1 2", "=IF(", "=SUM(1,,", "=A1:1", "=$", "=[a.xls", "=''!A1", "='[]S'!A1",
        "=ROUND(1)", "=1:", "=A$", "=$A$", "=IW1", "=A65537", "=RC", "=AA", "=iv+1", "=(1,2)",
        "='/d[/x/a[b.xls]S'!A1", "=1.2.3", "=1e999",
        "=2A", "=@", "=SUM(1;2)",
    };
    for (const char* text : cases) {
        auto r = parseA1(text, {1, 1});
        EXPECT_FALSE(r) << text;
        if (!r) {
            EXPECT_FALSE(r.error().message.empty()) << text;
        }
    }
    for (const char* text : {"=R[65536]C", "=RC[1", "=R0C1", "=R1C257", "=R1C1:A1"})
        EXPECT_FALSE(parseR1C1(text)) << text;
}

TEST(ParseFormula, ErrorOffsetPointsAtTheFault)
{
    auto r = parseA1("=SUM(1,2))", {1, 1});
    ASSERT_FALSE(r);
    EXPECT_EQ(r.error().offset, 9u);
}

TEST(ParseFormula, HostileSizesEndInAnError)
{
    EXPECT_FALSE(parseA1("=" + std::string(5000, '(') + "1" + std::string(5000, ')'), {1, 1}));
    EXPECT_FALSE(parseA1("=" + std::string(8000, '-') + "1", {1, 1}));
    std::string chain = "=1";
    for (int i = 0; i < 2000; ++i)
        chain += "+1";
    EXPECT_FALSE(parseA1(chain, {1, 1}));
    EXPECT_FALSE(parseA1("=\"" + std::string(9000, 'x') + "\"", {1, 1}));
    // Within the limits a long formula is fine.
    std::string sum = "=1";
    for (int i = 0; i < 500; ++i)
        sum += "+A1";
    EXPECT_TRUE(parseA1(sum, {2, 2}));
}

} // namespace
