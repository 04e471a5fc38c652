#pragma once
// The formula layer of an application instance: one formula engine for all its open workbooks, so
// that references between them stay live, with closed files read through the values saved in them.

#include "office/calc/formula_engine.h"
#include "office/excel/services.h"

#include <memory>

namespace office::excel {

class FormulaEngineServices final : public EngineServices {
public:
    FormulaEngineServices();

    std::shared_ptr<calc::FormulaHooks> newHooks() override;
    std::string formulaText(const calc::Workbook& wb, calc::SheetId sheet, calc::CellPos at, const calc::Cell& cell,
                            calc::Notation notation) override;
    void recalculate(calc::Workbook& wb, bool automatic) override;
    void calculate(bool full) override;
    void opened(calc::Workbook& wb, const std::string& fullName) override;
    void closing(const calc::Workbook& wb) override;
    void renamed(const calc::Workbook& wb, const std::string& fullName) override;
    void linksUpdated(calc::Workbook& wb) override;

    calc::FormulaEngine& engine() { return *engine_; }

private:
    std::shared_ptr<calc::FormulaEngine> engine_;
};

} // namespace office::excel
