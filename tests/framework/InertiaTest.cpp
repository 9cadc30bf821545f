// The timer-driven rotation: steps, damping, the stop and the speed caption.
#include <cmath>

#include "TestForm.h"

using namespace vexlor;

using namespace vexlor_test;

namespace {

class InertiaTest : public FormFixture {
protected:
    void Tick() { form->TimerTick(form->FTimer); }
};

TEST_F(InertiaTest, DampedWorkedExample) {
    form->FShowInfo = true;
    form->FSpeedPhi = 12;
    form->FSpeedTheta = -4;
    form->FTimer->SetEnabled(true);
    Tick();
    EXPECT_EQ(form->FPhi, 1.2f);
    EXPECT_EQ(form->FTheta, -0.4f);
    EXPECT_EQ(form->FSpeedPhi, 11.97f);
    EXPECT_EQ(form->FSpeedTheta, -3.97f);
    EXPECT_TRUE(form->FTimer->Enabled());
    EXPECT_EQ(form->frames, 1);
    EXPECT_EQ(form->Caption(), "Szybkosc obrotow: Phi=11.9700002670288, Theta=-3.97000002861023");

    int tick = 1;
    while (form->FSpeedTheta != 0) {
        Tick();
        ++tick;
    }
    EXPECT_EQ(tick, 134) << "theta's last decrement is clamped to reach exactly 0";
    while (form->FTimer->Enabled() && tick < 1000) {
        Tick();
        ++tick;
        EXPECT_EQ(form->FSpeedTheta, 0);
    }
    EXPECT_EQ(tick, 400);
    EXPECT_EQ(form->FSpeedPhi, 0);
    EXPECT_NEAR(form->FPhi, 240.6, 0.05);
    EXPECT_NEAR(form->FTheta, -26.9, 0.05);
    EXPECT_EQ(form->Caption(), "Szybkosc obrotow: Phi=0, Theta=0");
}

TEST_F(InertiaTest, DecrementsClampAndTheStopNeedsBothSpeeds) {
    struct Case {
        const char* name;
        float phi, theta;
        float phiAfter, thetaAfter;
        bool running;
    };
    const Case cases[] = {
        {"clamped to exactly zero", 0.02f, 0.5f, 0, 0.47f, true},
        {"just below the threshold stops", 0.035f, 0.005f, 0, 0, false},
        {"zero stays zero", 0, -1, 0, -0.97f, true},
        {"negative speeds rise", -0.5f, -0.02f, -0.47f, 0, true},
        {"both zero stop at the first tick", 0, 0, 0, 0, false},
    };
    for (const Case& c : cases) {
        form->StartRotation(c.phi, c.theta, 0.3f);
        const int frames = form->frames;
        Tick();
        EXPECT_EQ(form->frames, frames + 1) << c.name;
        EXPECT_FLOAT_EQ(form->FSpeedPhi, c.phiAfter) << c.name;
        EXPECT_FLOAT_EQ(form->FSpeedTheta, c.thetaAfter) << c.name;
        EXPECT_EQ(form->FTimer->Enabled(), c.running) << c.name;
    }
}

TEST_F(InertiaTest, StartRotationKeepsTheDampingWhenNegative) {
    form->StartRotation(3, 4, -1);
    EXPECT_EQ(form->FDamping, 0.3f);
    EXPECT_TRUE(form->FTimer->Enabled());
    EXPECT_EQ(form->FSpeedPhi, 3);
    EXPECT_EQ(form->FSpeedTheta, 4);
    EXPECT_EQ(form->frames, 0) << "nothing is drawn before the first tick";
    form->StartRotation(10, 1, 0);
    EXPECT_EQ(form->FDamping, 0);
}

TEST_F(InertiaTest, UndampedSpinRunsAtConstantSpeedWithoutCaption) {
    form->FShowInfo = true;
    form->SetCaption("kept");
    form->StartRotation(10, 1, 0);
    for (int i = 0; i < 1000; ++i) Tick();
    EXPECT_TRUE(form->FTimer->Enabled());
    EXPECT_EQ(form->FSpeedPhi, 10);
    EXPECT_EQ(form->FSpeedTheta, 1);
    EXPECT_NEAR(form->FPhi, 1000, 1e-2) << "angles beyond 720 are kept";
    EXPECT_NEAR(form->FTheta, 100, 1e-2);
    EXPECT_EQ(form->Caption(), "kept");
    Send(Msg(WM_LBUTTONUP));
    EXPECT_NEAR(form->FPhi, 640, 1e-2) << "the release takes off one turn only";
}

TEST_F(InertiaTest, TheIntervalIsReadAtEveryTick) {
    form->StartRotation(10, 1, 0.3f);
    form->FTimer->SetInterval(20);
    Tick();
    EXPECT_FLOAT_EQ(form->FPhi, 2);
    EXPECT_FLOAT_EQ(form->FSpeedPhi, 9.94f);
}

// A form that only counts frames, so a week of ticks runs in a second.
class TCountingForm : public TTestForm {
public:
    using TTestForm::TTestForm;
    void DrawFrame() override { ++frames; }
};

TEST(LongSpin, AWeekOfTicksKeepsTheSpeed) {
    vexlor_test::BoxRecorder boxes;
    TCountingForm form(nullptr);
    form.StartRotation(10, 1, 0);
    auto step = [](float before, float after) {
        double d = static_cast<double>(after) - before;
        return d - 360 * std::round(d / 360);
    };
    const long ticksPerDay = 24L * 3600 * 100;
    for (int day = 1; day <= 7; ++day) {
        for (long i = 0; i < ticksPerDay; ++i) form.TimerTick(nullptr);
        for (int probe = 0; probe < 1000; ++probe) {
            const float phi = form.FPhi, theta = form.FTheta;
            form.TimerTick(nullptr);
            ASSERT_NEAR(step(phi, form.FPhi), 1.0, 0.005) << "day " << day << " phi " << phi;
            ASSERT_NEAR(step(theta, form.FTheta), 0.1, 0.0005) << "day " << day << " theta " << theta;
        }
    }
    EXPECT_LT(std::fabs(form.FPhi), 3600);
    platform_testing::ResetApplicationState();
}

}  // namespace
