// Mouse camera control through the window procedure: drags, releases, the
// wheel and the camera caption.
#include <cmath>
#include <vector>

#include "Camera.h"
#include "TestForm.h"

using namespace vexlor;

using namespace vexlor_test;

namespace {

// Sends mouse messages to the form and checks the camera state they leave behind. A press records
// the origin and clears the speeds; moves set drag offsets measured from that origin, and left
// moves also set the speeds from the last movement alone. A release adds the offsets to the
// committed angles or position and zeroes them, and a left release may start the timer-driven
// spin. The wheel scales the distance and leaves a running spin alone. Tests that reuse one form
// for several cases therefore depend on the state left by earlier messages.
class MouseTest : public FormFixture {
protected:
    void Press(UINT msg, int x, int y) { Send(Msg(msg, msg == WM_LBUTTONDOWN ? MK_LBUTTON : MK_RBUTTON, MAKELPARAM(x, y))); }
};

TEST_F(MouseTest, CaptionsOfTheCameraSummary) {
    form->FShowInfo = true;
    form->ShowCameraInfo();
    EXPECT_EQ(form->Caption(), "Kamera: R=10, Phi=0, Theta=0, X=0, Y=0");

    Press(WM_LBUTTONDOWN, 100, 100);
    // Five pixels make one degree: 23 / 5 = 4.6 and 7 / 5 = 1.4, which the caption rounds to 5 and
    // 1.
    Send(Move(MK_LBUTTON, 123, 107));
    EXPECT_EQ(form->Caption(), "Kamera: R=10, Phi=5, Theta=1, X=0, Y=0");
    Send(Msg(WM_LBUTTONUP, 0, MAKELPARAM(123, 107)));
    // The release has committed 4.6 and 1.4 degrees, which would otherwise show up in the next
    // caption.
    form->FPhi = form->FTheta = 0;

    Press(WM_RBUTTONDOWN, 100, 100);
    // For right drags 75 pixels make one unit and Y is flipped, as window rows grow downwards: 150
    // / 75 = 2 and -(75 / 75) = -1.
    Send(Move(MK_RBUTTON, 250, 175));
    EXPECT_EQ(form->Caption(), "Kamera: R=10, Phi=0, Theta=0, X=2, Y=-1");
    Send(Msg(WM_RBUTTONUP));
    form->FX = form->FY = 0;

    // Each forward step multiplies the distance by 1.1, so two give 10 * 1.1 * 1.1 = 12.1 although
    // the second delta is only 30.
    Send(Wheel(120));
    Send(Wheel(30));  // only the sign counts
    EXPECT_EQ(form->Caption(), "Kamera: R=12.1000003814697, Phi=0, Theta=0, X=0, Y=0");
}

TEST_F(MouseTest, CaptionShowsTheEffectiveAnglesAndOnlyWithShowInfo) {
    form->FShowInfo = true;
    form->FPhi = 350;
    form->FTheta = -5;
    Press(WM_LBUTTONDOWN, 100, 100);
    // Phi is 350 + 48 / 5 = 359.6, still below a full turn, so it is rounded to 360 and does not
    // wrap to 0. Theta is -5 - 25 / 5 = -10, which wraps to 350.
    Send(Move(MK_LBUTTON, 148, 75));
    EXPECT_EQ(form->Caption(), "Kamera: R=10, Phi=360, Theta=350, X=0, Y=0") << "committed plus drag, then normalised";

    form->FShowInfo = false;
    form->SetCaption("kept");
    Press(WM_LBUTTONDOWN, 0, 0);
    Send(Move(MK_LBUTTON, 10, 10));
    Send(Wheel(-120));
    EXPECT_EQ(form->Caption(), "kept");
}

TEST_F(MouseTest, LeftDragTurnsAndMeasuresTheLastMovement) {
    Press(WM_LBUTTONDOWN, 200, 100);
    EXPECT_EQ(form->frames, 0) << "presses draw nothing";
    Send(Move(MK_LBUTTON, 210, 95));
    // The angle counts from the press, (230 - 200) / 5 = 6, while the speed is the pixel
    // difference to the previous move, 230 - 210 = 20.
    Send(Move(MK_LBUTTON, 230, 90));
    EXPECT_EQ(form->frames, 2);
    EXPECT_FLOAT_EQ(form->FDragPhi, 6);
    EXPECT_FLOAT_EQ(form->FDragTheta, -2);
    EXPECT_EQ(form->FSpeedPhi, 20);
    EXPECT_EQ(form->FSpeedTheta, -5);
    EXPECT_EQ(form->FLastMouseX, 230);
    EXPECT_EQ(form->FPhi, 0) << "nothing is committed during the drag";

    // Offsets are recomputed from the press point at each move, not summed, so returning there
    // gives exactly 0 with no rounding left over.
    Send(Move(MK_LBUTTON, 200, 100));
    EXPECT_EQ(form->FDragPhi, 0) << "back at the press point";
    EXPECT_EQ(form->FDragTheta, 0);
}

TEST_F(MouseTest, OnlyTheWholeWordOfOneButtonDrags) {
    Press(WM_LBUTTONDOWN, 50, 50);
    // The key-state word has to equal the button's flag exactly; a modifier or a second button
    // makes the move count for nothing, even though the left button is among those held.
    for (WPARAM keys : {WPARAM{0}, MK_LBUTTON | MK_SHIFT, MK_LBUTTON | MK_CONTROL, MK_LBUTTON | MK_RBUTTON,
                        MK_MBUTTON, MK_RBUTTON | MK_SHIFT, MK_LBUTTON | MK_MBUTTON}) {
        Send(Move(keys, 90, 90));
        EXPECT_EQ(form->frames, 0) << keys;
        EXPECT_EQ(form->FDragPhi, 0) << keys;
        EXPECT_EQ(form->FDragX, 0) << keys;
    }
    Send(Move(MK_LBUTTON, 55, 50));
    EXPECT_EQ(form->frames, 1) << "the drag resumes from the same press point";
    EXPECT_FLOAT_EQ(form->FDragPhi, 1);
}

TEST_F(MouseTest, PositionWordsAreSignedWhateverTheScreenSize) {
    const int width = Screen->Width();
    ASSERT_GT(width, 0);
    struct Case {
        int word;
        int x;
    };
    // The position word is a signed 16-bit value, so 65535 means -1 and turns by -0.2 degrees.
    // Values around the screen width and far above it must pass through unchanged.
    for (const Case c : {Case{65535, -1}, Case{width, width}, Case{width + 1, width + 1}, Case{30000, 30000},
                         Case{0, 0}}) {
        Press(WM_LBUTTONDOWN, 0, 0);
        Send(Msg(WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(c.word, 0)));
        EXPECT_FLOAT_EQ(form->FDragPhi, static_cast<float>(c.x / 5.0)) << c.word;
        EXPECT_EQ(form->FLastMouseX, c.x) << c.word;
    }
    Press(WM_RBUTTONDOWN, 0, 0);
    // 65535 - 74 = 65461 reads as -75, and the flipped Y axis turns that into +1.
    Send(Msg(WM_MOUSEMOVE, MK_RBUTTON, MAKELPARAM(0, 65535 - 74)));  // 75 pixels above
    EXPECT_FLOAT_EQ(form->FDragY, 1);
    Send(Msg(WM_MOUSEMOVE, MK_RBUTTON, MAKELPARAM(30000, 30000)));
    EXPECT_FLOAT_EQ(form->FDragX, 400) << "far right moves the scene, no jump";
    EXPECT_FLOAT_EQ(form->FDragY, -400);
}

// Left drags that leave the window far to the right or below (a second
// monitor): the turn follows the mouse, and the spin after the release runs at
// the speed of the last movement.
TEST_F(MouseTest, FarDragsTurnSteadilyAndSpinAtTheLastMovement) {
    struct Case {
        const char* name;
        bool vertical;
        std::vector<int> moves;  // along the drag's axis, from a press at 100
        float turn;              // drag angle at the last move
        float speed;             // speed after the release
    };
    // The turn is (last - 100) / 5 and the speed is the last position minus the one before. For
    // {30100, 700} that is 600 / 5 = 120 and 700 - 30100 = -29400.
    const Case cases[] = {
        {"out far right in one move", false, {500, 30100}, 6000, 29600},
        {"walking out far right", false, {1100, 2100, 5100, 10100, 20100, 30100}, 6000, 10000},
        {"far right and back", false, {30100, 30000}, 5980, -100},
        {"back from far right to the window", false, {30100, 700}, 120, -29400},
        {"out far below", true, {500, 30100}, 6000, 29600},
        {"walking out far below", true, {1100, 2100, 5100, 10100, 20100, 30100}, 6000, 10000},
        {"left of the window", false, {50, -50}, -30, -100},
    };
    for (const Case& c : cases) {
        // The previous case committed its turn and ran a tick, so the angles have to start again
        // from 0 for the comparison with CommitAngle(0, turn).
        form->FPhi = form->FTheta = 0;
        Press(WM_LBUTTONDOWN, 100, 100);
        // The other coordinate stays at 100, the press point, so the other axis must show neither
        // turn nor speed.
        for (int m : c.moves) Send(Move(MK_LBUTTON, c.vertical ? 100 : m, c.vertical ? m : 100));
        const float turn = c.vertical ? form->FDragTheta : form->FDragPhi;
        EXPECT_FLOAT_EQ(turn, c.turn) << c.name;
        EXPECT_EQ(c.vertical ? form->FDragPhi : form->FDragTheta, 0) << c.name;

        Send(Msg(WM_LBUTTONUP));
        EXPECT_TRUE(form->FTimer->Enabled()) << c.name;
        const float speed = c.vertical ? form->FSpeedTheta : form->FSpeedPhi;
        EXPECT_EQ(speed, c.speed) << c.name;
        EXPECT_EQ(c.vertical ? form->FSpeedPhi : form->FSpeedTheta, 0) << c.name;
        const float committed = c.vertical ? form->FTheta : form->FPhi;
        EXPECT_FLOAT_EQ(committed, vexlor::CommitAngle(0, c.turn)) << c.name;
        form->TimerTick(form->FTimer);
        const float after = c.vertical ? form->FTheta : form->FPhi;
        // Whole turns may come off a large angle; the view is the same.
        const double step = static_cast<double>(after) - committed;
        // One tick applies a tenth of the speed. The remainder drops whole turns from the
        // difference, so a step that is off by 360 still gives about 0, while a wrong speed
        // generally does not.
        EXPECT_NEAR(std::remainder(step - c.speed * 0.1, 360), 0, 0.01)
            << c.name << ": one tick turns by the last movement";
    }
}

// Normalising moves an angle by one turn at most in these cases: 720 + 5 = 725 becomes 365, not 5,
// and -20 - 10 = -30 becomes 330. The offsets are set by hand, so no press or move is needed.
TEST_F(MouseTest, LeftReleaseCommitsNormalisedAngles) {
    form->FPhi = 720;
    form->FDragPhi = 5;
    form->FTheta = -20;
    form->FDragTheta = -10;
    Send(Msg(WM_LBUTTONUP));
    EXPECT_FLOAT_EQ(form->FPhi, 365);
    EXPECT_FLOAT_EQ(form->FTheta, 330);
    EXPECT_EQ(form->FDragPhi, 0);
    EXPECT_EQ(form->FDragTheta, 0);
    EXPECT_EQ(form->frames, 0) << "releases draw nothing";
}

TEST_F(MouseTest, ReleaseStartsTheSpinOnlyWithInertiaAndALastMovement) {
    struct Case {
        const char* name;
        bool inertia;
        int lastDx, lastDy;
        bool spins;
    };
    const Case cases[] = {
        {"moving", true, 4, 1, true},
        {"purely vertical", true, 0, 3, true},
        {"paused last move", true, 0, 0, false},
        {"inertia off", false, 4, 1, false},
    };
    for (const Case& c : cases) {
        form->FInertia = c.inertia;
        // The press also stops the spin that an earlier case started; without that, the cases
        // expecting no spin would find the timer still running.
        Press(WM_LBUTTONDOWN, 100, 100);
        Send(Move(MK_LBUTTON, 120, 110));
        // This second move alone decides the speed. With 0, 0 it repeats the position, so the
        // speeds are 0 and no spin starts, although the drag itself turned the view. With inertia
        // off the speeds are still measured.
        Send(Move(MK_LBUTTON, 120 + c.lastDx, 110 + c.lastDy));
        Send(Msg(WM_LBUTTONUP));
        EXPECT_EQ(form->FTimer->Enabled(), c.spins) << c.name;
        EXPECT_EQ(form->FSpeedPhi, c.lastDx) << c.name;
        EXPECT_EQ(form->FSpeedTheta, c.lastDy) << c.name;
    }
}

TEST_F(MouseTest, AnyPressStopsASpinAndAClickDoesNotRestartIt) {
    for (UINT press : {WM_LBUTTONDOWN, WM_RBUTTONDOWN}) {
        // Zero damping keeps the spin from dying out by itself, so only the press can account for
        // the stop.
        form->StartRotation(10, 1, 0);
        ASSERT_TRUE(form->FTimer->Enabled());
        Press(press, 30, 40);
        EXPECT_FALSE(form->FTimer->Enabled());
        EXPECT_EQ(form->FSpeedPhi, 0);
        EXPECT_EQ(form->FSpeedTheta, 0);
        EXPECT_EQ(form->FMouseStartX, 30);
        EXPECT_EQ(form->FMouseStartY, 40);
        // No move came after the press, so the speeds are still 0 and the release has nothing to
        // spin with.
        Send(Msg(press == WM_LBUTTONDOWN ? WM_LBUTTONUP : WM_RBUTTONUP));
        EXPECT_FALSE(form->FTimer->Enabled());
    }
    form->StartRotation(10, 1, 0);
    Send(Wheel(120));
    EXPECT_TRUE(form->FTimer->Enabled()) << "the wheel neither starts nor stops a spin";
}

TEST_F(MouseTest, OtherButtonDuringADragBecomesTheNewOrigin) {
    Press(WM_LBUTTONDOWN, 100, 100);
    Send(Move(MK_LBUTTON, 130, 100));
    Press(WM_RBUTTONDOWN, 130, 100);
    EXPECT_EQ(form->FMouseStartX, 130);
    EXPECT_EQ(form->FSpeedPhi, 0);
    EXPECT_FLOAT_EQ(form->FDragPhi, 6) << "offsets are not reset by a press";
}

TEST_F(MouseTest, RightDragMovesAndCommitsOnRelease) {
    form->FX = 1;
    Press(WM_RBUTTONDOWN, 10, 10);
    // 150 / 75 = 2 on both axes, with Y flipped; the release then adds this to the starting X of
    // 1, giving 3.
    Send(Move(MK_RBUTTON, 160, 160));
    EXPECT_FLOAT_EQ(form->FDragX, 2);
    EXPECT_FLOAT_EQ(form->FDragY, -2);
    EXPECT_EQ(form->FSpeedPhi, 0) << "right drags measure no speed";
    Send(Msg(WM_RBUTTONUP));
    EXPECT_FLOAT_EQ(form->FX, 3);
    EXPECT_FLOAT_EQ(form->FY, -2);
    EXPECT_EQ(form->FDragX, 0);
    EXPECT_EQ(form->FDragY, 0);
    EXPECT_FALSE(form->FTimer->Enabled());
}

TEST_F(MouseTest, WheelScalesTheDistanceByItsSign) {
    Send(Wheel(120));
    // Back is a factor of 0.9, which is not the inverse of 1.1: 10 * 1.1 * 0.9 = 9.9.
    Send(Wheel(-120));
    EXPECT_FLOAT_EQ(form->FR, 9.9f) << "a step forward and back leave 0.99 of the distance";
    const int frames = form->frames;
    Send(Wheel(0));
    EXPECT_FLOAT_EQ(form->FR, 9.9f);
    EXPECT_EQ(form->frames, frames + 1) << "a zero delta still draws";
    // The delta sits in the high word. Going through WORD keeps -1 to 16 bits before the shift, so
    // no sign bits spill above it.
    Send(Msg(WM_MOUSEWHEEL, (static_cast<WPARAM>(static_cast<WORD>(-1)) << 16) | MK_SHIFT));
    EXPECT_FLOAT_EQ(form->FR, static_cast<float>(0.9 * 9.9f)) << "the key-state word is ignored";
}

TEST_F(MouseTest, ThousandsOfWheelStepsLeaveAViewTheWheelCanBringBack) {
    // Draws a frame and reads back the matrix it leaves. Besides finite elements, it needs a
    // non-zero m[14], the translation along the viewing axis: at 0 the eye would sit at the
    // scene's centre.
    auto viewIsDrawable = [&] {
        form->DrawFrame();
        GLdouble m[16];
        glGetDoublev(GL_MODELVIEW_MATRIX, m);
        for (double v : m)
            if (!std::isfinite(v)) return false;
        return std::isfinite(form->FR) && form->FR > 0 && std::fabs(m[14]) > 0;
    };
    // Without a limit, 0.9 to the power 1000 would shrink 10 to about 1.7e-45, the very bottom of
    // the float range, and 1.1 to the power 1000 would pass its top.
    for (int i = 0; i < 1000; ++i) Send(Wheel(-120));
    EXPECT_TRUE(viewIsDrawable()) << form->FR;
    // A hundred steps multiply by about 13780, so the nearest distance has to be above roughly
    // 0.0007 to get back past 10.
    for (int i = 0; i < 100; ++i) Send(Wheel(120));
    EXPECT_GT(form->FR, 10) << "a hundred steps bring the camera back from the nearest";
    for (int i = 0; i < 1000; ++i) Send(Wheel(120));
    EXPECT_TRUE(viewIsDrawable()) << form->FR;
    // A hundred steps back multiply by about 0.0000266, so the farthest distance has to stay below
    // roughly 376000.
    for (int i = 0; i < 100; ++i) Send(Wheel(-120));
    EXPECT_LT(form->FR, 10) << "a hundred steps bring the camera back from the farthest";
}

TEST_F(MouseTest, HoweverFarTheWheelGoesTheCubeStaysInFrontOfTheFarPlane) {
    // The demo's cube, half-size 1, turned so that a corner points away from
    // the eye. Besides drawing it, the scene works out how far its farthest
    // corner lies in front of the eye.
    double farthestCorner = 0;
    form->scene = [&] {
        GLdouble m[16];
        glGetDoublev(GL_MODELVIEW_MATRIX, m);
        for (int corner = 0; corner < 8; ++corner) {
            // The three bits of the corner number choose the signs: 5 is binary 101 and gives (1,
            // -1, 1).
            const double x = corner & 1 ? 1 : -1, y = corner & 2 ? 1 : -1, z = corner & 4 ? 1 : -1;
            // The matrix is stored by columns, so elements 2, 6, 10 and 14 form the row that
            // yields the eye-space z. The eye looks along negative z, hence the minus sign for a
            // distance in front of it.
            farthestCorner = std::max(farthestCorner, -(m[2] * x + m[6] * y + m[10] * z + m[14]));
        }
        const float square[4][2] = {{-1, -1}, {1, -1}, {1, 1}, {-1, 1}};
        glBegin(GL_QUADS);
        for (int axis = 0; axis < 3; ++axis)
            for (float side : {-1.0f, 1.0f})
                for (const auto& corner : square) {
                    float v[3];
                    // One coordinate is fixed to the side and the next two, taken cyclically, run
                    // round the square: for axis 2, corner[0] goes to x and corner[1] to y.
                    v[axis] = side;
                    v[(axis + 1) % 3] = corner[0];
                    v[(axis + 2) % 3] = corner[1];
                    glVertex3fv(v);
                }
        glEnd();
    };
    form->FPhi = 45;
    form->FTheta = 35;
    // Wheel messages draw too, so the scene already runs during these steps. Keeping the maximum
    // still works, as the distance does not shrink on the way out.
    for (int i = 0; i < 100; ++i) Send(Wheel(120));

    const std::vector<FeedbackPolygon> polygons = CapturePolygons([&] { form->DrawFrame(); });
    ASSERT_FALSE(polygons.empty()) << "nothing drawn at R=" << form->FR;
    // An unturned cube reaches only 1 beyond its centre, a corner pointing straight away about
    // 1.73. The 1.6 shows that the angles really bring a corner to the back.
    ASSERT_GT(farthestCorner, form->FR + 1.6) << "a corner points away from the eye";
    float farthest = 0;
    for (const FeedbackPolygon& polygon : polygons)
        for (const FeedbackVertex& v : polygon) farthest = std::max(farthest, v.w);
    // The captured polygons have been clipped, and w carries the distance in front of the eye. If
    // the far plane cut the corner off, the largest w would fall short of the computed distance.
    EXPECT_NEAR(farthest, farthestCorner, 1e-3) << "the far corner is cut off at R=" << form->FR;
}

}  // namespace
