#include "office/formula/cell_provider.h"

#include "office/automation/dates.h"

#include <algorithm>
#include <chrono>
#include <ctime>
#include <random>

namespace office::formula {

void CellProvider::forEachValue(const Area& area, const Visitor& visit)
{
    const auto used = usedArea(area.sheet);
    if (!used)
        return;
    const int top = std::max(area.top, used->top), bottom = std::min(area.bottom, used->bottom);
    const int left = std::max(area.left, used->left), right = std::min(area.right, used->right);
    for (int r = top; r <= bottom; ++r)
        for (int c = left; c <= right; ++c) {
            const CellAddress at{area.sheet, r, c};
            Variant v = value(at);
            if (!v.isEmpty() && !visit(at, v))
                return;
        }
}

double CellProvider::now()
{
    return localNow();
}

double CellProvider::random()
{
    // 53 random bits: every double of [0, 1) that a step of 2^-53 reaches
    std::random_device device;
    const std::uint64_t bits = (std::uint64_t(device()) << 32 | device()) >> 11;
    return static_cast<double>(bits) * 0x1.0p-53;
}

double localNow()
{
    const std::time_t t = std::chrono::system_clock::to_time_t(std::chrono::system_clock::now());
    std::tm local{};
    localtime_r(&t, &local);
    return excelSerial(local.tm_year + 1900, local.tm_mon + 1, local.tm_mday) +
           (local.tm_hour * 3600 + local.tm_min * 60 + local.tm_sec) / 86400.0;
}

} // namespace office::formula
