#pragma once
// A small workbook in memory for formula tests: sheets of book 0 by name, other books by path,
// values and formulas (evaluated on demand, a circular read answering 0 and being recorded),
// defined names and a fixed clock.

#include "office/formula/cell_provider.h"
#include "office/formula/formula.h"

#include <algorithm>
#include <cctype>
#include <map>
#include <memory>
#include <set>
#include <stdexcept>
#include <string>
#include <vector>

namespace office::formula::testing {

class TestCells : public CellProvider {
public:
    TestCells() { sheet("Sheet1"); }

    // The sheet of that name in book 0 (created when new).
    SheetId sheet(const std::string& name) { return sheetIn("", name); }
    SheetId sheetIn(const std::string& book, const std::string& name)
    {
        for (std::size_t i = 0; i < sheets_.size(); ++i)
            if (sheets_[i].first == book && sheets_[i].second == name)
                return ids_[i];
        std::uint32_t bookNo = 0;
        if (!book.empty()) {
            auto it = books_.find(book);
            if (it == books_.end())
                it = books_.emplace(book, static_cast<std::uint32_t>(books_.size() + 1)).first;
            bookNo = it->second;
        }
        sheets_.emplace_back(book, name);
        ids_.push_back(SheetId{bookNo, static_cast<std::uint32_t>(sheets_.size())});
        return ids_.back();
    }

    // "A1" on Sheet1, or "参数!H6".
    CellAddress at(const std::string& ref)
    {
        const auto bang = ref.rfind('!');
        const SheetId s = bang == std::string::npos ? sheet("Sheet1") : sheet(ref.substr(0, bang));
        const std::string cell = bang == std::string::npos ? ref : ref.substr(bang + 1);
        int col = 0;
        std::size_t i = 0;
        for (; i < cell.size() && std::isalpha(static_cast<unsigned char>(cell[i])); ++i)
            col = col * 26 + (std::toupper(static_cast<unsigned char>(cell[i])) - 'A' + 1);
        return {s, std::stoi(cell.substr(i)), col};
    }

    void set(const std::string& ref, Variant v) { set(at(ref), std::move(v)); }
    void set(const CellAddress& a, Variant v)
    {
        formulas_.erase(a);
        if (v.isEmpty())
            values_.erase(a);
        else
            values_[a] = std::move(v);
    }
    // A formula in A1 notation as seen from its own cell; a syntax error fails the test loudly.
    void formula(const std::string& ref, const std::string& text)
    {
        const CellAddress a = at(ref);
        auto parsed = parseA1(text, {a.row, a.col});
        if (!parsed)
            throw std::runtime_error("syntax error in " + text + ": " + parsed.error().message);
        values_.erase(a);
        formulas_[a] = std::make_shared<Formula>(std::move(parsed).formula());
    }
    void name(const std::string& n, const Area& a) { names_[n] = a; }

    // The value a cell shows (a formula is evaluated now).
    Variant get(const std::string& ref) { return value(at(ref)); }
    // Evaluates a formula text as if it sat in `ref`, without storing it.
    Variant eval(const std::string& text, const std::string& ref = "Z100")
    {
        const CellAddress a = at(ref);
        auto parsed = parseA1(text, {a.row, a.col});
        if (!parsed)
            throw std::runtime_error("syntax error in " + text + ": " + parsed.error().message);
        return parsed.formula().evaluate(a, *this);
    }

    Variant value(const CellAddress& a) override
    {
        if (auto f = formulas_.find(a); f != formulas_.end()) {
            if (!inProgress_.insert(a).second) {
                circular_.insert(a);
                return 0.0;
            }
            const auto keep = f->second;
            Variant v = keep->evaluate(a, *this);
            inProgress_.erase(a);
            return v;
        }
        auto it = values_.find(a);
        return it == values_.end() ? Variant{} : it->second;
    }
    std::optional<Area> usedArea(SheetId s) override
    {
        std::optional<Area> out;
        auto grow = [&](const CellAddress& a) {
            if (a.sheet != s)
                return;
            if (!out)
                out = Area::cell(a);
            out->top = std::min(out->top, a.row), out->bottom = std::max(out->bottom, a.row);
            out->left = std::min(out->left, a.col), out->right = std::max(out->right, a.col);
        };
        for (const auto& [a, v] : values_)
            grow(a);
        for (const auto& [a, f] : formulas_)
            grow(a);
        return out;
    }
    std::optional<SheetId> findSheet(SheetId from, std::string_view name) override
    {
        return find(from.book == 0 ? std::string() : bookName(from.book), name);
    }
    std::optional<SheetId> findExternalSheet(SheetId, std::string_view book, std::string_view name) override
    {
        return find(std::string(book), name);
    }
    std::optional<Area> findName(SheetId, std::string_view n, const CellAddress&) override
    {
        auto it = names_.find(std::string(n));
        if (it == names_.end())
            return std::nullopt;
        return it->second;
    }
    void noteRead(const Area& a) override { reads.push_back(a); }
    double now() override { return clock; }
    double random() override { return nextRandom; }
    bool holdsSubtotal(const CellAddress& a) override
    {
        auto f = formulas_.find(a);
        return f != formulas_.end() && f->second->calls("SUBTOTAL");
    }
    bool rowHidden(SheetId s, int row) override { return hiddenRows.count({s, row, 1}) > 0; }
    void hideRow(int row) { hiddenRows.insert({sheet("Sheet1"), row, 1}); }

    const std::set<CellAddress>& circular() const { return circular_; }

    double clock = 39813.5; // 2009-01-01 noon
    double nextRandom = 0.25;
    std::set<CellAddress> hiddenRows; // column 1
    std::vector<Area> reads;

private:
    std::string bookName(std::uint32_t no) const
    {
        for (const auto& [name, n] : books_)
            if (n == no)
                return name;
        return {};
    }
    std::optional<SheetId> find(const std::string& book, std::string_view name)
    {
        for (std::size_t i = 0; i < sheets_.size(); ++i)
            if (sheets_[i].first == book && sameText(sheets_[i].second, name))
                return ids_[i];
        return std::nullopt;
    }
    static bool sameText(std::string_view a, std::string_view b)
    {
        if (a.size() != b.size())
            return false;
        for (std::size_t i = 0; i < a.size(); ++i)
            if (std::tolower(static_cast<unsigned char>(a[i])) != std::tolower(static_cast<unsigned char>(b[i])))
                return false;
        return true;
    }

    std::vector<std::pair<std::string, std::string>> sheets_;
    std::vector<SheetId> ids_;
    std::map<std::string, std::uint32_t> books_;
    std::map<CellAddress, Variant> values_;
    std::map<CellAddress, std::shared_ptr<const Formula>> formulas_;
    std::map<std::string, Area> names_;
    std::set<CellAddress> inProgress_;
    std::set<CellAddress> circular_;
};

} // namespace office::formula::testing
