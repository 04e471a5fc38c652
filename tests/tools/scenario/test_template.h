#pragma once
// A small project workbook template built in code, for the runner's own tests and examples until
// the program's templates load from their files: "参数" with a table list (B4:B6, the in-use mark
// in F, project cells H5 and H6 open to the user), the hidden settings sheet "cs" carrying the
// project marker, and two tables whose cells C8:E20 are open to the user. Sheets and workbook are
// protected as the program protects its projects.

#include "office/calc/workbook.h"

#include <string_view>

namespace scenario {

inline constexpr std::string_view kTestTemplateName = "测试模板.xlt";

void buildTestTemplate(office::calc::Workbook& wb);

} // namespace scenario
