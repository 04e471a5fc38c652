#pragma once
// Every worksheet function's implementation, named after the function; functions.cpp lists them
// with their arities.

#include "office/formula/function_args.h"

namespace office::formula::fn {

// math
Operand Pi(ArgList&, EvalContext&);
Operand Sqrt(ArgList&, EvalContext&);
Operand Exp(ArgList&, EvalContext&);
Operand Ln(ArgList&, EvalContext&);
Operand Log(ArgList&, EvalContext&);
Operand Log10(ArgList&, EvalContext&);
Operand Power(ArgList&, EvalContext&);
Operand Quotient(ArgList&, EvalContext&);
Operand MRound(ArgList&, EvalContext&);
Operand SumProduct(ArgList&, EvalContext&);
Operand Sum(ArgList&, EvalContext&);
Operand Product(ArgList&, EvalContext&);
Operand Abs(ArgList&, EvalContext&);
Operand Int(ArgList&, EvalContext&);
Operand Mod(ArgList&, EvalContext&);
Operand Round(ArgList&, EvalContext&);
Operand RoundUp(ArgList&, EvalContext&);
Operand RoundDown(ArgList&, EvalContext&);
Operand Trunc(ArgList&, EvalContext&);
Operand Sin(ArgList&, EvalContext&);
Operand Cos(ArgList&, EvalContext&);
Operand Tan(ArgList&, EvalContext&);
Operand Radians(ArgList&, EvalContext&);
Operand Degrees(ArgList&, EvalContext&);
Operand Rand(ArgList&, EvalContext&);
Operand RandBetween(ArgList&, EvalContext&);
Operand Subtotal(ArgList&, EvalContext&);
// engineering
Operand Hex2Dec(ArgList&, EvalContext&);
Operand Dec2Hex(ArgList&, EvalContext&);
// statistics
Operand AverageA(ArgList&, EvalContext&);
Operand AverageIf(ArgList&, EvalContext&);
Operand SumIfs(ArgList&, EvalContext&);
Operand CountIfs(ArgList&, EvalContext&);
Operand AverageIfs(ArgList&, EvalContext&);
Operand MaxIfs(ArgList&, EvalContext&);
Operand MinIfs(ArgList&, EvalContext&);
Operand Large(ArgList&, EvalContext&);
Operand Small(ArgList&, EvalContext&);
Operand Rank(ArgList&, EvalContext&);
Operand Count(ArgList&, EvalContext&);
Operand CountA(ArgList&, EvalContext&);
Operand CountBlank(ArgList&, EvalContext&);
Operand CountIf(ArgList&, EvalContext&);
Operand SumIf(ArgList&, EvalContext&);
Operand Average(ArgList&, EvalContext&);
Operand Max(ArgList&, EvalContext&);
Operand Min(ArgList&, EvalContext&);
Operand Median(ArgList&, EvalContext&);
// logic
Operand Xor(ArgList&, EvalContext&);
Operand IfNa(ArgList&, EvalContext&);
Operand Ifs(ArgList&, EvalContext&);
Operand Switch(ArgList&, EvalContext&);
Operand Choose(ArgList&, EvalContext&);
Operand If(ArgList&, EvalContext&);
Operand And(ArgList&, EvalContext&);
Operand Or(ArgList&, EvalContext&);
Operand Not(ArgList&, EvalContext&);
Operand IfError(ArgList&, EvalContext&);
Operand True(ArgList&, EvalContext&);
Operand False(ArgList&, EvalContext&);
// lookup and reference
Operand VLookup(ArgList&, EvalContext&);
Operand HLookup(ArgList&, EvalContext&);
Operand Lookup(ArgList&, EvalContext&);
Operand Offset(ArgList&, EvalContext&);
Operand Address(ArgList&, EvalContext&);
Operand Single(ArgList&, EvalContext&);
Operand Row(ArgList&, EvalContext&);
Operand Column(ArgList&, EvalContext&);
Operand Rows(ArgList&, EvalContext&);
Operand Columns(ArgList&, EvalContext&);
Operand Index(ArgList&, EvalContext&);
Operand Match(ArgList&, EvalContext&);
Operand Indirect(ArgList&, EvalContext&);
// text
Operand Concat(ArgList&, EvalContext&);
Operand ValueToText(ArgList&, EvalContext&);
Operand Value(ArgList&, EvalContext&);
Operand Text(ArgList&, EvalContext&);
Operand Concatenate(ArgList&, EvalContext&);
Operand Substitute(ArgList&, EvalContext&);
Operand Len(ArgList&, EvalContext&);
Operand Left(ArgList&, EvalContext&);
Operand Right(ArgList&, EvalContext&);
Operand Mid(ArgList&, EvalContext&);
Operand Trim(ArgList&, EvalContext&);
Operand Upper(ArgList&, EvalContext&);
Operand Lower(ArgList&, EvalContext&);
Operand Find(ArgList&, EvalContext&);
Operand Search(ArgList&, EvalContext&);
Operand Exact(ArgList&, EvalContext&);
Operand T(ArgList&, EvalContext&);
// information
Operand IsErr(ArgList&, EvalContext&);
Operand IsNa(ArgList&, EvalContext&);
Operand IsLogical(ArgList&, EvalContext&);
Operand IsNonText(ArgList&, EvalContext&);
Operand Na(ArgList&, EvalContext&);
Operand IsError(ArgList&, EvalContext&);
Operand IsNumber(ArgList&, EvalContext&);
Operand IsText(ArgList&, EvalContext&);
Operand IsBlank(ArgList&, EvalContext&);
Operand N(ArgList&, EvalContext&);
// dates
Operand EDate(ArgList&, EvalContext&);
Operand EOMonth(ArgList&, EvalContext&);
Operand Time(ArgList&, EvalContext&);
Operand Days(ArgList&, EvalContext&);
Operand DateDif(ArgList&, EvalContext&);
Operand NetworkDays(ArgList&, EvalContext&);
Operand YearFrac(ArgList&, EvalContext&);
Operand Date(ArgList&, EvalContext&);
Operand Now(ArgList&, EvalContext&);
Operand TimeValue(ArgList&, EvalContext&);
Operand Year(ArgList&, EvalContext&);
Operand Month(ArgList&, EvalContext&);
Operand Day(ArgList&, EvalContext&);
Operand Days360(ArgList&, EvalContext&);
Operand Today(ArgList&, EvalContext&);

// finance
Operand Pv(ArgList&, EvalContext&);
Operand Fv(ArgList&, EvalContext&);
Operand Pmt(ArgList&, EvalContext&);
Operand NPer(ArgList&, EvalContext&);
Operand Rate(ArgList&, EvalContext&);
Operand Npv(ArgList&, EvalContext&);
Operand Irr(ArgList&, EvalContext&);

} // namespace office::formula::fn
