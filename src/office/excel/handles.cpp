#include "office/excel/handles.h"

#include "office/calc/address.h"

namespace office::xl {

std::string a1Address(long firstRow, long firstColumn, long lastRow, long lastColumn)
{
    auto cell = [](long row, long column) {
        return calc::columnLetters(static_cast<int>(column)) + std::to_string(row);
    };
    if (firstRow == lastRow && firstColumn == lastColumn) return cell(firstRow, firstColumn);
    return cell(firstRow, firstColumn) + ":" + cell(lastRow, lastColumn);
}

} // namespace office::xl
