#pragma once
// The contents sheet 目录: the tables in use, each with the page it begins on.

#include "shell/context.h"

#include <string_view>

namespace tables {

// What follows each table's name in the list: 47 "…".
inline constexpr std::string_view ContentsLeader = "……………………………………………………………………………………………………………………………";

// The command behind 建立评估表目录. Every failing step is skipped; ExcelApp is released at the end.
void BuildContentsSheet(shell::Context& cx);

} // namespace tables
