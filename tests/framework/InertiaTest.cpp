// The timer-driven rotation: steps, damping, the stop and the speed caption.
#include "TestForm.h"

using namespace vexlor;

using namespace vexlor_test;

namespace {

// Checks the spin one tick at a time by calling the form's timer handler directly, so a test fixes
// how many ticks run and waits for no clock. StartRotation sets the speeds and the damping; a tick
// then moves the angles by the speeds times a step and, when damped, pulls the speeds towards zero
// until the timer is switched off.
class InertiaTest : public FormFixture {
protected:
    void Tick() { form->TimerTick(form->FTimer); }
};

TEST_F(InertiaTest, DampedTicksStepDrawCaptionAndStop) {
    form->FShowInfo = true;
    form->StartRotation(12, -4, 0.3f);
    // The step is 0.1 here: Phi turns by 12 * 0.1 = 1.2, and damping takes 0.3 * 0.1 off the size
    // of both speeds, so -4 becomes -3.97.
    Tick();
    EXPECT_EQ(form->FPhi, 1.2f);
    EXPECT_EQ(form->FTheta, -0.4f);
    EXPECT_EQ(form->FSpeedPhi, 11.97f);
    EXPECT_EQ(form->FSpeedTheta, -3.97f);
    EXPECT_TRUE(form->FTimer->Enabled());
    EXPECT_EQ(form->frames, 1);
    EXPECT_EQ(form->Caption(), "Szybkosc obrotow: Phi=11.9700002670288, Theta=-3.97000002861023");

    // Both speeds below the stop speed after the tick: both become exactly 0.
    form->StartRotation(0.035f, 0.005f, 0.3f);
    Tick();
    EXPECT_EQ(form->frames, 2);
    EXPECT_EQ(form->FSpeedPhi, 0);
    EXPECT_EQ(form->FSpeedTheta, 0);
    EXPECT_FALSE(form->FTimer->Enabled());
    EXPECT_EQ(form->Caption(), "Szybkosc obrotow: Phi=0, Theta=0");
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
    // An interval of 20 gives a step of 0.2: Phi turns by 10 * 0.2 = 2 and the speed loses 0.3 *
    // 0.2 = 0.06.
    form->FTimer->SetInterval(20);
    Tick();
    EXPECT_FLOAT_EQ(form->FPhi, 2);
    EXPECT_FLOAT_EQ(form->FSpeedPhi, 9.94f);
}

}  // namespace
