#include "office/excel/handles.h"

#include "office/calc/address.h"

namespace office::xl {

std::string a1Address(long firstRow, long firstColumn, long lastRow, long lastColumn)
{
    return calc::formatA1(calc::Range{static_cast<int>(firstRow), static_cast<int>(firstColumn),
                                      static_cast<int>(lastRow), static_cast<int>(lastColumn)});
}

} // namespace office::xl
