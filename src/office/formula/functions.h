#pragma once
// The worksheet functions: a registry the evaluator looks names up in.

#include "office/formula/function_args.h"

#include <string_view>

namespace office::formula {

using FunctionImpl = Operand (*)(ArgList& args, EvalContext& cx);

struct FunctionInfo {
    std::string_view name; // upper case, as printed
    int minArgs = 0;
    int maxArgs = 0;       // kVariadic: no upper bound beyond the grammar's 255
    bool isVolatile = false;
    // Which arguments are read as references (ROW, SUM, COUNTIF …) rather than as values; bit i
    // for argument i, bit 31 for every argument from 31 on.
    unsigned referenceArgs = 0;
    FunctionImpl impl = nullptr;
    // Added to the spreadsheet after the first file format: files name it "_xlfn.NAME".
    bool filePrefixed = false;

    static constexpr int kVariadic = 255;
    bool takesReference(std::size_t i) const { return (referenceArgs >> (i < 31 ? i : 31)) & 1u; }
    bool acceptsArgCount(std::size_t n) const
    {
        return static_cast<int>(n) >= minArgs && static_cast<int>(n) <= maxArgs;
    }
};

// The function of that name (ASCII case-insensitive), or nullptr: the evaluator gives #NAME?.
const FunctionInfo* findFunction(std::string_view name);

// Calls `f` with the arguments; a wrong count gives #VALUE! rather than a crash.
Operand callFunction(const FunctionInfo& f, ArgList& args, EvalContext& cx);

} // namespace office::formula
