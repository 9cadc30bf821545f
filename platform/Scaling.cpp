// Scaling.cpp: desktop units and drawing pixels.
#include "Scaling.h"

#include <cmath>

namespace vexlor {

namespace {

// Falling back to 1 also keeps the scale positive, since UnitsOf and UnitsCovering divide by it.
double AxisScale(int units, int pixels) { return units > 0 && pixels > 0 ? double(pixels) / units : 1.0; }

}  // namespace

TPixelScale ScaleOf(int unitsWidth, int unitsHeight, int pixelsWidth, int pixelsHeight) {
    return {AxisScale(unitsWidth, pixelsWidth), AxisScale(unitsHeight, pixelsHeight)};
}

int PixelsOf(int units, double scale) { return static_cast<int>(std::lround(units * scale)); }

int UnitsOf(int pixels, double scale) { return static_cast<int>(std::lround(pixels / scale)); }

int UnitsCovering(int pixels, double scale) {
    // The ceiling is only a first guess, because PixelsOf rounds halves up: for 2 pixels at 1.5 it
    // gives 2 units, yet 1 unit already makes 2 pixels, so the answer is 1.
    int units = static_cast<int>(std::ceil(pixels / scale));
    // The quotient's rounding may land one unit either side.
    while (units > 0 && PixelsOf(units - 1, scale) >= pixels) --units;
    while (PixelsOf(units, scale) < pixels) ++units;
    return units;
}

// Floor, unlike a cast, keeps a position left of or above the area negative: -1 at 0.5 gives -1,
// not 0.
int PositionInPixels(int units, double scale) { return static_cast<int>(std::floor(units * scale)); }

}  // namespace vexlor
