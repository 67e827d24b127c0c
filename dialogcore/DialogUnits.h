#pragma once

#include "resources/DialogTemplate.h"

#include <QRect>
#include <QSize>

// Dialog base units of a template font: the average width of "A".."Z" "a".."z" and the
// font height, in pixels.
struct BaseUnits
{
    int x = 0;
    int y = 0;
};

// a * b / c rounded half away from zero, in 64-bit arithmetic.
int mulDiv(int a, int b, int c);

// Base units from the width of the 52 letters and the height of the font.
BaseUnits baseUnitsFromMetrics(int widthOfAlphabet, int fontHeight);

QRect dialogUnitsToPixels(const DluRect& rect, BaseUnits units);
QSize dialogUnitsToPixels(int width, int height, BaseUnits units);
