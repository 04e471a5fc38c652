#include "office/calc/restyle.h"

namespace office::calc {

namespace {

void restyleColumns(Sheet& sheet, const Range& area, StyleRewriter& rewrite)
{
    // cells of rows with a format of their own, first: they would otherwise keep the row's format
    std::vector<CellPos> positions;
    for (const auto& row : sheet.cells().rows()) {
        if (row.index < area.row1 || row.index > area.row2) continue;
        if (row.props.style) {
            for (int c = area.col1; c <= area.col2; ++c)
                positions.push_back({row.index, c});
        } else {
            for (const auto& e : row.cells)
                if (e.col >= area.col1 && e.col <= area.col2) positions.push_back({row.index, e.col});
        }
    }
    for (const auto& p : positions)
        sheet.cells().setStyle(p, rewrite(sheet.styleAt(p)));
    for (int c = area.col1; c <= area.col2; ++c) {
        ColProps p = sheet.colProps(c);
        p.style = rewrite(p.style.value_or(kDefaultStyle));
        sheet.setColProps(c, p);
    }
}

void restyleRows(Sheet& sheet, const Range& area, StyleRewriter& rewrite)
{
    std::vector<int> styledCols;
    for (const auto& [col, props] : sheet.columns())
        if (props.style) styledCols.push_back(col);
    for (int r = area.row1; r <= area.row2; ++r) {
        for (int c : styledCols)
            if (!sheet.cell({r, c})) sheet.cells().setStyle({r, c}, rewrite(sheet.styleAt({r, c})));
        RowProps p = sheet.rowProps(r);
        const StyleId before = p.style.value_or(kDefaultStyle);
        if (const auto* row = sheet.cells().row(r)) {
            std::vector<int> cols;
            for (const auto& e : row->cells)
                cols.push_back(e.col);
            for (int c : cols)
                sheet.cells().setStyle({r, c}, rewrite(sheet.cell({r, c})->style));
        }
        p.style = rewrite(before);
        sheet.setRowProps(r, p);
    }
}

} // namespace

void restyle(Sheet& sheet, const Range& area, StyleRewriter& rewrite)
{
    if (area.wholeCols()) {
        restyleColumns(sheet, area, rewrite);
        return;
    }
    if (area.wholeRows()) {
        restyleRows(sheet, area, rewrite);
        return;
    }
    for (int r = area.row1; r <= area.row2; ++r)
        for (int c = area.col1; c <= area.col2; ++c)
            sheet.cells().setStyle({r, c}, rewrite(sheet.styleAt({r, c})));
}

} // namespace office::calc
