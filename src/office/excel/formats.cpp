#include "office/excel/formats.h"

#include "office/automation/vb.h"
#include "office/calc/cell_edits.h"
#include "office/calc/errors.h"
#include "office/excel/application.h"
#include "office/excel/range_members.h"

namespace office::excel {

namespace {

void change(const SheetRef& ref, const calc::Range& area, const std::function<void(calc::Style&)>& f)
{
    calc::formatCells(ref.model(), ref.sheet(), area, f);
    ref.touch();
}

// ColorIndex of the default palette: 1 … 56, or automatic / none.
int colorIndexArg(const Variant& v, int automatic)
{
    const long n = argLong(v);
    if (n == -4105 || n == 0)
        return automatic;
    if (n == -4142)
        return calc::kColorNone;
    if (n < 1 || n > 56)
        failApp("Unable to set the ColorIndex property: the index is not in the palette.");
    return static_cast<int>(n);
}

} // namespace

const MemberTable& Font::members() const
{
    using F = Font;
    auto read = [](F& f, std::function<Variant(const calc::Font&)> get) {
        return uniformStyle(f.ref_, f.area_, [&](const calc::Style& s) { return get(s.font); });
    };
    static const auto table =
        MemberTableOf<F>("Font")
            .property(
                "Bold", [read](F& f, const Params&) { return read(f, [](const calc::Font& x) { return Variant(x.bold); }); },
                [](F& f, const Params&, const Variant& v) {
                    const bool b = argBool(v);
                    change(f.ref_, f.area_, [b](calc::Style& s) { s.font.bold = b; });
                })
            .property(
                "Italic",
                [read](F& f, const Params&) { return read(f, [](const calc::Font& x) { return Variant(x.italic); }); },
                [](F& f, const Params&, const Variant& v) {
                    const bool b = argBool(v);
                    change(f.ref_, f.area_, [b](calc::Style& s) { s.font.italic = b; });
                })
            .property(
                "Name", [read](F& f, const Params&) { return read(f, [](const calc::Font& x) { return Variant(x.name); }); },
                [](F& f, const Params&, const Variant& v) {
                    const std::string name = argText(v);
                    if (name.empty())
                        failApp("Unable to set the Name property of the Font class");
                    change(f.ref_, f.area_, [&](calc::Style& s) { s.font.name = name; });
                })
            .property(
                "Size", [read](F& f, const Params&) { return read(f, [](const calc::Font& x) { return Variant(x.size); }); },
                [](F& f, const Params&, const Variant& v) {
                    const double size = argDouble(v);
                    if (!(size >= 1 && size <= 409))
                        failApp("Unable to set the Size property of the Font class");
                    change(f.ref_, f.area_, [size](calc::Style& s) { s.font.size = size; });
                })
            .property(
                "FontStyle",
                [read](F& f, const Params&) {
                    return read(f, [](const calc::Font& x) { return Variant(fontStyleName(x.bold, x.italic)); });
                },
                [](F& f, const Params&, const Variant& v) {
                    // what get hands out, or the English names
                    const std::string text = argText(v);
                    bool bold = false, italic = false, known = false;
                    for (bool b : {false, true})
                        for (bool i : {false, true})
                            if (text == fontStyleName(b, i)) {
                                bold = b, italic = i, known = true;
                            }
                    if (!known) {
                        const std::string t = vb::LCase(text);
                        bold = t.find("bold") != std::string::npos;
                        italic = t.find("italic") != std::string::npos;
                        known = bold || italic || t == "regular";
                    }
                    if (!known)
                        failApp("Unable to set the FontStyle property of the Font class");
                    change(f.ref_, f.area_, [bold, italic](calc::Style& s) {
                        s.font.bold = bold;
                        s.font.italic = italic;
                    });
                })
            .property(
                "ColorIndex",
                [read](F& f, const Params&) {
                    return read(f, [](const calc::Font& x) { return Variant(static_cast<long>(x.colorIndex)); });
                },
                [](F& f, const Params&, const Variant& v) {
                    const int c = colorIndexArg(v, calc::kColorAutomatic);
                    change(f.ref_, f.area_, [c](calc::Style& s) { s.font.colorIndex = c == calc::kColorNone ? calc::kColorAutomatic : c; });
                })
            .property(
                "Underline",
                [read](F& f, const Params&) {
                    return read(f, [](const calc::Font& x) { return Variant(static_cast<long>(x.underline)); });
                },
                [](F& f, const Params&, const Variant& v) {
                    const long n = argLong(v);
                    using U = calc::Underline;
                    U u = U::None;
                    if (n == 2 || n == 1)
                        u = U::Single; // True is taken as a single underline
                    else if (n == -4119)
                        u = U::Double;
                    else if (n == 4)
                        u = U::SingleAccounting;
                    else if (n == 5)
                        u = U::DoubleAccounting;
                    else if (n != -4142 && n != 0)
                        failApp("Unable to set the Underline property of the Font class");
                    change(f.ref_, f.area_, [u](calc::Style& s) { s.font.underline = u; });
                })
            .property(
                "Strikethrough",
                [read](F& f, const Params&) { return read(f, [](const calc::Font& x) { return Variant(x.strikethrough); }); },
                [](F& f, const Params&, const Variant& v) {
                    const bool b = argBool(v);
                    change(f.ref_, f.area_, [b](calc::Style& s) { s.font.strikethrough = b; });
                })
            .property(
                "Superscript",
                [read](F& f, const Params&) { return read(f, [](const calc::Font& x) { return Variant(x.superscript); }); },
                [](F& f, const Params&, const Variant& v) {
                    const bool b = argBool(v);
                    change(f.ref_, f.area_, [b](calc::Style& s) {
                        s.font.superscript = b;
                        if (b)
                            s.font.subscript = false;
                    });
                })
            .property(
                "Subscript",
                [read](F& f, const Params&) { return read(f, [](const calc::Font& x) { return Variant(x.subscript); }); },
                [](F& f, const Params&, const Variant& v) {
                    const bool b = argBool(v);
                    change(f.ref_, f.area_, [b](calc::Style& s) {
                        s.font.subscript = b;
                        if (b)
                            s.font.superscript = false;
                    });
                })
            // outline and shadow fonts do not exist on this platform: accepted, always False
            .property(
                "OutlineFont", [](F& f, const Params&) { return f.ref_.sheet(), Variant(false); },
                [](F& f, const Params&, const Variant& v) {
                    argBool(v);
                    change(f.ref_, f.area_, [](calc::Style&) {});
                })
            .property(
                "Shadow", [](F& f, const Params&) { return f.ref_.sheet(), Variant(false); },
                [](F& f, const Params&, const Variant& v) {
                    argBool(v);
                    change(f.ref_, f.area_, [](calc::Style&) {});
                });
    return table;
}

const MemberTable& Interior::members() const
{
    using I = Interior;
    static const auto table =
        MemberTableOf<I>("Interior")
            .property(
                "ColorIndex",
                [](I& i, const Params&) {
                    return uniformStyle(i.ref_, i.area_, [](const calc::Style& s) {
                        return Variant(static_cast<long>(s.fill.pattern == calc::Pattern::None ? calc::kColorNone
                                                                                               : s.fill.colorIndex));
                    });
                },
                [](I& i, const Params&, const Variant& v) {
                    const int c = colorIndexArg(v, calc::kColorNone);
                    change(i.ref_, i.area_, [c](calc::Style& s) {
                        // a colour makes a solid fill; none removes the fill
                        s.fill.colorIndex = c;
                        if (c == calc::kColorNone)
                            s.fill.pattern = calc::Pattern::None;
                        else if (s.fill.pattern == calc::Pattern::None)
                            s.fill.pattern = calc::Pattern::Solid;
                    });
                })
            .property(
                "Pattern",
                [](I& i, const Params&) {
                    return uniformStyle(i.ref_, i.area_,
                                        [](const calc::Style& s) { return Variant(static_cast<long>(s.fill.pattern)); });
                },
                [](I& i, const Params&, const Variant& v) {
                    using P = calc::Pattern;
                    const long n = argLong(v);
                    P p = P::None;
                    bool known = false;
                    for (P x : calc::kPatterns)
                        if (static_cast<long>(x) == n)
                            p = x, known = true;
                    if (!known)
                        failApp("Unable to set the Pattern property of the Interior class");
                    change(i.ref_, i.area_, [p](calc::Style& s) { s.fill.pattern = p; });
                });
    return table;
}

calc::BorderLine Border::current() const
{
    const calc::Workbook& wb = ref_.model();
    const calc::Sheet& sheet = ref_.sheet();
    const calc::Range& a = area_;
    switch (index_) {
    case 0:
    case 7: return calc::borderAt(wb, sheet, a.topLeft(), calc::Edge::Left);
    case 8: return calc::borderAt(wb, sheet, a.topLeft(), calc::Edge::Top);
    case 9: return calc::borderAt(wb, sheet, {a.row2, a.col1}, calc::Edge::Bottom);
    case 10: return calc::borderAt(wb, sheet, {a.row1, a.col2}, calc::Edge::Right);
    case 11: return a.colCount() > 1 ? calc::borderAt(wb, sheet, a.topLeft(), calc::Edge::Right) : calc::BorderLine{};
    case 12: return a.rowCount() > 1 ? calc::borderAt(wb, sheet, a.topLeft(), calc::Edge::Bottom) : calc::BorderLine{};
    case 5: return calc::borderAt(wb, sheet, a.topLeft(), calc::Edge::DiagonalDown);
    case 6: return calc::borderAt(wb, sheet, a.topLeft(), calc::Edge::DiagonalUp);
    default: failItem();
    }
}

void Border::change(const std::function<void(calc::BorderLine&)>& f)
{
    calc::Workbook& wb = ref_.model();
    calc::Sheet& sheet = ref_.sheet();
    const std::vector<int> edges = index_ == 0 ? std::vector<int>{7, 8, 9, 10, 11, 12} : std::vector<int>{index_};
    // the line is made once from the first edge, so every edge gets the same line
    calc::BorderLine line = current();
    f(line);
    if (!sheet.protection().mayFormatCells())
        calc::fail(calc::why::ProtectedSheet);
    for (int e : edges) {
        if ((e == 11 && area_.colCount() == 1) || (e == 12 && area_.rowCount() == 1))
            continue;
        calc::setBorder(wb, sheet, area_, e, line);
    }
    ref_.touch();
}

const MemberTable& Border::members() const
{
    using B = Border;
    static const auto table =
        MemberTableOf<B>("Border")
            .property(
                "LineStyle", [](B& b, const Params&) { return Variant(static_cast<long>(b.current().style)); },
                [](B& b, const Params&, const Variant& v) {
                    using L = calc::LineStyle;
                    const long n = argLong(v);
                    L style = L::None;
                    bool known = n == 0;
                    for (L x : {L::None, L::Continuous, L::Dash, L::DashDot, L::DashDotDot, L::Dot, L::Double, L::SlantDashDot})
                        if (static_cast<long>(x) == n)
                            style = x, known = true;
                    if (!known)
                        failApp("Unable to set the LineStyle property of the Border class");
                    b.change([style](calc::BorderLine& l) { l.style = style; });
                })
            .property(
                "Weight", [](B& b, const Params&) { return Variant(static_cast<long>(b.current().weight)); },
                [](B& b, const Params&, const Variant& v) {
                    using W = calc::BorderWeight;
                    const long n = argLong(v);
                    W weight = W::Thin;
                    bool known = false;
                    for (W x : {W::Hairline, W::Thin, W::Medium, W::Thick})
                        if (static_cast<long>(x) == n)
                            weight = x, known = true;
                    if (!known)
                        failApp("Unable to set the Weight property of the Border class");
                    b.change([weight](calc::BorderLine& l) {
                        l.weight = weight;
                        if (!l.present())
                            l.style = calc::LineStyle::Continuous; // a weight draws a line
                    });
                })
            .property(
                "ColorIndex", [](B& b, const Params&) { return Variant(static_cast<long>(b.current().colorIndex)); },
                [](B& b, const Params&, const Variant& v) {
                    const int c = colorIndexArg(v, calc::kColorAutomatic);
                    b.change([c](calc::BorderLine& l) { l.colorIndex = c == calc::kColorNone ? calc::kColorAutomatic : c; });
                });
    return table;
}

ObjectRef Borders::item(const Variant& index) const
{
    ref_.sheet();
    const long i = argLong(index);
    if (i < 5 || i > 12)
        failItem();
    return make<Border>(ref_, area_, static_cast<int>(i));
}

const MemberTable& Borders::members() const
{
    using B = Borders;
    // the collection's own LineStyle, Weight and ColorIndex act on every edge, outer and inner
    static const auto table =
        MemberTableOf<B>("Borders")
            .property(
                "Item", [](B& b, const Params& p) { return Variant(b.item(p[0])); }, {}, {"Index"})
            .property("Count", [](B& b, const Params&) { return b.ref_.sheet(), Variant(8L); })
            .property(
                "LineStyle", [](B& b, const Params&) { return std::make_shared<Border>(b.ref_, b.area_, 0)->get("LineStyle"); },
                [](B& b, const Params&, const Variant& v) {
                    std::make_shared<Border>(b.ref_, b.area_, 0)->put("LineStyle", v);
                })
            .property(
                "Weight", [](B& b, const Params&) { return std::make_shared<Border>(b.ref_, b.area_, 0)->get("Weight"); },
                [](B& b, const Params&, const Variant& v) {
                    std::make_shared<Border>(b.ref_, b.area_, 0)->put("Weight", v);
                })
            .property(
                "ColorIndex",
                [](B& b, const Params&) { return std::make_shared<Border>(b.ref_, b.area_, 0)->get("ColorIndex"); },
                [](B& b, const Params&, const Variant& v) {
                    std::make_shared<Border>(b.ref_, b.area_, 0)->put("ColorIndex", v);
                });
    return table;
}

} // namespace office::excel
