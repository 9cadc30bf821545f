// The camera and spin arithmetic as tables of values: drags, commits, the
// wheel, the damped spin and the caption texts. No window, no OpenGL.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "Camera.h"

using namespace vexlor;

namespace {

// A position left of or above the window arrives as a word from 32768 up and has to come out
// negative: 65461 (65536 - 75) is -75.
TEST(Drag, PositionWordsAreSigned) {
    struct Case {
        std::uint16_t word;
        int position;
    };
    const Case cases[] = {
        {0, 0}, {1, 1}, {65535, -1}, {65536 - 75, -75}, {30000, 30000}, {32767, 32767}, {32768, -32768},
    };
    for (const Case& c : cases) EXPECT_EQ(PositionFromWord(c.word), c.position) << c.word;
}

// dx drives phi and dy theta: 23 and 7 pixels give 4.6 and 1.4 degrees. Nothing is wrapped here,
// so 30000 pixels stay 6000 degrees; wrapping is CommitAngle's part.
TEST(Drag, LeftDragTurnsFivePixelsPerDegree) {
    struct Case {
        int dx, dy;
        float phi, theta;
    };
    const Case cases[] = {
        {0, 0, 0, 0},
        {23, 7, 4.6f, 1.4f},
        {-10, 3, -2, 0.6f},
        {30000, -30000, 6000, -6000},
    };
    for (const Case& c : cases) {
        const DragAngles a = LeftDragAngles(c.dx, c.dy);
        EXPECT_EQ(a.phi, c.phi) << c.dx << "," << c.dy;
        EXPECT_EQ(a.theta, c.theta) << c.dx << "," << c.dy;
    }
}

// Window y grows downwards and scene y upwards, hence the changed sign: 150 right and 75 down is x
// = 2, y = -1.
TEST(Drag, RightDragMovesSeventyFivePixelsPerUnitWithYUp) {
    struct Case {
        int dx, dy;
        float x, y;
    };
    const Case cases[] = {
        {0, 0, 0, 0},
        {150, 75, 2, -1},
        {-75, -150, -1, 2},
        {30, 30, 0.4f, -0.4f},  // not a whole step
        {1, -2, static_cast<float>(1 / 75.0), static_cast<float>(2 / 75.0)},
    };
    for (const Case& c : cases) {
        const DragOffset o = RightDragOffset(c.dx, c.dy);
        EXPECT_EQ(o.x, c.x) << c.dx << "," << c.dy;
        EXPECT_EQ(o.y, c.y) << c.dx << "," << c.dy;
    }
}

// The sum is shifted by at most one turn, so callers cannot count on a result from 0 to 360: 720 +
// 5 = 725 becomes 365.
TEST(Drag, CommittingNormalisesOneStepOnly) {
    struct Case {
        float committed, drag, after;
    };
    const Case cases[] = {
        {720, 5, 365},   // more than two turns: still above 360
        {-20, -10, 330},
        {350, 10, 0},    // exactly a turn
        {-400, 0, -40},  // below -360: still negative
        {100, 20, 120},
        {359.9f, 0, 359.9f},
        {-0.5f, 0.25f, 359.75f},
    };
    for (const Case& c : cases) EXPECT_EQ(CommitAngle(c.committed, c.drag), c.after) << c.committed << "+" << c.drag;
}

// A step multiplies the distance by 1.1 or 0.9 and then clamps it: 89.5 * 1.1 = 98.45 stops at 90,
// and so does 1000 * 0.9 = 900, which brings a distance from beyond the bound back in one message.
TEST(Wheel, OneTenthPerMessageBySignWithinBounds) {
    struct Case {
        const char* name;
        float distance;
        std::int16_t delta;
        float after;
    };
    const Case cases[] = {
        {"away from the user", 10, 120, 11},
        {"only the sign counts", 10, 30, 11},
        {"towards the user", 10, -120, 9},
        {"the largest delta back", 10, -32768, 9},
        {"zero delta", 10, 0, 10},
        {"rounded to float", 11, 120, 12.1f},
        {"the nearest stays", static_cast<float>(kMinDistance), -120, static_cast<float>(kMinDistance)},
        {"the farthest stays", static_cast<float>(kMaxDistance), 120, static_cast<float>(kMaxDistance)},
        {"near the far bound, still a tenth", 80, 120, 88},
        {"the step past the far bound stops at 90", 89.5f, 120, 90},
        {"from beyond the far bound, outwards", 1000, 120, 90},
        {"from beyond the far bound, inwards", 1000, -120, 90},
        {"from the nearest out", static_cast<float>(kMinDistance), 120, static_cast<float>(kMinDistance * 1.1)},
    };
    for (const Case& c : cases) EXPECT_EQ(WheelStep(c.distance, c.delta), c.after) << c.name;
    EXPECT_EQ(WheelStep(WheelStep(10, 120), -120), 9.9f) << "forward and back leave 0.99 of the distance";
}

TEST(Spin, DampedWorkedExample) {
    // Interval 10, damping 0.3, speeds left by a drag.
    float phi = 0, theta = 0, speedPhi = 12, speedTheta = -4;
    // The angles advance by the speeds from before the damping: the first tick adds 12 * 10 / 100
    // = 1.2 to phi and then takes 0.3 * 10 / 100 = 0.03 off its speed. Damping first would change
    // the angles expected below.
    auto tick = [&] {
        phi = AdvanceAngle(phi, speedPhi, 10);
        theta = AdvanceAngle(theta, speedTheta, 10);
        speedPhi = DampedSpeed(speedPhi, 0.3f, 10);
        speedTheta = DampedSpeed(speedTheta, 0.3f, 10);
        return SpinHasStopped(speedPhi, speedTheta);
    };
    EXPECT_FALSE(tick());
    EXPECT_EQ(phi, 1.2f);
    EXPECT_EQ(theta, -0.4f);
    EXPECT_EQ(speedPhi, 11.97f);
    EXPECT_EQ(speedTheta, -3.97f);
    EXPECT_EQ(SpinSpeedCaption(speedPhi, speedTheta),
              "Szybkosc obrotow: Phi=11.9700002670288, Theta=-3.97000002861023");

    // One tick has run already. Theta's speed of 4 loses 0.03 a tick, and 4 / 0.03 = 133.3, so the
    // 134th decrement would overshoot zero without the clamp.
    int ticks = 1;
    while (speedTheta != 0) {
        ASSERT_FALSE(tick());
        ++ticks;
    }
    EXPECT_EQ(ticks, 134) << "theta's last decrement is clamped to reach exactly 0";
    while (!tick()) {
        ++ticks;
        ASSERT_EQ(speedTheta, 0) << "a speed never changes sign";
        ASSERT_LT(ticks, 1000);
    }
    // The tick that reports the stop leaves the loop uncounted, hence the + 1: 12 / 0.03 = 400.
    // Phi is the sum of 0.1 * (12 - 0.03 k) for k from 0 to 399, which is 240.6.
    EXPECT_EQ(ticks + 1, 400);
    EXPECT_NEAR(phi, 240.6, 0.05);
    EXPECT_NEAR(theta, -26.9, 0.05);
}

TEST(Spin, DecrementsClampAndTheStopNeedsBothSpeeds) {
    struct Case {
        const char* name;
        float phi, theta;
        float phiAfter, thetaAfter;
        bool stops;
    };
    // Each tick takes 0.03 towards zero. A remaining 0.005 counts as stopped and 0.02 does not,
    // and one speed that is still large enough keeps the spin alive.
    const Case cases[] = {
        {"clamped to exactly zero", 0.02f, 0.5f, 0, 0.47f, false},
        {"just below the threshold stops", 0.035f, 0.005f, 0.005f, 0, true},
        {"zero stays zero", 0, -1, 0, -0.97f, false},
        {"negative speeds rise", -0.5f, -0.02f, -0.47f, 0, false},
        {"both zero stop at the first tick", 0, 0, 0, 0, true},
        {"one speed alone keeps it going", 0, 0.05f, 0, 0.02f, false},
    };
    for (const Case& c : cases) {
        const float phi = DampedSpeed(c.phi, 0.3f, 10);
        const float theta = DampedSpeed(c.theta, 0.3f, 10);
        EXPECT_FLOAT_EQ(phi, c.phiAfter) << c.name;
        EXPECT_FLOAT_EQ(theta, c.thetaAfter) << c.name;
        EXPECT_EQ(SpinHasStopped(phi, theta), c.stops) << c.name;
    }
}

TEST(Spin, StepAndDecrementFollowTheInterval) {
    EXPECT_EQ(AdvanceAngle(0, 10, 20), 2);
    EXPECT_FLOAT_EQ(DampedSpeed(10, 0.3f, 20), 9.94f);
    EXPECT_EQ(AdvanceAngle(5, 0, 10), 5);
    EXPECT_EQ(DampedSpeed(10, 0, 10), 10) << "no damping, no change";
}

TEST(Spin, AWeekOfTicksKeepsTheSpeed) {
    // The demo's spin: 1 degree and 0.1 degree a tick, 100 ticks a second.
    float phi = 0, theta = 0;
    // The change between two angles with whole turns taken out, so that a wrap does not look like
    // a jump: from 359.5 to 0.5 the difference is -359, and adding one turn gives 1.
    auto step = [](float before, float after) {
        const double d = static_cast<double>(after) - before;
        return d - 360 * std::round(d / 360);
    };
    // 8,640,000 ticks. An angle left to grow would reach 864,000 degrees for theta in a day, where
    // neighbouring floats are 0.0625 apart and a step of 0.1 can no longer be kept.
    const long ticksPerDay = 24L * 3600 * 100;
    for (int day = 1; day <= 7; ++day) {
        for (long i = 0; i < ticksPerDay; ++i) {
            phi = AdvanceAngle(phi, 10, 10);
            theta = AdvanceAngle(theta, 1, 10);
        }
        for (int probe = 0; probe < 1000; ++probe) {
            const float p = phi, t = theta;
            phi = AdvanceAngle(phi, 10, 10);
            theta = AdvanceAngle(theta, 1, 10);
            ASSERT_NEAR(step(p, phi), 1.0, 0.005) << "day " << day << " phi " << p;
            ASSERT_NEAR(step(t, theta), 0.1, 0.0005) << "day " << day << " theta " << t;
        }
    }
    EXPECT_LT(std::fabs(phi), kLargestAccurateAngle);
}

TEST(Captions, CameraSummary) {
    struct Case {
        CameraView view;
        const char* caption;
    };
    // The angles are normalised first and rounded to whole degrees afterwards, so 360 can appear:
    // -0.5 becomes 359.5 and then 360. Distance and offsets are printed with up to 15 digits,
    // which shows the float's own error.
    const Case cases[] = {
        {{10, 0, 0, 0, 0}, "Kamera: R=10, Phi=0, Theta=0, X=0, Y=0"},
        {{10, 4.6f, 1.4f, 0, 0}, "Kamera: R=10, Phi=5, Theta=1, X=0, Y=0"},
        {{10, 0, 0, 2, -1}, "Kamera: R=10, Phi=0, Theta=0, X=2, Y=-1"},
        {{12.1f, 0, 0, 0, 0}, "Kamera: R=12.1000003814697, Phi=0, Theta=0, X=0, Y=0"},
        {{10, 359.6f, -10, 0, 0}, "Kamera: R=10, Phi=360, Theta=350, X=0, Y=0"},
        {{10, 359.4f, 0.5f, 0, 0}, "Kamera: R=10, Phi=359, Theta=1, X=0, Y=0"},
        {{10, -0.5f, 725, 0, 0}, "Kamera: R=10, Phi=360, Theta=365, X=0, Y=0"},  // one step of normalisation
        {{10, 359.5f, 0, 0.4f, -0.4f}, "Kamera: R=10, Phi=360, Theta=0, X=0.400000005960464, Y=-0.400000005960464"},
    };
    for (const Case& c : cases) EXPECT_EQ(CameraCaption(c.view), c.caption);
}

TEST(Captions, SpinSpeedsAndAmbientPercent) {
    EXPECT_EQ(SpinSpeedCaption(0, 0), "Szybkosc obrotow: Phi=0, Theta=0");
    struct Case {
        float value;
        float stored;
        const char* caption;
    };
    // NaN has to end at 0, although it compares false with both bounds and would slip through a
    // plain pair of comparisons.
    const Case cases[] = {
        {-0.5f, 0, "Natezenie oswietlenia otoczenia: 0%"},
        {1.5f, 1, "Natezenie oswietlenia otoczenia: 100%"},
        {std::numeric_limits<float>::quiet_NaN(), 0, "Natezenie oswietlenia otoczenia: 0%"},
        {0.3f, 0.3f, "Natezenie oswietlenia otoczenia: 30%"},
        {0.7f, 0.7f, "Natezenie oswietlenia otoczenia: 69%"},  // 0.699999988: truncated
        {1, 1, "Natezenie oswietlenia otoczenia: 100%"},
    };
    for (const Case& c : cases) {
        const float stored = ClampedAmbient(c.value);
        EXPECT_EQ(stored, c.stored) << c.value;
        EXPECT_EQ(AmbientCaption(stored), c.caption) << c.value;
    }
}

}  // namespace
