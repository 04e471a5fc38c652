#include "office/calc/pagination.h"

#include <algorithm>
#include <cmath>
#include <functional>

namespace office::calc {

namespace {

constexpr double kPointsPerPixel = 0.75; // 96 dpi
constexpr double kDigitPixels = 8;       // the widest digit of the default font
constexpr double kColumnPadding = 5;

// Where pages end along one axis: the first index of each page. `size(i)` is the scaled size of
// index i (0 when hidden), `room(start)` what a page starting at `start` holds, `forced` the
// indices a manual break starts.
std::vector<int> cut(int first, int last, const std::function<double(int)>& room,
                     const std::vector<int>& forced, const std::function<double(int)>& size)
{
    std::vector<int> starts{first};
    double used = 0;
    for (int i = first; i <= last; ++i) {
        const double s = size(i);
        const bool manual = i > first && std::binary_search(forced.begin(), forced.end(), i);
        if (i > starts.back() && (manual || (s > 0 && used + s > room(starts.back()) + 1e-6))) {
            starts.push_back(i);
            used = 0;
        }
        used += s;
    }
    return starts;
}

struct Frame
{
    double width = 0, height = 0; // what the margins leave, points
};

double titleSize(const std::optional<std::pair<int, int>>& titles, const std::function<double(int)>& size)
{
    double total = 0;
    if (titles)
        for (int i = titles->first; i <= titles->second; ++i)
            total += size(i);
    return total;
}

struct Cuts
{
    std::vector<std::pair<Range, std::vector<int>>> rowStarts; // per area
    std::vector<std::vector<int>> colStarts;
    int pages = 0;
    int widest = 0, tallest = 0; // pages across and down in the largest area
};

Cuts cutAreas(const Sheet& sheet, const PageSetup& ps, const std::vector<Range>& areas, const Frame& frame,
              double scale, bool manualBreaks)
{
    auto rowSize = [&](int r) { return rowPoints(sheet, r) * scale; };
    auto colSize = [&](int c) { return columnPoints(sheet, c) * scale; };
    // a page that starts below its titles repeats them and holds that much less
    const double titleHeight = titleSize(ps.titleRows, rowSize);
    const double titleWidth = titleSize(ps.titleCols, colSize);
    auto rowRoom = [&](int start) {
        return frame.height - (ps.titleRows && start > ps.titleRows->second ? titleHeight : 0);
    };
    auto colRoom = [&](int start) {
        return frame.width - (ps.titleCols && start > ps.titleCols->second ? titleWidth : 0);
    };
    static const std::vector<int> none;
    Cuts cuts;
    for (const Range& a : areas) {
        auto rows = cut(a.row1, a.row2, rowRoom, manualBreaks ? sheet.rowBreaks() : none, rowSize);
        auto cols = cut(a.col1, a.col2, colRoom, none, colSize);
        cuts.pages += static_cast<int>(rows.size() * cols.size());
        cuts.tallest = std::max(cuts.tallest, static_cast<int>(rows.size()));
        cuts.widest = std::max(cuts.widest, static_cast<int>(cols.size()));
        cuts.rowStarts.push_back({a, std::move(rows)});
        cuts.colStarts.push_back(std::move(cols));
    }
    return cuts;
}

// Whether any visible cell of the area holds a formula or a value other than empty text. Only rows
// that hold cells are visited.
bool holdsAnything(const Sheet& sheet, const Range& area)
{
    const auto& rows = sheet.cells().rows();
    auto row = std::lower_bound(rows.begin(), rows.end(), area.row1,
                                [](const CellStore::Row& r, int index) { return r.index < index; });
    for (; row != rows.end() && row->index <= area.row2; ++row) {
        if (row->cells.empty() || row->props.hidden) continue;
        auto entry = std::lower_bound(row->cells.begin(), row->cells.end(), area.col1,
                                      [](const CellStore::Entry& e, int col) { return e.col < col; });
        for (; entry != row->cells.end() && entry->col <= area.col2; ++entry) {
            const Cell& cell = entry->cell;
            if (sheet.columnHidden(entry->col)) continue;
            if (cell.formula ||
                !(cell.value.isEmpty() || (cell.value.isString() && cell.value.string().empty())))
                return true;
        }
    }
    return false;
}

} // namespace

double columnWidthPoints(double chars)
{
    if (chars <= 0) return 0;
    return std::floor(chars * kDigitPixels + 0.5 + kColumnPadding) * kPointsPerPixel;
}

double columnPoints(const Sheet& sheet, int col)
{
    return sheet.columnHidden(col) ? 0 : columnWidthPoints(sheet.columnWidth(col));
}

double rowPoints(const Sheet& sheet, int row)
{
    return sheet.rowHidden(row) ? 0 : sheet.rowHeight(row);
}

PaperSize paperSize(int code)
{
    constexpr double mm = 72 / 25.4;
    switch (code) {
    case 1:
        return {612, 792}; // Letter
    case 5:
        return {612, 1008}; // Legal
    case 8:
        return {297 * mm, 420 * mm}; // A3
    case 11:
        return {148 * mm, 210 * mm}; // A5
    case 12:
        return {257 * mm, 364 * mm}; // B4 (JIS)
    case 13:
        return {182 * mm, 257 * mm}; // B5 (JIS)
    default:
        return {210 * mm, 297 * mm}; // A4
    }
}

PageLayout paginate(const Sheet& sheet, const PageSetup& ps)
{
    PageLayout layout;
    const PaperSize paper = paperSize(ps.paperSize);
    const bool landscape = ps.orientation == Orientation::Landscape;
    layout.paperWidth = landscape ? paper.height : paper.width;
    layout.paperHeight = landscape ? paper.width : paper.height;

    std::vector<Range> areas = ps.printArea;
    if (areas.empty()) {
        const auto used = sheet.usedRange();
        if (!used) return layout;
        areas.push_back(*used);
    }
    const Frame frame{std::max(1.0, layout.paperWidth - ps.leftMargin - ps.rightMargin),
                      std::max(1.0, layout.paperHeight - ps.topMargin - ps.bottomMargin)};

    Cuts cuts;
    if (ps.zoom) {
        layout.scale = std::clamp(*ps.zoom, 10, 400) / 100.0;
        cuts = cutAreas(sheet, ps, areas, frame, layout.scale, true);
    } else {
        // Fit to: the largest whole percent (at most 100) at which the pages fit; manual breaks
        // do not count then.
        for (int percent = 100; percent >= 10; --percent) {
            layout.scale = percent / 100.0;
            cuts = cutAreas(sheet, ps, areas, frame, layout.scale, false);
            const bool wideOk = ps.fitToPagesWide <= 0 || cuts.widest <= ps.fitToPagesWide;
            const bool tallOk = ps.fitToPagesTall <= 0 || cuts.tallest <= ps.fitToPagesTall;
            if (wideOk && tallOk) break;
        }
    }

    int number = ps.firstPageNumber.value_or(1);
    for (std::size_t a = 0; a < cuts.rowStarts.size(); ++a) {
        const Range& area = cuts.rowStarts[a].first;
        const auto& rows = cuts.rowStarts[a].second;
        const auto& cols = cuts.colStarts[a];
        for (std::size_t c = 0; c < cols.size(); ++c)
            for (std::size_t r = 0; r < rows.size(); ++r) {
                PrintedPage page;
                page.area = {rows[r], cols[c], r + 1 < rows.size() ? rows[r + 1] - 1 : area.row2,
                             c + 1 < cols.size() ? cols[c + 1] - 1 : area.col2};
                if (!holdsAnything(sheet, page.area)) continue;
                page.number = number++;
                if (ps.titleRows && page.area.row1 > ps.titleRows->second) page.titleRows = ps.titleRows;
                if (ps.titleCols && page.area.col1 > ps.titleCols->second) page.titleCols = ps.titleCols;
                layout.pages.push_back(page);
            }
    }
    return layout;
}

std::vector<HeaderFooterRun> expandHeaderFooter(std::string_view s, const HeaderFooterContext& cx)
{
    std::vector<HeaderFooterRun> runs(1);
    auto style = [&]() -> HeaderFooterRun& {
        if (!runs.back().text.empty()) {
            HeaderFooterRun next = runs.back();
            next.text.clear();
            runs.push_back(next);
        }
        return runs.back();
    };
    auto number = [&](std::size_t& i) {
        long n = 0;
        while (i < s.size() && s[i] >= '0' && s[i] <= '9')
            n = std::min(n * 10 + (s[i++] - '0'), 100000L);
        return n;
    };
    for (std::size_t i = 0; i < s.size();) {
        if (s[i] != '&' || i + 1 >= s.size()) {
            runs.back().text += s[i++];
            continue;
        }
        const char code = s[i + 1];
        i += 2;
        switch (code) {
        case '&':
            runs.back().text += '&';
            break;
        case 'P':
        case 'p': {
            long page = cx.page;
            // &P+n and &P-n: the page number moved by n
            if (i + 1 < s.size() && (s[i] == '+' || s[i] == '-') && s[i + 1] >= '0' && s[i + 1] <= '9') {
                const bool plus = s[i] == '+';
                ++i;
                const long n = number(i);
                page = plus ? page + n : page - n;
            }
            runs.back().text += std::to_string(page);
            break;
        }
        case 'N':
        case 'n':
            runs.back().text += std::to_string(cx.pages);
            break;
        case 'D':
        case 'd':
            runs.back().text += cx.date;
            break;
        case 'T':
        case 't':
            runs.back().text += cx.time;
            break;
        case 'A':
        case 'a':
            runs.back().text += cx.sheetName;
            break;
        case 'F':
        case 'f':
            runs.back().text += cx.fileName;
            break;
        case 'B':
        case 'b':
            style().bold = !runs.back().bold;
            break;
        case 'I':
        case 'i':
            style().italic = !runs.back().italic;
            break;
        case 'U':
        case 'u':
            style().underline = !runs.back().underline;
            break;
        case '"': {
            // &"font,style"
            const auto close = s.find('"', i);
            const std::string_view spec =
                s.substr(i, close == std::string_view::npos ? s.size() - i : close - i);
            i = close == std::string_view::npos ? s.size() : close + 1;
            const auto comma = spec.find(',');
            HeaderFooterRun& run = style();
            const std::string name(spec.substr(0, comma));
            if (name != "-") run.fontName = name;
            run.fontStyle =
                comma == std::string_view::npos ? std::string() : std::string(spec.substr(comma + 1));
            const std::string& st = run.fontStyle;
            run.bold = st.find("Bold") != std::string::npos || st.find("加粗") != std::string::npos ||
                       st.find("粗体") != std::string::npos;
            run.italic = st.find("Italic") != std::string::npos || st.find("倾斜") != std::string::npos ||
                         st.find("斜体") != std::string::npos;
            break;
        }
        default:
            if (code >= '0' && code <= '9') {
                --i;
                style().size = static_cast<double>(number(i));
            }
            // &L &C &R, &Z, &G and the rest print nothing here
            break;
        }
    }
    std::erase_if(runs, [](const HeaderFooterRun& r) { return r.text.empty(); });
    return runs;
}

std::string headerFooterText(std::string_view section, const HeaderFooterContext& context)
{
    std::string text;
    for (const auto& run : expandHeaderFooter(section, context))
        text += run.text;
    return text;
}

} // namespace office::calc
