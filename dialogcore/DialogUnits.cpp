/*
 * Converts dialog units to pixels: x and width scale by the horizontal base unit over 4, y and
 * height by the vertical one over 8, each rounded by mulDiv.
 */
#include "dialogcore/DialogUnits.h"

#include <cstdint>

int mulDiv(int a, int b, int c)
{
    const std::int64_t product = std::int64_t(a) * b;
    const std::int64_t half = (c < 0 ? -c : c) / 2;
    const bool negative = (product < 0) != (c < 0);
    // The magnitude is rounded first and the sign restored afterwards: mulDiv(7, 3, 2) gives (21 +
    // 1) / 2 = 11, and mulDiv(-7, 3, 2) gives -11.
    const std::int64_t magnitude = ((product < 0 ? -product : product) + half) / (c < 0 ? -c : c);
    return int(negative ? -magnitude : magnitude);
}

// For example, an alphabet 364 px wide gives (364 / 26 + 1) / 2 = (14 + 1) / 2 = 7.
BaseUnits baseUnitsFromMetrics(int widthOfAlphabet, int fontHeight)
{
    // The platform averages the 52 letters and rounds: (cx / 26 + 1) / 2.
    return {(widthOfAlphabet / 26 + 1) / 2, fontHeight};
}

QRect dialogUnitsToPixels(const DluRect& rect, BaseUnits units)
{
    return {mulDiv(rect.x, units.x, 4), mulDiv(rect.y, units.y, 8), mulDiv(rect.width, units.x, 4),
            mulDiv(rect.height, units.y, 8)};
}

QSize dialogUnitsToPixels(int width, int height, BaseUnits units)
{
    return {mulDiv(width, units.x, 4), mulDiv(height, units.y, 8)};
}
