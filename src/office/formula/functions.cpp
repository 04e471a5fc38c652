#include "office/formula/functions.h"

#include "office/formula/fn_list.h"

#include <algorithm>
#include <array>

namespace office::formula {
namespace {

constexpr int V = FunctionInfo::kVariadic;
constexpr unsigned kAll = ~0u;

// Sorted by name for the binary search below.
constexpr std::array kFunctions = {
    FunctionInfo{"ABS", 1, 1, false, 0, fn::Abs},
    FunctionInfo{"ADDRESS", 2, 5, false, 0, fn::Address},
    FunctionInfo{"AND", 1, V, false, kAll, fn::And},
    FunctionInfo{"AVERAGE", 1, V, false, kAll, fn::Average},
    FunctionInfo{"AVERAGEA", 1, V, false, kAll, fn::AverageA},
    FunctionInfo{"AVERAGEIF", 2, 3, false, 0b101, fn::AverageIf},
    FunctionInfo{"AVERAGEIFS", 3, V, false, 0xAAAAAAABu, fn::AverageIfs},
    FunctionInfo{"CHOOSE", 2, V, false, 0, fn::Choose},
    FunctionInfo{"COLUMN", 0, 1, false, 1, fn::Column},
    FunctionInfo{"COLUMNS", 1, 1, false, 1, fn::Columns},
    FunctionInfo{"CONCAT", 1, V, false, kAll, fn::Concat, true},
    FunctionInfo{"CONCATENATE", 1, V, false, 0, fn::Concatenate},
    FunctionInfo{"COS", 1, 1, false, 0, fn::Cos},
    FunctionInfo{"COUNT", 1, V, false, kAll, fn::Count},
    FunctionInfo{"COUNTA", 1, V, false, kAll, fn::CountA},
    FunctionInfo{"COUNTBLANK", 1, 1, false, 1, fn::CountBlank},
    FunctionInfo{"COUNTIF", 2, 2, false, 1, fn::CountIf},
    FunctionInfo{"COUNTIFS", 2, V, false, 0x55555555u, fn::CountIfs},
    FunctionInfo{"DATE", 3, 3, false, 0, fn::Date},
    FunctionInfo{"DATEDIF", 3, 3, false, 0, fn::DateDif},
    FunctionInfo{"DAY", 1, 1, false, 0, fn::Day},
    FunctionInfo{"DAYS", 2, 2, false, 0, fn::Days, true},
    FunctionInfo{"DAYS360", 2, 3, false, 0, fn::Days360},
    FunctionInfo{"DEC2HEX", 1, 2, false, 0, fn::Dec2Hex},
    FunctionInfo{"DEGREES", 1, 1, false, 0, fn::Degrees},
    FunctionInfo{"EDATE", 2, 2, false, 0, fn::EDate},
    FunctionInfo{"EOMONTH", 2, 2, false, 0, fn::EOMonth},
    FunctionInfo{"EXACT", 2, 2, false, 0, fn::Exact},
    FunctionInfo{"EXP", 1, 1, false, 0, fn::Exp},
    FunctionInfo{"FALSE", 0, 0, false, 0, fn::False},
    FunctionInfo{"FIND", 2, 3, false, 0, fn::Find},
    FunctionInfo{"FV", 3, 5, false, 0, fn::Fv},
    FunctionInfo{"HEX2DEC", 1, 1, false, 0, fn::Hex2Dec},
    FunctionInfo{"HLOOKUP", 3, 4, false, 0b10, fn::HLookup},
    FunctionInfo{"IF", 2, 3, false, 0b110, fn::If},
    FunctionInfo{"IFERROR", 2, 2, false, 0, fn::IfError},
    FunctionInfo{"IFNA", 2, 2, false, 0, fn::IfNa, true},
    FunctionInfo{"IFS", 2, V, false, 0, fn::Ifs, true},
    FunctionInfo{"INDEX", 2, 4, false, 1, fn::Index},
    FunctionInfo{"INDIRECT", 1, 2, true, 0, fn::Indirect},
    FunctionInfo{"INT", 1, 1, false, 0, fn::Int},
    FunctionInfo{"IRR", 1, 2, false, 1, fn::Irr},
    FunctionInfo{"ISBLANK", 1, 1, false, 1, fn::IsBlank},
    FunctionInfo{"ISERR", 1, 1, false, 0, fn::IsErr},
    FunctionInfo{"ISERROR", 1, 1, false, 0, fn::IsError},
    FunctionInfo{"ISLOGICAL", 1, 1, false, 0, fn::IsLogical},
    FunctionInfo{"ISNA", 1, 1, false, 0, fn::IsNa},
    FunctionInfo{"ISNONTEXT", 1, 1, false, 0, fn::IsNonText},
    FunctionInfo{"ISNUMBER", 1, 1, false, 0, fn::IsNumber},
    FunctionInfo{"ISTEXT", 1, 1, false, 0, fn::IsText},
    FunctionInfo{"LARGE", 2, 2, false, 1, fn::Large},
    FunctionInfo{"LEFT", 1, 2, false, 0, fn::Left},
    FunctionInfo{"LEN", 1, 1, false, 0, fn::Len},
    FunctionInfo{"LN", 1, 1, false, 0, fn::Ln},
    FunctionInfo{"LOG", 1, 2, false, 0, fn::Log},
    FunctionInfo{"LOG10", 1, 1, false, 0, fn::Log10},
    FunctionInfo{"LOOKUP", 2, 3, false, 0b110, fn::Lookup},
    FunctionInfo{"LOWER", 1, 1, false, 0, fn::Lower},
    FunctionInfo{"MATCH", 2, 3, false, 0b10, fn::Match},
    FunctionInfo{"MAX", 1, V, false, kAll, fn::Max},
    FunctionInfo{"MAXIFS", 3, V, false, 0xAAAAAAABu, fn::MaxIfs, true},
    FunctionInfo{"MEDIAN", 1, V, false, kAll, fn::Median},
    FunctionInfo{"MID", 3, 3, false, 0, fn::Mid},
    FunctionInfo{"MIN", 1, V, false, kAll, fn::Min},
    FunctionInfo{"MINIFS", 3, V, false, 0xAAAAAAABu, fn::MinIfs, true},
    FunctionInfo{"MOD", 2, 2, false, 0, fn::Mod},
    FunctionInfo{"MONTH", 1, 1, false, 0, fn::Month},
    FunctionInfo{"MROUND", 2, 2, false, 0, fn::MRound},
    FunctionInfo{"N", 1, 1, false, 0, fn::N},
    FunctionInfo{"NA", 0, 0, false, 0, fn::Na},
    FunctionInfo{"NETWORKDAYS", 2, 3, false, 0b100, fn::NetworkDays},
    FunctionInfo{"NOT", 1, 1, false, 0, fn::Not},
    FunctionInfo{"NOW", 0, 0, true, 0, fn::Now},
    FunctionInfo{"NPER", 3, 5, false, 0, fn::NPer},
    FunctionInfo{"NPV", 2, V, false, kAll, fn::Npv},
    FunctionInfo{"OFFSET", 3, 5, true, 1, fn::Offset},
    FunctionInfo{"OR", 1, V, false, kAll, fn::Or},
    FunctionInfo{"PI", 0, 0, false, 0, fn::Pi},
    FunctionInfo{"PMT", 3, 5, false, 0, fn::Pmt},
    FunctionInfo{"POWER", 2, 2, false, 0, fn::Power},
    FunctionInfo{"PRODUCT", 1, V, false, kAll, fn::Product},
    FunctionInfo{"PV", 3, 5, false, 0, fn::Pv},
    FunctionInfo{"QUOTIENT", 2, 2, false, 0, fn::Quotient},
    FunctionInfo{"RADIANS", 1, 1, false, 0, fn::Radians},
    FunctionInfo{"RAND", 0, 0, true, 0, fn::Rand},
    FunctionInfo{"RANDBETWEEN", 2, 2, true, 0, fn::RandBetween},
    FunctionInfo{"RANK", 2, 3, false, 0b10, fn::Rank},
    FunctionInfo{"RATE", 3, 6, false, 0, fn::Rate},
    FunctionInfo{"RIGHT", 1, 2, false, 0, fn::Right},
    FunctionInfo{"ROUND", 2, 2, false, 0, fn::Round},
    FunctionInfo{"ROUNDDOWN", 2, 2, false, 0, fn::RoundDown},
    FunctionInfo{"ROUNDUP", 2, 2, false, 0, fn::RoundUp},
    FunctionInfo{"ROW", 0, 1, false, 1, fn::Row},
    FunctionInfo{"ROWS", 1, 1, false, 1, fn::Rows},
    FunctionInfo{"SEARCH", 2, 3, false, 0, fn::Search},
    FunctionInfo{"SIN", 1, 1, false, 0, fn::Sin},
    FunctionInfo{"SINGLE", 1, 1, false, 1, fn::Single, true},
    FunctionInfo{"SMALL", 2, 2, false, 1, fn::Small},
    FunctionInfo{"SQRT", 1, 1, false, 0, fn::Sqrt},
    FunctionInfo{"SUBSTITUTE", 3, 4, false, 0, fn::Substitute},
    FunctionInfo{"SUBTOTAL", 2, V, false, ~1u, fn::Subtotal},
    FunctionInfo{"SUM", 1, V, false, kAll, fn::Sum},
    FunctionInfo{"SUMIF", 2, 3, false, 0b101, fn::SumIf},
    FunctionInfo{"SUMIFS", 3, V, false, 0xAAAAAAABu, fn::SumIfs},
    FunctionInfo{"SUMPRODUCT", 1, V, false, kAll, fn::SumProduct},
    FunctionInfo{"SWITCH", 3, V, false, 0, fn::Switch, true},
    FunctionInfo{"T", 1, 1, false, 0, fn::T},
    FunctionInfo{"TAN", 1, 1, false, 0, fn::Tan},
    FunctionInfo{"TEXT", 2, 2, false, 0, fn::Text},
    FunctionInfo{"TIME", 3, 3, false, 0, fn::Time},
    FunctionInfo{"TIMEVALUE", 1, 1, false, 0, fn::TimeValue},
    FunctionInfo{"TODAY", 0, 0, true, 0, fn::Today},
    FunctionInfo{"TRIM", 1, 1, false, 0, fn::Trim},
    FunctionInfo{"TRUE", 0, 0, false, 0, fn::True},
    FunctionInfo{"TRUNC", 1, 2, false, 0, fn::Trunc},
    FunctionInfo{"UPPER", 1, 1, false, 0, fn::Upper},
    FunctionInfo{"VALUE", 1, 1, false, 0, fn::Value},
    FunctionInfo{"VALUETOTEXT", 1, 2, false, 0, fn::ValueToText, true},
    FunctionInfo{"VLOOKUP", 3, 4, false, 0b10, fn::VLookup},
    FunctionInfo{"XOR", 1, V, false, kAll, fn::Xor, true},
    FunctionInfo{"YEAR", 1, 1, false, 0, fn::Year},
    FunctionInfo{"YEARFRAC", 2, 3, false, 0, fn::YearFrac},
};

char upperAscii(char c) { return c >= 'a' && c <= 'z' ? static_cast<char>(c - 32) : c; }

// <0, 0, >0 comparing `name` (any case) with an upper-case registry name.
int compareName(std::string_view name, std::string_view upper)
{
    const std::size_t n = std::min(name.size(), upper.size());
    for (std::size_t i = 0; i < n; ++i) {
        const char a = upperAscii(name[i]), b = upper[i];
        if (a != b)
            return static_cast<unsigned char>(a) < static_cast<unsigned char>(b) ? -1 : 1;
    }
    return name.size() < upper.size() ? -1 : name.size() > upper.size() ? 1 : 0;
}

constexpr bool sortedByName()
{
    for (std::size_t i = 1; i < kFunctions.size(); ++i)
        if (!(kFunctions[i - 1].name < kFunctions[i].name))
            return false;
    return true;
}
static_assert(sortedByName(), "kFunctions must stay sorted by name");

} // namespace

const FunctionInfo* findFunction(std::string_view name)
{
    const auto it = std::lower_bound(kFunctions.begin(), kFunctions.end(), name,
                                     [](const FunctionInfo& f, std::string_view n) { return compareName(n, f.name) > 0; });
    if (it == kFunctions.end() || compareName(name, it->name) != 0)
        return nullptr;
    return &*it;
}

Operand callFunction(const FunctionInfo& f, ArgList& args, EvalContext& cx)
{
    if (!f.acceptsArgCount(args.size()))
        return CellError::Value;
    return f.impl(args, cx);
}

} // namespace office::formula
