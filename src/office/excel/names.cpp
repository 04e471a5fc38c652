#include "office/excel/names.h"

#include "office/calc/names.h"
#include "office/calc/page_setup.h"
#include "office/excel/workbook.h"

namespace office::excel {

namespace {

bool isPrintName(std::string_view n)
{
    return calc::sameName(n, calc::kPrintArea) || calc::sameName(n, calc::kPrintTitles);
}

// A sheet name as a reference writes it: quoted when it holds anything but letters and digits.
std::string sheetPrefix(const std::string& name)
{
    bool plain = !name.empty();
    for (unsigned char c : name)
        if (!(std::isalnum(c) || c == '_' || c >= 0x80))
            plain = false;
    if (plain)
        return name + "!";
    std::string quoted = "'";
    for (char c : name)
        quoted += c == '\'' ? std::string("''") : std::string(1, c);
    return quoted + "'!";
}

std::string titlesText(const calc::PageSetup& ps, const std::string& prefix)
{
    std::string out;
    if (ps.titleCols)
        out += prefix + calc::formatA1(calc::Range::cols(ps.titleCols->first, ps.titleCols->second), true);
    if (ps.titleRows)
        out += (out.empty() ? "" : ",") + prefix + calc::formatA1(calc::Range::rows(ps.titleRows->first, ps.titleRows->second), true);
    return out;
}

// "Sheet1!Print_Area" or "'表 1'!x" → the sheet and the bare name.
std::pair<std::optional<std::string>, std::string> splitName(const std::string& text)
{
    const auto bang = text.rfind('!');
    if (bang == std::string::npos)
        return {std::nullopt, text};
    std::string sheet = text.substr(0, bang);
    if (sheet.size() >= 2 && sheet.front() == '\'' && sheet.back() == '\'')
        sheet = sheet.substr(1, sheet.size() - 2);
    return {sheet, text.substr(bang + 1)};
}

} // namespace

std::vector<Names::Entry> Names::entries() const
{
    const calc::Workbook& wb = book_->model();
    std::vector<Entry> out;
    for (const auto& n : wb.names())
        if (!scope_ || n.scope == scope_)
            out.push_back({n.name, n.scope});
    for (int i = 0; i < wb.sheetCount(); ++i) {
        const calc::Sheet& s = wb.sheetAt(i);
        if (scope_ && s.id() != *scope_)
            continue;
        if (!s.pageSetup().printArea.empty())
            out.push_back({std::string(calc::kPrintArea), s.id()});
        if (s.pageSetup().titleRows || s.pageSetup().titleCols)
            out.push_back({std::string(calc::kPrintTitles), s.id()});
    }
    return out;
}

Variant Names::item(const Variant& index) const
{
    const auto all = entries();
    if (!index.isString()) {
        const long i = argLong(index);
        if (i < 1 || i > static_cast<long>(all.size()))
            failItem();
        return Variant(make<Name>(book_, all[static_cast<std::size_t>(i - 1)]));
    }
    auto [sheetName, bare] = splitName(index.string());
    std::optional<calc::SheetId> scope = scope_;
    if (sheetName) {
        const calc::Sheet* s = book_->model().findSheet(*sheetName);
        if (!s)
            failItem();
        scope = s->id();
    }
    // a sheet's own name first, then the workbook's
    for (const auto& e : all)
        if (calc::sameName(e.name, bare) && e.scope == scope)
            return Variant(make<Name>(book_, e));
    if (!sheetName)
        for (const auto& e : all)
            if (calc::sameName(e.name, bare) && (!scope_ || e.scope == scope_))
                return Variant(make<Name>(book_, e));
    failItem();
}

const MemberTable& Names::members() const
{
    using N = Names;
    static const auto table =
        MemberTableOf<N>("Names")
            .property("Count", [](N& n, const Params&) { return Variant(static_cast<long>(n.entries().size())); })
            .property(
                "Item", [](N& n, const Params& p) { return n.item(p[0]); }, {}, {"Index"})
            .method(
                "Add",
                [](N& n, const Params& p) {
                    calc::Workbook& wb = n.book_->model();
                    auto [sheetName, bare] = splitName(argText(p[0]));
                    std::optional<calc::SheetId> scope = n.scope_;
                    if (sheetName) {
                        const calc::Sheet* s = wb.findSheet(*sheetName);
                        if (!s)
                            failApp("Add method of Names class failed: no sheet '" + *sheetName + "'.");
                        scope = s->id();
                    }
                    const bool r1c1 = !p.has(1) && p.has(7);
                    const std::string refersTo = argText(r1c1 ? p[7] : p[1]);
                    if (!calc::validDefinedName(bare))
                        failApp("The name that you entered is not valid.");
                    if (isPrintName(bare)) {
                        // a print area or titles belong to a sheet: the one named in the reference
                        if (!scope) {
                            const auto [refSheet, rest] = splitName(refersTo.starts_with("=") ? refersTo.substr(1) : refersTo);
                            const calc::Sheet* s = refSheet ? wb.findSheet(*refSheet) : &wb.activeSheet();
                            if (!s)
                                failApp("Add method of Names class failed: no sheet for the print area.");
                            scope = s->id();
                        }
                        wb.defineName(bare, scope, refersTo);
                    } else {
                        calc::FormulaPtr formula;
                        if (refersTo.starts_with("=")) {
                            const calc::SheetId host = scope ? *scope : wb.activeSheet().id();
                            formula = wb.hooks().parse(wb, host, {1, 1}, refersTo,
                                                       r1c1 ? calc::Notation::R1C1 : calc::Notation::A1);
                        }
                        wb.defineName(bare, scope, refersTo, std::move(formula));
                        if (p.has(2) && !argBool(p[2]))
                            for (auto& d : wb.names())
                                if (d.scope == scope && calc::sameName(d.name, bare))
                                    d.visible = false;
                    }
                    n.book_->touch();
                    return Variant(make<Name>(n.book_, Names::Entry{bare, scope}));
                },
                {"Name", "RefersTo", "Visible", "MacroType", "ShortcutKey", "Category", "NameLocal", "RefersToR1C1"});
    return table;
}

std::string Name::refersTo() const
{
    const calc::Workbook& wb = book_->model();
    if (entry_.scope && isPrintName(entry_.name)) {
        const calc::Sheet& s = wb.sheet(*entry_.scope);
        const std::string prefix = sheetPrefix(s.name());
        if (calc::sameName(entry_.name, calc::kPrintArea)) {
            std::string out = "=";
            for (const auto& a : s.pageSetup().printArea)
                out += (out.size() > 1 ? "," : "") + prefix + calc::formatA1(a, true);
            if (out.size() == 1)
                failItem();
            return out;
        }
        const std::string titles = titlesText(s.pageSetup(), prefix);
        if (titles.empty())
            failItem();
        return "=" + titles;
    }
    const calc::DefinedName* d = wb.findName(entry_.name, entry_.scope);
    if (!d)
        failApp("The name no longer exists.");
    return d->refersTo;
}

std::string Name::fullName() const
{
    if (!entry_.scope)
        return entry_.name;
    return sheetPrefix(book_->model().sheet(*entry_.scope).name()) + entry_.name;
}

const MemberTable& Name::members() const
{
    using N = Name;
    static const auto table =
        MemberTableOf<N>("Name")
            .property("Name", [](N& n, const Params&) { return n.refersTo(), Variant(n.fullName()); })
            .property("RefersTo", [](N& n, const Params&) { return Variant(n.refersTo()); })
            .property("Value", [](N& n, const Params&) { return Variant(n.refersTo()); })
            .property("Visible",
                      [](N& n, const Params&) {
                          const calc::DefinedName* d = n.book_->model().findName(n.entry_.name, n.entry_.scope);
                          return Variant(d ? d->visible : (n.refersTo(), true));
                      })
            .method("Delete", [](N& n, const Params&) {
                if (!n.book_->model().deleteName(n.entry_.name, n.entry_.scope))
                    failApp("The name no longer exists.");
                n.book_->touch();
                return Variant();
            });
    return table;
}

} // namespace office::excel
