#include "formula_services.h"

#include "office/calc/formula_engine.h"

namespace scenario {

namespace calc = office::calc;

namespace {

class FormulaEngineServices : public office::excel::EngineServices
{
  public:
    std::shared_ptr<calc::FormulaHooks> newHooks() override { return engine_; }
    std::string formulaText(const calc::Workbook& wb, calc::SheetId sheet, calc::CellPos at,
                            const calc::Cell&, calc::Notation notation) override
    {
        return calc::formulaText(wb, wb.sheet(sheet), at, notation);
    }
    void recalculate(calc::Workbook&, bool) override { engine_->calculate(); }

  private:
    std::shared_ptr<calc::FormulaEngine> engine_ = std::make_shared<calc::FormulaEngine>();
};

} // namespace

std::shared_ptr<office::excel::EngineServices> formulaEngineServices()
{
    return std::make_shared<FormulaEngineServices>();
}

} // namespace scenario
