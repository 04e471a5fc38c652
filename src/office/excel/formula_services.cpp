#include "office/excel/formula_services.h"

#include "office/files/closed_files.h"

namespace office::excel {

FormulaEngineServices::FormulaEngineServices() : engine_(std::make_shared<calc::FormulaEngine>())
{
    engine_->setExternalFiles(std::make_shared<files::ClosedFiles>());
}

std::shared_ptr<calc::FormulaHooks> FormulaEngineServices::newHooks()
{
    return engine_;
}

std::string FormulaEngineServices::formulaText(const calc::Workbook& wb, calc::SheetId sheet, calc::CellPos at,
                                               const calc::Cell&, calc::Notation notation)
{
    return calc::formulaText(wb, wb.sheet(sheet), at, notation);
}

void FormulaEngineServices::recalculate(calc::Workbook&, bool automatic)
{
    // Calculation is the application's setting, so one mode serves every workbook
    if (automatic) {
        engine_->setMode(calc::CalculationMode::Automatic);
        engine_->calculate();
    } else {
        engine_->setMode(calc::CalculationMode::Manual);
    }
}

void FormulaEngineServices::calculate(bool full)
{
    if (full)
        engine_->calculateFull();
    else
        engine_->calculate();
}

void FormulaEngineServices::opened(calc::Workbook& wb, const std::string& fullName)
{
    engine_->attach(wb, fullName);
}

void FormulaEngineServices::closing(const calc::Workbook& wb)
{
    engine_->detach(wb);
}

std::shared_ptr<EngineServices> formulaEngineServices()
{
    return std::make_shared<FormulaEngineServices>();
}

void FormulaEngineServices::renamed(const calc::Workbook& wb, const std::string& fullName)
{
    engine_->setFullName(wb, fullName);
}

} // namespace office::excel

namespace office::excel {

void FormulaEngineServices::linksUpdated(calc::Workbook&)
{
    // Closed files are read afresh, and every formula that reads them is calculated again.
    engine_->calculateFull();
}

} // namespace office::excel
