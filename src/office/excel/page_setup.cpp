#include "office/excel/page_setup.h"

#include "office/excel/range.h"

#include <algorithm>
#include <cmath>

namespace office::excel {

namespace {

using PS = PageSetup;
using calc::PageSetup;

double marginArg(const Variant& v)
{
    const double d = argDouble(v);
    if (!std::isfinite(d) || d < 0 || d > 49 * 72)
        failApp("Unable to set the margin: the value is out of range.");
    return d;
}

std::string textArg(const Variant& v, const char* member)
{
    std::string s = argText(v);
    if (s.size() > 255 * 3)
        failApp(std::string("Unable to set the ") + member + " property: the text is too long.");
    return s;
}

std::string titleText(const std::optional<std::pair<int, int>>& span, bool rows)
{
    if (!span)
        return {};
    const calc::Range r = rows ? calc::Range::rows(span->first, span->second) : calc::Range::cols(span->first, span->second);
    return calc::formatA1(r, true);
}

std::optional<std::pair<int, int>> titleArg(const Variant& v, bool rows)
{
    if (v.isBoolean() && !v.boolean())
        return std::nullopt;
    std::string text = argText(v);
    if (text.empty())
        return std::nullopt;
    if (text.front() == '=')
        text.erase(0, 1);
    if (auto bang = text.rfind('!'); bang != std::string::npos)
        text.erase(0, bang + 1);
    const auto r = calc::parseA1(text);
    if (!r || (rows ? !r->wholeRows() : !r->wholeCols()))
        failApp(std::string("Unable to set the ") + (rows ? "PrintTitleRows" : "PrintTitleColumns") +
                " property of the PageSetup class");
    return rows ? std::pair{r->row1, r->row2} : std::pair{r->col1, r->col2};
}

} // namespace

calc::PageSetup& PS::settings(bool changing) const
{
    calc::PageSetup& s = ref_.sheet().pageSetup();
    if (changing)
        ref_.touch();
    return s;
}

const MemberTable& PS::members() const
{
    auto ps = [](PS& p) -> calc::PageSetup& { return p.settings(true); };
    auto margin = [](double calc::PageSetup::*m) {
        return std::pair{[m](PS& p, const Params&) { return Variant(p.settings(false).*m); },
                         [m](PS& p, const Params&, const Variant& v) { p.settings(true).*m = marginArg(v); }};
    };
    auto text = [](std::string calc::PageSetup::*m, const char* name) {
        return std::pair{[m](PS& p, const Params&) { return Variant(p.settings(false).*m); },
                         [m, name](PS& p, const Params&, const Variant& v) { p.settings(true).*m = textArg(v, name); }};
    };
    auto flag = [](bool calc::PageSetup::*m) {
        return std::pair{[m](PS& p, const Params&) { return Variant(p.settings(false).*m); },
                         [m](PS& p, const Params&, const Variant& v) { p.settings(true).*m = argBool(v); }};
    };
    using Margin = std::pair<const char*, double calc::PageSetup::*>;
    using Text = std::pair<const char*, std::string calc::PageSetup::*>;
    using Flag = std::pair<const char*, bool calc::PageSetup::*>;
    static const auto table = [&] {
        MemberTableOf<PS> t("PageSetup");
        for (const auto& [name, m] : std::initializer_list<Margin>{{"LeftMargin", &calc::PageSetup::leftMargin},
                                                                  {"RightMargin", &calc::PageSetup::rightMargin},
                                                                  {"TopMargin", &calc::PageSetup::topMargin},
                                                                  {"BottomMargin", &calc::PageSetup::bottomMargin},
                                                                  {"HeaderMargin", &calc::PageSetup::headerMargin},
                                                                  {"FooterMargin", &calc::PageSetup::footerMargin}}) {
            auto [get, put] = margin(m);
            std::move(t).property(name, get, put);
        }
        for (const auto& [name, m] : std::initializer_list<Text>{{"LeftHeader", &calc::PageSetup::leftHeader},
                                                                {"CenterHeader", &calc::PageSetup::centerHeader},
                                                                {"RightHeader", &calc::PageSetup::rightHeader},
                                                                {"LeftFooter", &calc::PageSetup::leftFooter},
                                                                {"CenterFooter", &calc::PageSetup::centerFooter},
                                                                {"RightFooter", &calc::PageSetup::rightFooter}}) {
            auto [get, put] = text(m, name);
            std::move(t).property(name, get, put);
        }
        for (const auto& [name, m] :
             std::initializer_list<Flag>{{"CenterHorizontally", &calc::PageSetup::centerHorizontally},
                                         {"CenterVertically", &calc::PageSetup::centerVertically},
                                         {"BlackAndWhite", &calc::PageSetup::blackAndWhite},
                                         {"PrintGridlines", &calc::PageSetup::printGridlines},
                                         {"ScaleWithDocHeaderFooter", &calc::PageSetup::scaleWithDocHeaderFooter},
                                         {"AlignMarginsHeaderFooter", &calc::PageSetup::alignMarginsHeaderFooter}}) {
            auto [get, put] = flag(m);
            std::move(t).property(name, get, put);
        }
        std::move(t)
            .property(
                "Orientation", [](PS& p, const Params&) { return Variant(static_cast<long>(p.settings(false).orientation)); },
                [ps](PS& p, const Params&, const Variant& v) {
                    const long n = argLong(v);
                    if (n != 1 && n != 2)
                        failApp("Unable to set the Orientation property of the PageSetup class");
                    ps(p).orientation = static_cast<calc::Orientation>(n);
                })
            .property(
                "PaperSize", [](PS& p, const Params&) { return Variant(static_cast<long>(p.settings(false).paperSize)); },
                [ps](PS& p, const Params&, const Variant& v) { ps(p).paperSize = static_cast<int>(argInRange(v, 1, 256)); })
            .property(
                "PrintQuality", [](PS& p, const Params&) { return Variant(static_cast<long>(p.settings(false).printQuality)); },
                [ps](PS& p, const Params&, const Variant& v) { ps(p).printQuality = static_cast<int>(argInRange(v, 1, 9999)); },
                {"Index"})
            .property(
                "Zoom",
                [ps](PS& p, const Params&) {
                    const auto& z = p.settings(false).zoom;
                    return z ? Variant(static_cast<long>(*z)) : Variant(false);
                },
                [ps](PS& p, const Params&, const Variant& v) {
                    // False: scale by FitToPagesWide and FitToPagesTall instead
                    if (v.isBoolean() && !v.boolean())
                        ps(p).zoom.reset();
                    else
                        ps(p).zoom = static_cast<int>(argInRange(v, 10, 400));
                })
            .property(
                "FitToPagesWide", [](PS& p, const Params&) { return Variant(static_cast<long>(p.settings(false).fitToPagesWide)); },
                [ps](PS& p, const Params&, const Variant& v) {
                    ps(p).fitToPagesWide = v.isBoolean() && !v.boolean() ? 0 : static_cast<int>(argInRange(v, 0, 32767));
                })
            .property(
                "FitToPagesTall", [](PS& p, const Params&) { return Variant(static_cast<long>(p.settings(false).fitToPagesTall)); },
                [ps](PS& p, const Params&, const Variant& v) {
                    ps(p).fitToPagesTall = v.isBoolean() && !v.boolean() ? 0 : static_cast<int>(argInRange(v, 0, 32767));
                })
            .property(
                "FirstPageNumber",
                [ps](PS& p, const Params&) {
                    const auto& n = p.settings(false).firstPageNumber;
                    return Variant(n ? static_cast<long>(*n) : -4105L);
                },
                [ps](PS& p, const Params&, const Variant& v) {
                    const long n = argLong(v);
                    if (n == -4105)
                        ps(p).firstPageNumber.reset();
                    else
                        ps(p).firstPageNumber = static_cast<int>(argInRange(v, 0, 32767));
                })
            .property(
                "PrintArea",
                [ps](PS& p, const Params&) {
                    const auto& areas = p.settings(false).printArea;
                    return areas.empty() ? Variant(false) : Variant(calc::printAreaText(areas));
                },
                [ps](PS& p, const Params&, const Variant& v) {
                    std::string text = v.isBoolean() && !v.boolean() ? std::string() : argText(v);
                    if (!text.empty() && text.front() == '=')
                        text.erase(0, 1);
                    auto areas = calc::parsePrintArea(text);
                    if (!areas)
                        failApp("Unable to set the PrintArea property of the PageSetup class");
                    ps(p).printArea = std::move(*areas);
                })
            .property(
                "PrintTitleRows", [](PS& p, const Params&) { return Variant(titleText(p.settings(false).titleRows, true)); },
                [ps](PS& p, const Params&, const Variant& v) {
                    auto span = titleArg(v, true);
                    ps(p).titleRows = span;
                })
            .property(
                "PrintTitleColumns", [](PS& p, const Params&) { return Variant(titleText(p.settings(false).titleCols, false)); },
                [ps](PS& p, const Params&, const Variant& v) {
                    auto span = titleArg(v, false);
                    ps(p).titleCols = span;
                });
        return t;
    }();
    return table;
}

Variant HPageBreaks::item(const Variant& index) const
{
    const auto& breaks = ref_.sheet().rowBreaks();
    const long i = argLong(index);
    if (i < 1 || i > static_cast<long>(breaks.size()))
        failItem();
    return Variant(make<HPageBreak>(ref_, breaks[static_cast<std::size_t>(i - 1)]));
}

const MemberTable& HPageBreaks::members() const
{
    using H = HPageBreaks;
    static const auto table =
        MemberTableOf<H>("HPageBreaks")
            .property("Count",
                      [](H& h, const Params&) { return Variant(static_cast<long>(h.ref_.sheet().rowBreaks().size())); })
            .property(
                "Item", [](H& h, const Params& p) { return h.item(p[0]); }, {}, {"Index"})
            .method(
                "Add",
                [](H& h, const Params& p) {
                    // the break goes above the row of Before; one that exists already stays one
                    const Range& before = objectArg<Range>(p[0]);
                    if (before.ref().book != h.ref_.book || before.ref().id != h.ref_.id)
                        failApp("Add method of HPageBreaks class failed: the cell lies on another sheet.");
                    const int row = before.area().row1;
                    if (row < 2)
                        failApp("Add method of HPageBreaks class failed: no break can go above the first row.");
                    h.ref_.sheet().addRowBreak(row);
                    h.ref_.touch();
                    return Variant(make<HPageBreak>(h.ref_, row));
                },
                {"Before"});
    return table;
}

const MemberTable& HPageBreak::members() const
{
    using H = HPageBreak;
    static const auto table =
        MemberTableOf<H>("HPageBreak")
            .property("Location",
                      [](H& h, const Params&) {
                          h.ref_.sheet();
                          return Variant(make<Range>(h.ref_, calc::Range::cell(h.row_, 1)));
                      })
            .method("Delete", [](H& h, const Params&) {
                h.ref_.sheet().removeRowBreak(h.row_);
                h.ref_.touch();
                return Variant();
            });
    return table;
}

} // namespace office::excel
