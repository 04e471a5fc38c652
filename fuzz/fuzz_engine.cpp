// Any sequence of formula writes, structural edits, pastes (also into another workbook), sheet
// renames and calculation-mode switches: nothing may crash or hang, and the results read lazily
// must equal those of a full recalculation (unless a circle makes them depend on the order).
#include "office/automation/error.h"
#include "office/calc/cell_edits.h"
#include "office/calc/clipboard.h"
#include "office/calc/formula_engine.h"
#include "office/calc/structure.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

using namespace office::calc;
using office::Variant;

namespace {

constexpr int kSize = 6;

class Bytes
{
  public:
    Bytes(const std::uint8_t* data, std::size_t size) : data_(data), size_(size) {}
    bool empty() const { return pos_ >= size_; }
    int next(int n) { return pos_ < size_ ? data_[pos_++] % n : 0; }

  private:
    const std::uint8_t* data_;
    std::size_t size_;
    std::size_t pos_ = 0;
};

std::string ref(Bytes& in, bool qualified)
{
    static const char* const sheets[] = {"", "S2!", "'/d/[a.xls]S1'!", "Gone!"};
    std::string r = qualified ? sheets[in.next(4)] : "";
    const bool abs = in.next(4) == 0;
    r += (abs ? "$" : "") + std::string(1, char('A' + in.next(kSize)));
    r += (abs ? "$" : "") + std::to_string(1 + in.next(kSize));
    return r;
}

Variant content(Bytes& in)
{
    switch (in.next(12)) {
    case 0:
        return "=" + ref(in, true) + "+" + ref(in, true);
    case 1:
        return "=SUM(" + ref(in, false) + ":" + ref(in, false) + ")";
    case 2:
        return "=SUM(S2!A1:" + ref(in, false) + ")*2";
    case 3:
        return "=IF(" + ref(in, true) + ">3," + ref(in, true) + ",1)";
    case 4:
        return "=ROW(" + ref(in, false) + ")+ROW()";
    case 5:
        return "=COUNT(A:A)+COUNTA(" + ref(in, false) + ":F6)";
    case 6:
        return "=INDIRECT(\"B" + std::to_string(1 + in.next(kSize)) + "\")";
    case 7:
        return "=" + ref(in, true) + "&\"\"";
    case 8:
        return double(in.next(10));
    case 9:
        return "x";
    case 10:
        return "=1+";
    default:
        return Variant();
    }
}

struct World
{
    std::shared_ptr<FormulaEngine> engine = std::make_shared<FormulaEngine>();
    std::unique_ptr<Workbook> a = std::make_unique<Workbook>(engine);
    std::unique_ptr<Workbook> b = std::make_unique<Workbook>(engine);

    World()
    {
        a->addSheet(-1, "S1");
        a->addSheet(-1, "S2");
        b->addSheet(-1, "S1");
        engine->attach(*a, "/d/a.xls");
        engine->attach(*b, "/d/b.xls");
    }

    std::vector<Variant> readAll()
    {
        std::vector<Variant> out;
        for (Workbook* wb : {a.get(), b.get()})
            for (int i = 0; i < wb->sheetCount(); ++i)
                for (int r = 1; r <= kSize + 3; ++r)
                    for (int c = 1; c <= kSize + 3; ++c)
                        out.push_back(engine->value(*wb, wb->sheetAt(i).id(), {r, c}));
        return out;
    }
};

void step(World& w, Bytes& in)
{
    Workbook& wb = in.next(4) == 0 ? *w.b : *w.a;
    Sheet& sheet = wb.sheetAt(in.next(wb.sheetCount()));
    const int k = 1 + in.next(kSize);
    const int n = 1 + in.next(2);
    switch (in.next(14)) {
    case 0:
        insertRows(wb, sheet, k, n);
        break;
    case 1:
        deleteRows(wb, sheet, k, n);
        break;
    case 2:
        insertColumns(wb, sheet, k, n);
        break;
    case 3:
        deleteColumns(wb, sheet, k, n);
        break;
    case 4:
        insertCopiedRows(wb, sheet, 1 + in.next(kSize), copyRange(wb, sheet, Range::rows(k, k + n - 1)));
        break;
    case 5: {
        Workbook& to = in.next(3) == 0 ? *w.b : *w.a;
        paste(to, to.sheetAt(0), {1 + in.next(kSize), 1 + in.next(3)},
              copyRange(wb, sheet, Range{k, 1, k + n, 3}));
        break;
    }
    case 6:
        wb.renameSheet(sheet.id(), in.next(2) ? "Gone" : "S" + std::to_string(1 + in.next(3)));
        break;
    case 7:
        w.engine->setMode(in.next(2) ? CalculationMode::Manual : CalculationMode::Automatic);
        if (in.next(2)) w.engine->calculate();
        break;
    default:
        writeValue(wb, sheet, Range::cell(k, 1 + in.next(kSize)), content(in));
        break;
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    Bytes in(data, size);
    World w;
    for (int i = 0; i < 64 && !in.empty(); ++i) {
        try {
            step(w, in);
        } catch (const office::Error&) {
            // refused: nothing changed
        }
        if (in.next(3) != 0 || w.engine->mode() == CalculationMode::Manual) continue;
        const auto lazy = w.readAll();
        const bool circular = !w.engine->circularReferences().empty();
        w.engine->calculateFull();
        if (!circular && w.engine->circularReferences().empty() && lazy != w.readAll()) std::abort();
    }
    return 0;
}
