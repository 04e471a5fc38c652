#pragma once
// Every worksheet function's implementation, named after the function; functions.cpp lists them
// with their arities.

#include "office/formula/function_args.h"

namespace office::formula::fn {

// math
Operand Sum(ArgList&, EvalContext&);
Operand Product(ArgList&, EvalContext&);
Operand Abs(ArgList&, EvalContext&);
Operand Int(ArgList&, EvalContext&);
Operand Mod(ArgList&, EvalContext&);
Operand Round(ArgList&, EvalContext&);
Operand RoundUp(ArgList&, EvalContext&);
Operand RoundDown(ArgList&, EvalContext&);
Operand Trunc(ArgList&, EvalContext&);
// statistics
Operand Count(ArgList&, EvalContext&);
Operand CountA(ArgList&, EvalContext&);
Operand CountBlank(ArgList&, EvalContext&);
Operand CountIf(ArgList&, EvalContext&);
Operand SumIf(ArgList&, EvalContext&);
Operand Average(ArgList&, EvalContext&);
Operand Max(ArgList&, EvalContext&);
Operand Min(ArgList&, EvalContext&);
// logic
Operand If(ArgList&, EvalContext&);
Operand And(ArgList&, EvalContext&);
Operand Or(ArgList&, EvalContext&);
Operand Not(ArgList&, EvalContext&);
Operand IfError(ArgList&, EvalContext&);
Operand True(ArgList&, EvalContext&);
Operand False(ArgList&, EvalContext&);
// lookup and reference
Operand Row(ArgList&, EvalContext&);
Operand Column(ArgList&, EvalContext&);
Operand Rows(ArgList&, EvalContext&);
Operand Columns(ArgList&, EvalContext&);
Operand Index(ArgList&, EvalContext&);
Operand Match(ArgList&, EvalContext&);
Operand Indirect(ArgList&, EvalContext&);
// text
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
Operand IsError(ArgList&, EvalContext&);
Operand IsNumber(ArgList&, EvalContext&);
Operand IsText(ArgList&, EvalContext&);
Operand IsBlank(ArgList&, EvalContext&);
Operand N(ArgList&, EvalContext&);
// dates
Operand Date(ArgList&, EvalContext&);
Operand Year(ArgList&, EvalContext&);
Operand Month(ArgList&, EvalContext&);
Operand Day(ArgList&, EvalContext&);
Operand Days360(ArgList&, EvalContext&);
Operand Today(ArgList&, EvalContext&);

} // namespace office::formula::fn
