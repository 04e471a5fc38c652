// Any text where the engine reads text (addresses, print areas, typed entry, names), and any
// sequence of edits on a small workbook: nothing may crash or hang, every refused edit must leave
// the sheet exactly as it was, and the storage must stay well-formed after each edit.
#include "office/automation/error.h"
#include "office/calc/cell_edits.h"
#include "office/calc/clipboard.h"
#include "office/calc/names.h"
#include "office/calc/structure.h"
#include "office/calc/typed_entry.h"
#include "office/calc/workbook.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <optional>
#include <sstream>
#include <string>
#include <string_view>

using namespace office::calc;

namespace {

class Bytes
{
  public:
    Bytes(const std::uint8_t* data, std::size_t size) : data_(data), size_(size) {}
    bool empty() const { return pos_ >= size_; }
    int next() { return pos_ < size_ ? data_[pos_++] : 0; }
    // Rows crowd near the first rows and the grid's end, where the edge cases are.
    int row()
    {
        const int b = next();
        return b < 200 ? 1 + b % 40 : kMaxRows - (b - 200);
    }
    int col()
    {
        const int b = next();
        return b < 200 ? 1 + b % 12 : kMaxCols - (b - 200) % 12;
    }
    Range range()
    {
        const int r1 = row(), c1 = col();
        const int kind = next() % 4;
        if (kind == 0) return Range::rows(r1, std::min(kMaxRows, r1 + next() % 5));
        if (kind == 1) return Range::cols(c1, std::min(kMaxCols, c1 + next() % 3));
        return Range{r1, c1, std::min(kMaxRows, r1 + next() % 4), std::min(kMaxCols, c1 + next() % 4)};
    }
    std::string text()
    {
        static const char* const texts[] = {"",           "x",  "001", "12.5", "TRUE",
                                            "2008-12-31", "'5", "1-2", "=A1",  "√"};
        return texts[next() % 10];
    }

  private:
    const std::uint8_t* data_;
    std::size_t size_;
    std::size_t pos_ = 0;
};

void check(bool ok, const char* what)
{
    if (!ok) {
        fprintf(stderr, "broken: %s\n", what);
        std::abort();
    }
}

void checkWellFormed(const Workbook& wb, const Sheet& s)
{
    int lastRow = 0;
    for (const auto& row : s.cells().rows()) {
        check(row.index > lastRow && row.index <= kMaxRows, "rows sorted and on the grid");
        lastRow = row.index;
        check(!row.cells.empty() || !row.props.isDefault(), "no empty row entries");
        int lastCol = 0;
        for (const auto& e : row.cells) {
            check(e.col > lastCol && e.col <= kMaxCols, "cells sorted and on the grid");
            lastCol = e.col;
            check(e.cell.style < wb.styles().size(), "format ids exist");
        }
    }
    for (std::size_t i = 0; i < s.merges().size(); ++i) {
        const Range& m = s.merges()[i];
        check(validRange(m) && !m.isCell(), "merged areas valid");
        for (std::size_t j = i + 1; j < s.merges().size(); ++j)
            check(!m.intersects(s.merges()[j]), "merged areas apart");
    }
    int lastBreak = 0;
    for (int b : s.rowBreaks()) {
        check(b > lastBreak && b <= kMaxRows, "breaks sorted");
        lastBreak = b;
    }
    for (const auto& a : s.pageSetup().printArea)
        check(validRange(a), "print area valid");
}

std::string fingerprint(const Sheet& s)
{
    std::ostringstream out;
    for (const auto& row : s.cells().rows()) {
        out << row.index << "{" << row.props.height.value_or(-1) << row.props.hidden
            << row.props.style.value_or(0) << "}";
        for (const auto& e : row.cells)
            out << e.col << e.cell.value.debugString() << e.cell.style << ";";
    }
    for (const auto& [c, p] : s.columns())
        out << "c" << c << p.width.value_or(-1) << p.hidden << p.style.value_or(0);
    for (const auto& m : s.merges())
        out << "m" << formatA1(m);
    for (int b : s.rowBreaks())
        out << "b" << b;
    out << printAreaText(s.pageSetup().printArea);
    return out.str();
}

void runEdits(Bytes& in)
{
    Workbook wb;
    wb.addSheet(-1, "表");
    wb.addSheet(-1, "cs");
    std::optional<CopySnapshot> clip;
    for (int steps = 0; !in.empty() && steps < 64; ++steps) {
        Sheet& s = wb.sheetAt(in.next() % 2);
        const std::string before = fingerprint(s);
        const int op = in.next() % 16;
        try {
            switch (op) {
            case 0:
                writeValue(wb, s, in.range(), in.text());
                break;
            case 1:
                clearContents(wb, s, in.range());
                break;
            case 2:
                insertRows(wb, s, in.row(), 1 + in.next() % 30);
                break;
            case 3:
                deleteRows(wb, s, in.row(), 1 + in.next() % 30);
                break;
            case 4:
                insertColumns(wb, s, in.col(), 1 + in.next() % 4);
                break;
            case 5:
                deleteColumns(wb, s, in.col(), 1 + in.next() % 4);
                break;
            case 6:
                merge(wb, s, in.range());
                break;
            case 7:
                unmerge(wb, s, in.range());
                break;
            case 8:
                clip = copyRange(wb, s, in.range());
                break;
            case 9:
                if (clip) paste(wb, s, {in.row(), in.col()}, *clip);
                break;
            case 10:
                if (clip) insertCopiedRows(wb, s, in.row(), *clip);
                break;
            case 11:
                formatCells(wb, s, in.range(), [](Style& st) { st.font.bold = !st.font.bold; });
                break;
            case 12:
                setLocked(wb, s, in.range(), in.next() % 2);
                break;
            case 13:
                if (s.protection().isProtected())
                    s.protection().unprotect("pw");
                else
                    s.protection().protect("pw", {});
                break;
            case 14: {
                const int r = in.row();
                setRowHeight(wb, s, r, std::min(kMaxRows, r + in.next() % 3), in.next() % 30);
                break;
            }
            case 15:
                if (in.next() % 2)
                    s.addRowBreak(in.row());
                else
                    wb.defineName("Print_Area", s.id(), formatA1(in.range(), true));
                break;
            }
        } catch (const office::Error&) {
            check(fingerprint(s) == before, "a refused edit changed nothing");
        }
        checkWellFormed(wb, wb.sheetAt(0));
        checkWellFormed(wb, wb.sheetAt(1));
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string_view input(reinterpret_cast<const char*>(data), size);
    parseA1(input);
    parsePrintArea(input);
    parseTyped(input, false, [] { return 2026; });
    parseTyped(input, true, [] { return 2026; });
    validSheetName(input);
    validDefinedName(input);
    sameName(input, foldName(input));
    Bytes bytes(data, size);
    runEdits(bytes);
    return 0;
}
