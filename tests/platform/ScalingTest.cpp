// Desktop units and drawing pixels: the numbers SDL gives on sway's outputs
// at scale 1, 2 and 1.5 (a 1280-pixel output is 853 units wide at 1.5).
#include <gtest/gtest.h>

#include "Scaling.h"

namespace {

using vexlor::TPixelScale;

// Runs tables of units, scales and pixels through the conversions between window units and drawing
// pixels. Lengths round to the nearest pixel with halves going up, positions round down, and
// covering finds the smallest unit count whose pixel length is enough. This constant is about
// 1.5006, slightly above 1.5, so its rows check that the small excess does not shift a result.
constexpr double kSway15 = 1280.0 / 853;  // what the output's own sizes make of 1.5

// Which column is the input depends on the test: pixels go in and units are expected where
// covering is checked.
struct LengthCase {
    const char* name;
    int units;
    double scale;
    int pixels;
};

TEST(ScalingTest, LengthsGoBothWaysAsTheCompositorSizesBuffers) {
    const LengthCase cases[] = {
        {"unscaled", 636, 1, 636},
        {"scale 2", 636, 2, 1272},
        {"scale 1.5, a half pixel rounds up", 849, 1.5, 1274},
        {"scale 1.5 as sway's sizes give it", 849, kSway15, 1274},
        {"scale 1.5, an odd height", 655, kSway15, 983},
        {"nothing", 0, 2, 0},
    };
    for (const LengthCase& c : cases) {
        // 849 units at 1.5 are 1273.5 pixels, rounded to 1274; back again, 1274 / 1.5 = 849.33
        // gives 849.
        EXPECT_EQ(vexlor::PixelsOf(c.units, c.scale), c.pixels) << c.name;
        EXPECT_EQ(vexlor::UnitsOf(c.pixels, c.scale), c.units) << c.name;
    }
}

TEST(ScalingTest, UnitsCoveringAreTheFewestThatHoldThePixels) {
    const LengthCase cases[] = {
        {"unscaled", 281, 1, 281},
        {"scale 2, even", 290, 2, 580},
        {"scale 2, odd: one pixel more", 291, 2, 581},
        {"scale 1.5, a whole number of pixels", 848, 1.5, 1272},
        {"scale 1.5, the next pixel needs the next unit", 849, 1.5, 1273},
        {"scale 1.5, which also holds the one after", 849, 1.5, 1274},
        {"scale 1.5 as sway's sizes give it", 849, kSway15, 1274},
        {"nothing", 0, 1.5, 0},
    };
    for (const LengthCase& c : cases) {
        // Rounding the quotient up is not enough: 1274 / 1.5 = 849.33 would give 850, yet 849
        // units already make 1274 pixels.
        const int units = vexlor::UnitsCovering(c.pixels, c.scale);
        EXPECT_EQ(units, c.units) << c.name;
        EXPECT_GE(vexlor::PixelsOf(units, c.scale), c.pixels) << c.name;
    }
}

TEST(ScalingTest, APointerPositionIsThePixelItsUnitStartsAt) {
    const LengthCase cases[] = {
        {"unscaled", 318, 1, 318},
        {"scale 2: half of a 636-unit window is half of its 1272 pixels", 318, 2, 636},
        {"scale 2, left of the window", -1, 2, -2},
        {"scale 1.5, the first unit", 1, 1.5, 1},
        {"scale 1.5, the second unit", 2, 1.5, 3},
        {"scale 1.5, left of the window", -1, 1.5, -2},
        {"scale 1.5, half of an 849-unit window", 424, kSway15, 636},
    };
    // Rounding goes down, not toward zero: unit -1 at 1.5 is -1.5 and gives -2, so a position left
    // of the window stays distinct from pixel 0.
    for (const LengthCase& c : cases) EXPECT_EQ(vexlor::PositionInPixels(c.units, c.scale), c.pixels) << c.name;
}

TEST(ScalingTest, TheScaleOfAClientAreaIsItsPixelsOverItsUnitsAlongEachAxis) {
    struct Case {
        const char* name;
        // Client size in units, then the drawable's size in pixels.
        int uw, uh, pw, ph;
        TPixelScale scale;
    } const cases[] = {
        {"unscaled", 636, 485, 636, 485, {1, 1}},
        {"scale 2", 636, 485, 1272, 970, {2, 2}},
        {"scale 1.5, each axis its own rounding", 849, 655, 1274, 983, {1274.0 / 849, 983.0 / 655}},
        {"an empty area says nothing", 0, 0, 0, 0, {1, 1}},
        {"a drawable not there yet says nothing", 636, 485, 0, 0, {1, 1}},
    };
    // The quotients are compared exactly, per axis: 1274 / 849 and 983 / 655 differ slightly. Zero
    // sizes must give 1, not a division by zero or a zero scale.
    for (const Case& c : cases) EXPECT_EQ(vexlor::ScaleOf(c.uw, c.uh, c.pw, c.ph), c.scale) << c.name;
}

}  // namespace
