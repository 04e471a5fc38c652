#pragma once
// Pages of the active detail table. AddPage, AddPageUnprotected and DeleteLastPage check nothing
// about the workbook (the caller makes sure the active sheet is a paged table, J TRUE); AddPages
// and DeletePages are the user's commands.
//
// A page is added or deleted whole or not at all: when the sheet cannot be unprotected, the grid
// has no room for another page or the table has no settings row, nothing changes, the sheet keeps
// its protection and the call returns false, without a message.

#include "shell/context.h"

#include <string_view>

namespace tables {

inline constexpr std::string_view kAddPagesPrompt = "请输入拟添加的页数，如省略默认值为1：";
inline constexpr std::string_view kDeletePagesPrompt = "请输入拟删除的页数，默认值为1：";
inline constexpr std::string_view kLastPageHasDataMsg = "拟删除的最后一页存在数据，继续删除吗？  ";
inline constexpr std::string_view kTooManyPagesMsg = "删除页数不能超过现有页数！";

// Copies the hidden spare page in before the total row: I and B1 one higher, totals, R1, S1, row
// heights and print area follow; the sheet ends protected with the four options and the status bar
// reads "共 I 页". Returns whether the page was added.
bool AddPage(shell::Context& cx);
// The same, but the sheet is left unprotected (the caller protects it when done) and the status
// bar is not touched.
bool AddPageUnprotected(shell::Context& cx);
// Removes the last page unless the table has one page, A1 is below 33 or the user declines the
// question asked when the page holds data. Returns whether a page was removed.
bool DeleteLastPage(shell::Context& cx);

void AddPages(shell::Context& cx);
void DeletePages(shell::Context& cx);

// "共 4 页".
std::string pageCountStatus(long pages);

} // namespace tables
