#include "office/calc/style.h"

namespace office::calc {

BorderLine& Borders::operator[](Edge e)
{
    switch (e) {
    case Edge::Left:
        return left;
    case Edge::Right:
        return right;
    case Edge::Top:
        return top;
    case Edge::Bottom:
        return bottom;
    case Edge::DiagonalDown:
        return diagonalDown;
    case Edge::DiagonalUp:
        break;
    }
    return diagonalUp;
}

const BorderLine& Borders::operator[](Edge e) const
{
    return const_cast<Borders&>(*this)[e];
}

namespace {

void mix(std::size_t& h, std::size_t v)
{
    h ^= v + 0x9e3779b97f4a7c15ULL + (h << 6) + (h >> 2);
}

void mixLine(std::size_t& h, const BorderLine& b)
{
    mix(h, static_cast<std::size_t>(b.style));
    mix(h, static_cast<std::size_t>(b.weight));
    mix(h, static_cast<std::size_t>(b.colorIndex));
}

} // namespace

std::size_t StyleHash::operator()(const Style& s) const noexcept
{
    std::size_t h = std::hash<std::string>{}(s.font.name);
    mix(h, std::hash<double>{}(s.font.size));
    mix(h, (s.font.bold ? 1u : 0u) | (s.font.italic ? 2u : 0u) | (s.font.strikethrough ? 4u : 0u) |
               (s.font.superscript ? 8u : 0u) | (s.font.subscript ? 16u : 0u) | (s.locked ? 32u : 0u) |
               (s.formulaHidden ? 64u : 0u) | (s.alignment.wrapText ? 128u : 0u) |
               (s.alignment.shrinkToFit ? 256u : 0u) | (s.quotePrefix ? 512u : 0u));
    mix(h, static_cast<std::size_t>(s.font.underline));
    mix(h, static_cast<std::size_t>(s.font.colorIndex));
    mix(h, static_cast<std::size_t>(s.fill.pattern));
    mix(h, static_cast<std::size_t>(s.fill.colorIndex));
    mix(h, static_cast<std::size_t>(s.fill.patternColorIndex));
    for (const auto* b : {&s.borders.left, &s.borders.right, &s.borders.top, &s.borders.bottom,
                          &s.borders.diagonalDown, &s.borders.diagonalUp})
        mixLine(h, *b);
    mix(h, std::hash<std::string>{}(s.numberFormat));
    mix(h, static_cast<std::size_t>(s.alignment.horizontal));
    mix(h, static_cast<std::size_t>(s.alignment.vertical));
    mix(h, static_cast<std::size_t>(s.alignment.indent));
    mix(h, static_cast<std::size_t>(s.alignment.rotation));
    return h;
}

StyleTable::StyleTable()
{
    styles_.emplace_back();
    index_.emplace(styles_.front(), kDefaultStyle);
}

void StyleTable::setDefault(const Style& s)
{
    index_.erase(styles_.front());
    styles_.front() = s;
    // a format equal to the new default interned before keeps its id: the default's is 0 from now on
    index_.insert_or_assign(s, kDefaultStyle);
}

StyleId StyleTable::intern(const Style& s)
{
    if (auto it = index_.find(s); it != index_.end()) return it->second;
    const auto id = static_cast<StyleId>(styles_.size());
    styles_.push_back(s);
    index_.emplace(s, id);
    return id;
}

const Style& StyleTable::get(StyleId id) const
{
    return id < styles_.size() ? styles_[id] : styles_.front();
}

StyleId StyleTable::derive(StyleId id, const std::function<void(Style&)>& change)
{
    Style s = get(id);
    change(s);
    return intern(s);
}

StyleId StyleRewriter::operator()(StyleId old)
{
    if (auto it = done_.find(old); it != done_.end()) return it->second;
    const StyleId id = table_.derive(old, change_);
    done_.emplace(old, id);
    return id;
}

bool isTextFormat(const std::string& code)
{
    return code == kTextFormat;
}

} // namespace office::calc
