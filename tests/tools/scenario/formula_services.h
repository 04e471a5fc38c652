#pragma once
// The formula layer the command-line runner plugs into its office: one formula engine for every
// workbook of the application, so that template formulas (such as "cs"!B3) hold their values and
// references between open workbooks are live.

#include "office/excel/services.h"

#include <memory>

namespace scenario {

std::shared_ptr<office::excel::EngineServices> formulaEngineServices();

} // namespace scenario
