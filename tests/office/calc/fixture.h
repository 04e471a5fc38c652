#pragma once
// Small workbooks for the engine's tests, and a stand-in for the formula layer: a "formula" here is
// one absolute cell reference ("=Sheet1!C33", or "=C33" on the formula's own sheet) that follows
// structural edits by the stated rules, so the tests can see that every formula and name is handed
// to the hooks with the right positions. The stand-in is a token of our own type behind the
// engine's formula pointer; only these hooks ever look inside it.

#include "office/automation/error.h"
#include "office/calc/address.h"
#include "office/calc/workbook.h"

#include <memory>
#include <string>
#include <vector>

namespace calctest {

using namespace office::calc;

struct Token
{
    SheetId sheet = 0;
    CellPos target;
    bool refError = false;
};

inline FormulaPtr wrap(std::shared_ptr<Token> t)
{
    const auto* raw = reinterpret_cast<const office::formula::Formula*>(t.get());
    return FormulaPtr(std::move(t), raw);
}

inline const Token& unwrap(const office::formula::Formula& f)
{
    return reinterpret_cast<const Token&>(f);
}

class TokenHooks : public FormulaHooks
{
  public:
    struct Rebase
    {
        CellPos from, to;
    };
    std::vector<Rebase> rebases;
    int adjustCalls = 0;

    FormulaPtr parse(const Workbook& wb, SheetId sheet, CellPos, std::string_view text, Notation) override
    {
        std::string_view ref = text.substr(1);
        SheetId target = sheet;
        if (auto bang = ref.find('!'); bang != std::string_view::npos) {
            const Sheet* s = wb.findSheet(ref.substr(0, bang));
            if (!s) office::raise(1004, "syntax error");
            target = s->id();
            ref.remove_prefix(bang + 1);
        }
        const auto r = parseA1(ref);
        if (!r || !r->isCell()) office::raise(1004, "syntax error");
        return wrap(std::make_shared<Token>(Token{target, r->topLeft(), false}));
    }

    static std::optional<Token> moved(const Token& t, const StructuralEdit& e)
    {
        if (t.refError || t.sheet != e.sheet) return std::nullopt;
        Token out = t;
        int& axis = e.axis == Axis::Rows ? out.target.row : out.target.col;
        const auto m = e.map(axis);
        if (!m)
            out.refError = true;
        else
            axis = *m;
        if (out.refError == t.refError && out.target == t.target) return std::nullopt;
        return out;
    }

    FormulaPtr adjust(const Workbook&, const office::formula::Formula& f, SheetId, CellPos, CellPos,
                      const StructuralEdit& e) override
    {
        ++adjustCalls;
        auto m = moved(unwrap(f), e);
        return m ? wrap(std::make_shared<Token>(*m)) : nullptr;
    }

    FormulaPtr adjustName(const Workbook&, const office::formula::Formula& f,
                          const StructuralEdit& e) override
    {
        auto m = moved(unwrap(f), e);
        return m ? wrap(std::make_shared<Token>(*m)) : nullptr;
    }

    FormulaPtr rebase(const FormulaPtr& f, const PasteSource& from, const Workbook&, SheetId,
                      CellPos to) override
    {
        rebases.push_back({from.pos, to});
        return f;
    }
};

// What a formula cell points at, as "Sheet!A1", "#REF!", or "" for a cell without formula.
inline std::string targetOf(const Workbook& wb, const Sheet& s, CellPos p)
{
    const Cell* c = s.cell(p);
    if (!c || !c->formula) return "";
    const Token& t = unwrap(*c->formula);
    if (t.refError) return "#REF!";
    return wb.sheet(t.sheet).name() + "!" + formatA1(Range::cell(t.target));
}

struct Book
{
    std::shared_ptr<TokenHooks> hooks = std::make_shared<TokenHooks>();
    Workbook wb{hooks};

    explicit Book(std::initializer_list<const char*> names = {"Sheet1"})
    {
        for (const char* n : names)
            wb.addSheet(-1, n);
        wb.activate(wb.sheetAt(0).id());
    }
    Sheet& operator[](const char* name) { return *wb.findSheet(name); }
};

inline CellPos at(std::string_view a1)
{
    return parseA1(a1).value().topLeft();
}

inline Range area(std::string_view a1)
{
    return parseA1(a1).value();
}

} // namespace calctest
