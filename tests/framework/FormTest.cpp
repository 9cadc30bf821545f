// The base form: construction, projection, window messages, frames, lighting
// and the scene properties, on a real OpenGL context.
#include <GL/glu.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <filesystem>
#include <limits>
#include <string>
#include <vector>

#include <unistd.h>

#include "PngFile.h"

#include "NullBackend.h"
#include "OffscreenContext.h"
#include "TestForm.h"

using namespace vexlor;

using namespace vexlor_test;

namespace {

// The three texts stand in the order in which construction reaches their steps. The failure test
// compares them whole with the recorded boxes, so the accented letters count too.
const char* kPixelFormatFailed = "Nie udało się ustalić formatu pikseli";
const char* kContextFailed = "Nie udało się pobrać uchwytu kontekstu grafiki";
const char* kActivationFailed = "Inicjacja grafiki OpenGL nie powiodła się";

// Needs a current context: without one glGetString returns null, which a std::string must not be
// built from.
std::string GLVersion() { return reinterpret_cast<const char*>(glGetString(GL_VERSION)); }

// The fixture has already built the form, so this reads what the constructor left. An empty list
// of boxes means that none of the graphics steps reported a failure, and the disabled timer that
// no spin starts by itself.
TEST_F(FormFixture, ConstructionLeavesTheDefaultsAndTheVersionCaption) {
    EXPECT_TRUE(boxes.boxes.empty());
    EXPECT_NE(form->FRenderContext, nullptr);
    EXPECT_EQ(form->Caption(), "Vexlor, OpenGL " + GLVersion());
    EXPECT_EQ(form->FR, 10.0f);
    EXPECT_EQ(form->FDamping, 0.3f);
    EXPECT_EQ(form->FNatezenieSwiatlaOtoczenia, 0.3f);
    EXPECT_TRUE(form->FInertia);
    EXPECT_FALSE(form->FTimer->Enabled());
    EXPECT_EQ(form->FTimer->Interval(), 10u);
    EXPECT_EQ(form->KolorTla(), 0);
    EXPECT_FALSE(form->GetMgla());
    EXPECT_EQ(constructionFrames, 0) << "construction draws no frame";
}

// The colour bits are asked for exactly, the depth only as a minimum, since a driver may give a
// deeper buffer than requested.
TEST_F(FormFixture, TheSurfaceIsDoubleBufferedRgbWithADepthBuffer) {
    GLint red = 0, green = 0, blue = 0, depth = 0;
    glGetIntegerv(GL_RED_BITS, &red);
    glGetIntegerv(GL_GREEN_BITS, &green);
    glGetIntegerv(GL_BLUE_BITS, &blue);
    glGetIntegerv(GL_DEPTH_BITS, &depth);
    EXPECT_EQ(red + green + blue, 24);
    EXPECT_GE(depth, 16);
}

TEST_F(FormFixture, ProjectionFollowsTheWindowShape) {
    struct Case {
        int width, height;
        double top;
    };
    // The half-width stays 0.1 and the half-height follows the shape: 0.1 * 600 / 800 = 0.075 and
    // 0.1 * 800 / 600 = 0.1333. The wide and the tall window together would show a projection that
    // swapped the two sides.
    for (const Case c : {Case{800, 600, 0.075}, Case{600, 800, 0.1333333}}) {
        form->SetClientWidth(c.width);
        form->SetClientHeight(c.height);
        Send(Msg(WM_SIZE, SIZE_RESTORED, MAKELPARAM(c.width, c.height)));
        GLint viewport[4];
        glGetIntegerv(GL_VIEWPORT, viewport);
        EXPECT_EQ(viewport[2], c.width);
        EXPECT_EQ(viewport[3], c.height);
        GLdouble p[16];
        glGetDoublev(GL_PROJECTION_MATRIX, p);
        // A frustum of half-width 0.1 at the near plane 0.3, far plane 100.
        EXPECT_NEAR(p[0], 2 * 0.3 / 0.2, 1e-6);
        // The vertical scale is 2 * near / (2 * top): 0.6 / 0.15 = 4 for the wide window and 0.6 /
        // 0.2667 = 2.25 for the tall one, where the horizontal scale is 3 in both.
        EXPECT_NEAR(p[5], 2 * 0.3 / (2 * c.top), 1e-5);
        EXPECT_NEAR(p[10], -(100 + 0.3) / (100 - 0.3), 1e-6);  // stored in single precision
        EXPECT_NEAR(p[14], -2 * 100 * 0.3 / (100 - 0.3), 1e-6);
        // The resize must hand back the model-view mode, or the next camera transform would be
        // multiplied into the projection.
        GLint mode = 0;
        glGetIntegerv(GL_MATRIX_MODE, &mode);
        EXPECT_EQ(mode, GL_MODELVIEW);
    }
}

TEST_F(FormFixture, LightingSetUpIsReappliedByEveryResize) {
    // Everything the set-up should switch on is switched off first, so the checks below cannot
    // pass on what construction left. Fog goes the other way: it is switched on behind the
    // property's back, and the resize must leave it on.
    glDisable(GL_BLEND);
    glDisable(GL_LIGHTING);
    glDisable(GL_COLOR_MATERIAL);
    glDisable(GL_DEPTH_TEST);
    glEnable(GL_FOG);
    const int setupsBefore = form->lightSetups;
    // The size is the one the form already has: the message alone has to bring the set-up and the
    // frame, with no comparison against the old size.
    Send(Msg(WM_SIZE, SIZE_RESTORED, MAKELPARAM(form->ClientWidth(), form->ClientHeight())));

    EXPECT_EQ(form->lightSetups, setupsBefore + 1);
    EXPECT_EQ(form->frames, 1);
    EXPECT_TRUE(Enabled(GL_LIGHTING));
    EXPECT_TRUE(Enabled(GL_COLOR_MATERIAL));
    EXPECT_TRUE(Enabled(GL_BLEND));
    EXPECT_TRUE(Enabled(GL_DEPTH_TEST));
    EXPECT_TRUE(Enabled(GL_FOG)) << "fog belongs to its property alone";
    // True after a bare glEnable, so the property reads the context's switch and keeps no copy
    // that could disagree with it.
    EXPECT_TRUE(form->GetMgla());
    GLint v = 0;
    glGetIntegerv(GL_COLOR_MATERIAL_FACE, &v);
    EXPECT_EQ(v, GL_FRONT_AND_BACK);
    glGetIntegerv(GL_COLOR_MATERIAL_PARAMETER, &v);
    EXPECT_EQ(v, GL_AMBIENT_AND_DIFFUSE);
    glGetIntegerv(GL_BLEND_SRC, &v);
    EXPECT_EQ(v, GL_SRC_ALPHA);
    glGetIntegerv(GL_BLEND_DST, &v);
    EXPECT_EQ(v, GL_ONE_MINUS_SRC_ALPHA);
    EXPECT_EQ(GetFloats4(GL_FOG_COLOR), (std::array<GLfloat, 4>{1, 1, 1, 1}));
    GLfloat f = -1;
    glGetFloatv(GL_FOG_START, &f);
    EXPECT_EQ(f, 0);
    glGetFloatv(GL_FOG_END, &f);
    EXPECT_EQ(f, 100);
    glGetIntegerv(GL_FOG_MODE, &v);
    EXPECT_EQ(v, GL_LINEAR);
    EXPECT_EQ(GetFloats4(GL_LIGHT_MODEL_AMBIENT), (std::array<GLfloat, 4>{0.3f, 0.3f, 0.3f, 1}));
}

TEST_F(FormFixture, TexturingIsOnOnlyWhileTheSceneIsDrawn) {
    // A viewer may leave texturing on before its first frame (the demo does
    // while loading its picture); every frame after it switches it on itself.
    glEnable(GL_TEXTURE_2D);
    // This frame leaves texturing off, so the second scene can be textured only if the frame
    // itself switches it on. That is why one frame would prove nothing here.
    Send(Msg(WM_PAINT));
    EXPECT_FALSE(Enabled(GL_TEXTURE_2D));
    Send(Msg(WM_PAINT));
    EXPECT_FALSE(Enabled(GL_TEXTURE_2D));
    EXPECT_EQ(form->texturedScenes, (std::vector<bool>{true, true})) << "the second frame's scene is textured too";
}

TEST_F(FormFixture, FrameClearsToTheBackgroundAndPlacesTheCamera) {
    ShowForm();
    form->SetKolorTla(0x336699);  // red 0x99, green 0x66, blue 0x33
    EXPECT_EQ(form->frames, 1);
    // The colour's lowest byte is red: 0x99 = 153 gives 153 / 255 = 0.6, 0x66 gives 0.4 and 0x33
    // gives 0.2. The pixels below may be one step off through rounding.
    auto clear = GetFloats4(GL_COLOR_CLEAR_VALUE);
    EXPECT_FLOAT_EQ(clear[0], 0.6f);
    EXPECT_FLOAT_EQ(clear[1], 0.4f);
    EXPECT_FLOAT_EQ(clear[2], 0.2f);
    EXPECT_FLOAT_EQ(clear[3], 0);
    const Rgb corner = PixelAt(1, 1);
    EXPECT_NEAR(corner.r, 0x99, 1);
    EXPECT_NEAR(corner.g, 0x66, 1);
    EXPECT_NEAR(corner.b, 0x33, 1);

    // A system colour is not translated: only its low three bytes count.
    form->SetKolorTla(clBtnFace);
    clear = GetFloats4(GL_COLOR_CLEAR_VALUE);
    EXPECT_FLOAT_EQ(clear[0], 15 / 255.0f);
    EXPECT_FLOAT_EQ(clear[1], 0);
    EXPECT_FLOAT_EQ(clear[2], 0);

    // The camera on the z axis at distance R, then the scene's own transform.
    form->FR = 7;
    form->FX = 1;
    form->FDragX = 0.5f;
    form->FY = -2;
    form->FPhi = 90;
    form->DrawFrame();
    GLdouble m[16];
    glGetDoublev(GL_MODELVIEW_MATRIX, m);
    // OpenGL keeps matrices column by column, so the translation is in elements 12 to 14. Here x
    // is FX + FDragX = 1.5, the drag not yet committed included, and z is -FR. Element 2 is minus
    // the sine of phi, -1 at 90 degrees.
    EXPECT_NEAR(m[12], 1.5, 1e-6);
    EXPECT_NEAR(m[13], -2, 1e-6);
    EXPECT_NEAR(m[14], -7, 1e-6);
    EXPECT_NEAR(m[0], 0, 1e-6) << "turned by 90 degrees about y";
    EXPECT_NEAR(m[2], -1, 1e-6);
}

// 4 × 4 matrices as OpenGL keeps them, column by column.
using Matrix = std::array<double, 16>;

// The product a * b, in which b acts on a vertex first. The result must start at zero because the
// innermost loop adds to it; an element is row `row` of a times column `col` of b.
Matrix Multiply(const Matrix& a, const Matrix& b) {
    Matrix m{};
    for (int col = 0; col < 4; ++col)
        for (int row = 0; row < 4; ++row)
            for (int k = 0; k < 4; ++k) m[col * 4 + row] += a[k * 4 + row] * b[col * 4 + k];
    return m;
}

Matrix Translation(double x, double y, double z) { return {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, x, y, z, 1}; }

// The same sense of turn as glRotate about (0, 1, 0): element 2, the third row of the first
// column, is minus the sine. With the signs swapped the expected matrix would turn the other way.
Matrix RotationAboutY(double degrees) {
    const double c = std::cos(degrees * M_PI / 180), s = std::sin(degrees * M_PI / 180);
    return {c, 0, -s, 0, 0, 1, 0, 0, s, 0, c, 0, 0, 0, 0, 1};
}

Matrix RotationAboutX(double degrees) {
    const double c = std::cos(degrees * M_PI / 180), s = std::sin(degrees * M_PI / 180);
    return {1, 0, 0, 0, 0, c, s, 0, 0, -s, c, 0, 0, 0, 0, 1};
}

// The angles and offsets are all different and none is zero, so a swapped order or a forgotten
// drag part changes the matrix. The sums are 30 + 10 = 40 degrees about y, 20 + 5 = 25 about x,
// and the offset 1.5, -1.75.
TEST_F(FormFixture, SceneIsTurnedAboutXThenAboutYThenMovedThenViewed) {
    form->FR = 7;
    form->FPhi = 30;
    form->FDragPhi = 10;
    form->FTheta = 20;
    form->FDragTheta = 5;
    form->FX = 1;
    form->FDragX = 0.5f;
    form->FY = -2;
    form->FDragY = 0.25f;
    form->DrawFrame();
    Matrix drawn;
    glGetDoublev(GL_MODELVIEW_MATRIX, drawn.data());

    // The eye on the z axis at distance R looking at the origin, then the
    // translation, the turn about y and, applied to the vertex first, about x.
    const Matrix expected = Multiply(Multiply(Translation(0, 0, -7), Translation(1.5, -1.75, 0)),
                                     Multiply(RotationAboutY(40), RotationAboutX(25)));
    for (int i = 0; i < 16; ++i) EXPECT_NEAR(drawn[i], expected[i], 1e-5) << "element " << i;
}

TEST_F(FormFixture, AmbientWriterClampsStoresAndRelights) {
    struct Case {
        float value;
        float stored;
        const char* percent;
    };
    // Neighbouring rows store different values, so each row sees a real change. The caption is
    // made from the stored value and not from the argument: 1.5 is stored as 1 and shown as 100%.
    const Case cases[] = {
        {-0.5f, 0, "0"},
        {1.5f, 1, "100"},
        {std::numeric_limits<float>::quiet_NaN(), 0, "0"},
        {0.3f, 0.3f, "30"},
        {0.7f, 0.7f, "69"},  // 0.699999988 in single precision
        {1, 1, "100"},
    };
    form->FShowInfo = true;
    for (const Case& c : cases) {
        const int frames = form->frames;
        const int setups = form->lightSetups;
        form->SetNatezenieSwiatlaOtoczenia(c.value);
        EXPECT_EQ(form->NatezenieSwiatlaOtoczenia(), c.stored) << c.value;
        EXPECT_EQ(form->Caption(), std::string("Natezenie oswietlenia otoczenia: ") + c.percent + "%");
        EXPECT_EQ(form->frames, frames + 1);
        EXPECT_EQ(form->lightSetups, setups + 1);
        EXPECT_EQ(GetFloats4(GL_LIGHT_MODEL_AMBIENT), (std::array<GLfloat, 4>{c.stored, c.stored, c.stored, 1}));
    }
    // FShowInfo decides about the caption alone; the frame and the new lighting do not depend on
    // it.
    form->FShowInfo = false;
    form->SetCaption("unchanged");
    form->SetNatezenieSwiatlaOtoczenia(0.4f);
    EXPECT_EQ(form->Caption(), "unchanged");
}

TEST_F(FormFixture, FogPropertyLivesInTheContextAndRedrawsOnce) {
    form->SetMgla(true);
    EXPECT_TRUE(form->GetMgla());
    EXPECT_TRUE(Enabled(GL_FOG));
    EXPECT_EQ(form->frames, 1);
    Send(Msg(WM_SIZE, SIZE_RESTORED, MAKELPARAM(form->ClientWidth(), form->ClientHeight())));
    EXPECT_TRUE(form->GetMgla()) << "a resize keeps the fog";
    form->SetMgla(false);
    EXPECT_FALSE(form->GetMgla());
    // One frame for switching on, one for the resize and one for switching off.
    EXPECT_EQ(form->frames, 3);
}

// Unlike the fog and the background colour, this setter draws nothing: the room appears with the
// next frame that something else asks for.
TEST_F(FormFixture, RoomPropertyOnlyStores) {
    form->SetNieruchomyPokoj(true);
    EXPECT_TRUE(form->NieruchomyPokoj());
    EXPECT_EQ(form->frames, 0);
}

TEST_F(FormFixture, RoomBoxIsFixedInFrontOfTheViewer) {
    // With the room on, the window's corners show the box's walls in the room
    // colour, lit by the ambient light alone, wherever the camera is.
    ShowForm();
    form->SetNieruchomyPokoj(true);
    std::vector<Rgb> corners;
    // Distance, turn and offset all change with r: 10 gives phi 70 and X 1, 40 gives phi 280 and X
    // 4. A room drawn after the camera's transform would show a different shade, or no wall, in
    // the corner.
    for (float r : {10.0f, 3.0f, 40.0f}) {
        form->FR = r;
        form->FPhi = r * 7;
        form->FX = r / 10;
        form->DrawFrame();
        const Rgb c = PixelAt(2, 2);
        EXPECT_EQ(c.r, 0);
        EXPECT_EQ(c.g, 0);
        EXPECT_GT(c.b, 40) << "the corner shows the blue room";
        corners.push_back(c);
    }
    EXPECT_EQ(corners[0].b, corners[1].b);
    EXPECT_EQ(corners[0].b, corners[2].b);
}

// The room as drawn, read back through feedback mode: each vertex in eye
// coordinates, undone from the projection, with the camera turned and moved to
// show the room does not follow it.
TEST_F(FormFixture, RoomBackWallIsSixUnitsWideAtItsDepthAndNothingLiesBeyond) {
    form->SetClientWidth(800);
    form->SetClientHeight(600);
    Send(Msg(WM_SIZE, SIZE_RESTORED, MAKELPARAM(800, 600)));
    form->SetNieruchomyPokoj(true);
    form->FR = 4;
    form->FPhi = 50;
    form->FTheta = -30;
    form->FX = 1.5f;
    const std::vector<FeedbackPolygon> polygons = CapturePolygons([&] { form->DrawFrame(); });
    ASSERT_FALSE(polygons.empty());

    GLdouble p[16];
    glGetDoublev(GL_PROJECTION_MATRIX, p);
    GLint viewport[4];
    glGetIntegerv(GL_VIEWPORT, viewport);
    // Undoes the viewport and then the projection. A window x becomes a value from -1 to 1, which
    // equals p[0] * eye x / w, and w is the distance in front of the eye. With p[0] = 3, an eye x
    // of 3 at depth 24.9 lies at 9 / 24.9 = 0.361. This holds because the frustum is symmetric, so
    // no offset term is needed.
    auto eyeX = [&](const FeedbackVertex& v) { return ((v.x - viewport[0]) * 2 / viewport[2] - 1) * v.w / p[0]; };
    auto eyeY = [&](const FeedbackVertex& v) { return ((v.y - viewport[1]) * 2 / viewport[3] - 1) * v.w / p[5]; };

    constexpr double kDepth = 24.9, kTolerance = 1e-3;
    // The limits start far outside the scene on the wrong side, so the first back wall vertex
    // replaces them; farthest may start at 0 because w is a distance in front of the eye.
    double left = 1e9, right = -1e9, bottom = 1e9, top = -1e9, farthest = 0;
    int backWallVertices = 0;
    for (const FeedbackPolygon& polygon : polygons)
        for (const FeedbackVertex& v : polygon) {
            // Taken before the filter, so that a vertex behind the wall counts too; after the
            // `continue` only wall vertices would be measured.
            farthest = std::max(farthest, static_cast<double>(v.w));
            if (std::fabs(v.w - kDepth) > kTolerance) continue;
            ++backWallVertices;
            left = std::min(left, eyeX(v));
            right = std::max(right, eyeX(v));
            bottom = std::min(bottom, eyeY(v));
            top = std::max(top, eyeY(v));
        }
    EXPECT_NEAR(farthest, kDepth, kTolerance) << "nothing beyond the back wall";
    // Without this, a missing wall would leave the starting values in place and give four puzzling
    // failures below.
    ASSERT_GE(backWallVertices, 4) << "a back wall 24.9 in front of the eye";
    EXPECT_NEAR(left, -3, 1e-3);
    EXPECT_NEAR(right, 3, 1e-3);
    EXPECT_NEAR(bottom, -3, 1e-3);
    EXPECT_NEAR(top, 3, 1e-3);
}

// Painting and sizing draw one frame each. The key-up of Enter is sent as well, because a toggle
// that answered both halves of a key press would undo itself.
TEST_F(FormFixture, PaintSizeAndKeysRouteAsTheWindowProcedureSays) {
    Send(Msg(WM_PAINT));
    EXPECT_EQ(form->frames, 1);
    Send(Msg(WM_SIZING));
    EXPECT_EQ(form->frames, 2);
    Send(KeyDown('X'));
    Send(Msg(WM_LBUTTONDOWN));
    Send(Msg(WM_KEYUP, VK_RETURN));
    EXPECT_EQ(form->frames, 2) << "other keys, presses and key-ups draw nothing here";
    EXPECT_FALSE(form->FFullScreen);
}

// Enter asks the window system to maximise the window, the next Enter to
// restore it; each time the lighting is set up again.
TEST_F(NullFormFixture, EnterMaximisesThenRestoresTheWindowAndRelights) {
    struct Step {
        const char* asked;
        bool fullScreen;
    };
    // The third step shows that restoring puts the form back into a state from which Enter
    // maximises again.
    const Step steps[] = {{"MaximizeWindow", true}, {"RestoreWindow", false}, {"MaximizeWindow", true}};
    for (const Step& step : steps) {
        SCOPED_TRACE(step.asked);
        glDisable(GL_BLEND);
        const int setups = form->lightSetups;
        // Calls up to here belong to construction or to earlier steps. The comparison below is
        // with the whole remainder, so Enter may make exactly one request.
        const std::size_t mark = backend.calls.size();
        Send(KeyDown(VK_RETURN));
        EXPECT_EQ(CallsSince(mark), std::vector<std::string>{step.asked});
        EXPECT_EQ(window->maximized, step.fullScreen);
        EXPECT_EQ(form->FFullScreen, step.fullScreen);
        EXPECT_TRUE(Enabled(GL_BLEND));
        EXPECT_EQ(form->lightSetups, setups + 1);
    }
}

TEST_F(FormFixture, MaximiseAndRestoreCommandsSetTheFullScreenFlag) {
    struct Case {
        WPARAM command;
        bool before, after;
    };
    // The flag starts in the state the command has to change. Minimising is tried from both
    // states, because it must keep whichever it finds; otherwise a minimised full-screen window
    // would forget that it was one.
    const Case cases[] = {
        {SC_MAXIMIZE, false, true},
        {SC_MAXIMIZE | 0x2, false, true},  // the low four bits are the platform's
        {SC_RESTORE, true, false},
        {SC_RESTORE | 0xF, true, false},
        {SC_MINIMIZE, true, true},
        {SC_MINIMIZE, false, false},
    };
    for (const Case& c : cases) {
        form->FFullScreen = c.before;
        Send(Msg(WM_SYSCOMMAND, c.command));
        EXPECT_EQ(form->FFullScreen, c.after) << std::hex << c.command;
    }
}

TEST_F(FormFixture, F1ShowsTheInformationBox) {
    Send(KeyDown(VK_F1));
    ASSERT_EQ(boxes.boxes.size(), 1u);
    EXPECT_EQ(boxes.boxes[0].title, "TVexlor");
    const std::string& text = boxes.boxes[0].text;
    const std::string glu = reinterpret_cast<const char*>(gluGetString(GLU_VERSION));
    // Searching backwards from position 0 can match only at the very start, so this is a prefix
    // test.
    EXPECT_EQ(text.rfind("Vexlor 1.1\n", 0), 0u);
    const std::string tail = "\n\nOpenGL, wersja " + GLVersion() + "\nGLU, wersja " + glu;
    // Guards the subtraction below: on a shorter text the unsigned difference would wrap round and
    // substr would throw.
    ASSERT_GE(text.size(), tail.size());
    EXPECT_EQ(text.substr(text.size() - tail.size()), tail);
    EXPECT_EQ(std::count(text.begin(), text.end(), '\n'), 4) << "five lines";
}

TEST_F(FormFixture, EscapeClosesTheMainForm) {
    TTestForm* main = nullptr;
    // The fixture's form is not the main form, so closing it would not end the program; this one
    // is created through the application and becomes the main form.
    Application->CreateForm(main);
    ASSERT_EQ(Application->MainForm(), main);
    TMessage esc = KeyDown(VK_ESCAPE);
    main->WndProc(esc);
    EXPECT_TRUE(Application->Terminated());
}

// ---- frames while the window is off the screen -------------------------------

// A pixel of what the frames drew, whatever was swapped: the null backend's
// swaps never reach the test's own context.
Rgb DrawnPixelAt(int x, int yFromTop) {
    // The read buffer is set to the one being drawn into, and stays so after the call. OpenGL
    // counts rows from the bottom, so the row is turned over: in a view 600 high, row 1 from the
    // top is row 598.
    GLint drawn = GL_BACK;
    glGetIntegerv(GL_DRAW_BUFFER, &drawn);
    glReadBuffer(static_cast<GLenum>(drawn));
    GLint viewport[4];
    glGetIntegerv(GL_VIEWPORT, viewport);
    unsigned char px[4] = {};
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(x, viewport[3] - 1 - yFromTop, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, px);
    return {px[0], px[1], px[2]};
}

struct OffScreenCase {
    const char* name;
    int command;  // the show command that takes the window off the screen
    // Puts it back on the screen, as the user and the window system do.
    void (*bringBack)(TTestForm&, NullBackend&);
};

// Frames asked for while the window is off the screen, hidden or minimised,
// leave a shown frame's camera and clear colour, and the spin keeps its
// pace; but nothing is cleared, drawn or swapped. Back on the screen it is
// drawn at once.
TEST_F(NullFormFixture, AWindowOffTheScreenGetsEveryFramesStateButNoPixelsAndNoSwaps) {
    // Each case carries its own way back, since the null backend sends nothing unasked: for the
    // minimised window the restore command and the repaint that a real window system would send
    // are fed in by hand.
    const OffScreenCase cases[] = {
        {"hidden", SW_HIDE, [](TTestForm& f, NullBackend&) { f.Show(); }},
        {"minimised", SW_MINIMIZE,
         [](TTestForm& f, NullBackend& b) {
             ShowWindow(f.Handle(), SW_RESTORE);
             b.Input(f.Handle(), Msg(WM_SYSCOMMAND, SC_RESTORE));
             b.Input(f.Handle(), Msg(WM_PAINT));  // the window system's expose
         }},
    };
    for (const OffScreenCase& c : cases) {
        SCOPED_TRACE(c.name);
        // A red frame drawn while the window still shows. The red that stays in the buffer later
        // proves that the green was never cleared into it.
        form->SetKolorTla(0x0000FF);  // red
        ASSERT_EQ(DrawnPixelAt(1, 1).r, 255);
        ShowWindow(form->Handle(), c.command);
        ASSERT_FALSE(IsWindowVisible(form->Handle()) && !IsIconic(form->Handle()));
        // The counts are taken after the window has gone, so whatever hiding or minimising itself
        // caused is not held against the frames below.
        const int swaps = window->swaps;
        const int frames = form->frames;
        const float phi = form->FPhi;

        form->SetKolorTla(0x00FF00);  // green
        form->StartRotation(10, 1, 0);
        // The ticks are called directly, with no messages handled in between, so their number does
        // not depend on the clock: five ticks of 1 degree add exactly 5.
        for (int i = 0; i < 5; ++i) form->TimerTick(form->FTimer);
        EXPECT_EQ(form->frames, frames) << "no scene is drawn";
        EXPECT_EQ(GetFloats4(GL_COLOR_CLEAR_VALUE), (std::array<GLfloat, 4>{0, 1, 0, 0}));
        EXPECT_FLOAT_EQ(form->FPhi, phi + 5) << "the spin keeps its pace";
        GLdouble m[16];
        glGetDoublev(GL_MODELVIEW_MATRIX, m);
        const double turned = form->FPhi * M_PI / 180;
        EXPECT_NEAR(m[0], std::cos(turned), 1e-6) << "the matrix of the last frame, turned by 5 degrees more";
        EXPECT_NEAR(m[2], -std::sin(turned), 1e-6);
        const Rgb still = DrawnPixelAt(1, 1);
        EXPECT_EQ(still.r, 255) << "nothing cleared";
        EXPECT_EQ(still.g, 0);
        EXPECT_EQ(window->swaps, swaps) << "nothing swapped";
        EXPECT_FALSE(Enabled(GL_TEXTURE_2D)) << "texturing off between frames, as always";
        EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));

        // A tick during ProcessMessages would draw and swap by itself and so hide a return to the
        // screen that failed to redraw.
        form->FTimer->SetEnabled(false);
        c.bringBack(*form, backend);
        Application->ProcessMessages();
        EXPECT_GT(window->swaps, swaps) << "back on the screen, the window is drawn at once";
        EXPECT_EQ(DrawnPixelAt(1, 1).g, 255);
    }
}

// The first ProcessMessages shows that creating the form does not end the loop. Deleting clears
// MainForm at once, but the quit is a posted message, so Terminated turns true only when messages
// are handled again.
TEST(FormLifetime, DestroyingTheFormPostsTheQuitWithExitCodeZero) {
    TApplication application;
    TTestForm* form = nullptr;
    Application->CreateForm(form);
    Application->ProcessMessages();
    ASSERT_FALSE(Application->Terminated());
    delete form;
    EXPECT_EQ(Application->MainForm(), nullptr);
    Application->ProcessMessages();
    EXPECT_TRUE(Application->Terminated()) << "the destructor ends the message loop";
    EXPECT_EQ(Application->ExitCode(), 0);
}

// Failures of the graphics set-up, as a window system gives them (here the
// null one): each shows its message, in construction order, construction
// goes on, and the form makes no GL call from then on.
struct GraphicsFailure {
    const char* name;
    // Called on the application's backend before the form is built, since the graphics set-up runs
    // in the constructor.
    void (*refuse)(NullBackend&);
    std::vector<std::string> messages;
};

// The state a stray GL call of a form would change, read from whatever
// context is current.
using NamedValues = std::vector<std::pair<std::string, double>>;

// Lists the values in a fixed order, which Changed relies on to compare two lists index by index.
// Matrices, colours and the viewport give several entries under one name. A current context is
// needed.
NamedValues CurrentGLState() {
    NamedValues state;
    GLint mode = 0;
    glGetIntegerv(GL_MATRIX_MODE, &mode);
    state.emplace_back("matrix mode", mode);
    const std::pair<const char*, GLenum> switches[] = {
        {"depth test", GL_DEPTH_TEST}, {"lighting", GL_LIGHTING}, {"colour material", GL_COLOR_MATERIAL},
        {"blending", GL_BLEND},        {"fog", GL_FOG},           {"texturing", GL_TEXTURE_2D}};
    for (const auto& [name, capability] : switches) state.emplace_back(name, Enabled(capability));
    const std::pair<const char*, GLenum> vectors[] = {
        {"clear colour", GL_COLOR_CLEAR_VALUE}, {"ambient", GL_LIGHT_MODEL_AMBIENT}, {"fog colour", GL_FOG_COLOR}};
    for (const auto& [name, what] : vectors)
        for (GLfloat v : GetFloats4(what)) state.emplace_back(name, v);
    GLint viewport[4];
    glGetIntegerv(GL_VIEWPORT, viewport);
    for (GLint v : viewport) state.emplace_back("viewport", v);
    for (GLenum matrix : {GL_MODELVIEW_MATRIX, GL_PROJECTION_MATRIX}) {
        GLfloat m[16];
        glGetFloatv(matrix, m);
        for (GLfloat v : m) state.emplace_back(matrix == GL_MODELVIEW_MATRIX ? "model-view" : "projection", v);
    }
    return state;
}

// The names of the values that differ, once each.
std::vector<std::string> Changed(const NamedValues& before, const NamedValues& after) {
    std::vector<std::string> changed;
    // An entry differs when its name or value does. A changed matrix may differ in up to 16
    // entries, but its name is reported once, which keeps the failure message readable.
    for (std::size_t i = 0; i < before.size() && i < after.size(); ++i)
        if (before[i] != after[i] && std::find(changed.begin(), changed.end(), before[i].first) == changed.end())
            changed.push_back(before[i].first);
    return changed;
}

// A context that is not the form's, in a state no set-up of the form leaves.
void SetUnlikelyGLState() {
    // The matrix mode is left at GL_TEXTURE, while a resize of the form leaves the model-view
    // mode, so even a lone glMatrixMode would show. Both matrices, the clear colour and the
    // viewport get values that a set-up or a frame would overwrite.
    glMatrixMode(GL_PROJECTION);
    glTranslatef(1, 2, 3);
    glMatrixMode(GL_MODELVIEW);
    glTranslatef(4, 5, 6);
    glMatrixMode(GL_TEXTURE);
    glClearColor(0.25f, 0.5f, 0.75f, 1);
    glViewport(1, 2, 3, 4);
}

TEST(GraphicsFailureTest, EachFailureShowsItsMessageAndTheFormGoesOnWithoutGLCalls) {
    const GraphicsFailure cases[] = {
        // Without an OpenGL window no context can be made either, and without
        // a context none can be made current: the three messages, in order.
        {"no OpenGL window", [](NullBackend& b) { b.refuseWindows = true; },
         {kPixelFormatFailed, kContextFailed, kActivationFailed}},
        {"no context", [](NullBackend& b) { b.refuseContexts = true; }, {kContextFailed, kActivationFailed}},
        {"a context that cannot be made current", [](NullBackend& b) { b.refuseCurrent = true; },
         {kActivationFailed}},
    };
    for (const GraphicsFailure& c : cases) {
        SCOPED_TRACE(c.name);
        // A new application and backend for each case, so that one refusal does not carry over
        // into the next.
        NullApplication app;
        c.refuse(*app.backend);
        BoxRecorder recorder;
        // A context the form never made stays current on the thread: any GL
        // call the form makes without graphics of its own lands there.
        OffscreenContext someoneElses(64, 48);
        ASSERT_TRUE(someoneElses.Ready()) << SDL_GetError();
        SetUnlikelyGLState();
        // Taken after the unusual state is set and before the form exists, so the constructor's
        // calls are covered as well.
        const NamedValues before = CurrentGLState();
        auto failed = std::make_unique<TTestForm>(nullptr);
        EXPECT_EQ(recorder.Texts(), c.messages);
        // The caption normally ends with the version string; without a context there is none to
        // ask for, and the text stops after the space.
        EXPECT_EQ(failed->Caption(), "Vexlor, OpenGL ");
        // Everything that sets up or draws, without a context of its own.
        failed->DrawFrame();
        // Enter comes twice so that both maximising and restoring, each of which sets up the
        // lighting, are tried.
        for (TMessage m : {Msg(WM_SIZE, SIZE_RESTORED, MAKELPARAM(200, 100)), Msg(WM_PAINT), KeyDown(VK_RETURN),
                           KeyDown(VK_RETURN), KeyDown(VK_F1)})
            failed->WndProc(m);
        failed->SetKolorTla(0x00FF00);
        failed->SetNatezenieSwiatlaOtoczenia(0.8f);
        failed->SetMgla(true);
        failed->StartRotation(10, 1, 0);
        failed->TimerTick(failed->FTimer);
        failed->SetCamera(TCamera{});
        EXPECT_FALSE(failed->MakeContextCurrent());
        EXPECT_TRUE(failed->ReadFrame().Pixels.empty());
        std::string why;
        // The folder does not exist either, yet the reason given is the missing frame: that is
        // checked before the file is opened.
        EXPECT_FALSE(failed->SaveFrame("/nonexistent/frame.png", &why));
        EXPECT_EQ(why, "no OpenGL frame to save");
        EXPECT_EQ(failed->frames, 0) << "no scene is drawn without a context";
        EXPECT_FALSE(failed->GetMgla());
        // Destroyed before the comparison, so a GL call made by the destructor would show too.
        failed.reset();
        EXPECT_EQ(Changed(before, CurrentGLState()), std::vector<std::string>{})
            << "GL calls of a form without graphics";
    }
}

}  // namespace

// ---- the camera from outside the form -----------------------------------------------

namespace camera_from_outside {

// A small red square at the origin, facing the camera, unlit.
void RedSquare() {
    // Lighting is off so that the pixels carry the plain colour, whatever the ambient light or the
    // camera's angle.
    glDisable(GL_LIGHTING);
    glColor3ub(255, 0, 0);
    glBegin(GL_QUADS);
    glVertex3f(-0.3f, -0.3f, 0);
    glVertex3f(0.3f, -0.3f, 0);
    glVertex3f(0.3f, 0.3f, 0);
    glVertex3f(-0.3f, 0.3f, 0);
    glEnd();
}

bool IsRed(Rgb c) { return c.r > 200 && c.g < 50 && c.b < 50; }

// The button is still down, so nothing has been committed: Camera() has to add the drag to the
// stored angles. 50 / 5 = 10 degrees and -25 / 5 = -5, while the speeds are the raw pixels of the
// last move.
TEST_F(FormFixture, AProgramHoldingTheFormReadsTheCameraWithTheDragInProgress) {
    TVexlor* viewer = form.get();
    const TCamera fresh = viewer->Camera();
    EXPECT_EQ(fresh.R, 10.0f);
    EXPECT_EQ(fresh.Phi, 0.0f);
    EXPECT_EQ(fresh.SpeedPhi, 0.0f);
    Send(Msg(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(100, 100)));
    Send(Move(MK_LBUTTON, 150, 75));  // 50 right, 25 up: 10 and -5 degrees
    const TCamera dragging = viewer->Camera();
    EXPECT_FLOAT_EQ(dragging.Phi, 10);
    EXPECT_FLOAT_EQ(dragging.Theta, -5);
    EXPECT_FLOAT_EQ(dragging.SpeedPhi, 50) << "the last move's displacement";
    EXPECT_FLOAT_EQ(dragging.SpeedTheta, -25);
}

TEST_F(FormFixture, ACameraSetFromOutsideIsTheNextFramesView) {
    form->scene = RedSquare;
    form->SetKolorTla(0);
    const int cx = form->ClientWidth() / 2, cy = form->ClientHeight() / 2;
    // The centre has to be red before the move, or the later check that it is not red would prove
    // nothing.
    ASSERT_TRUE(IsRed(PixelAt(cx, cy)));

    TVexlor* viewer = form.get();
    TCamera camera = viewer->Camera();
    camera.X = 2;  // the square goes right: at distance 10 the window's half-width is 10/3 units
    camera.Phi = 30;
    camera.R = 8;
    const int frames = form->frames;
    viewer->SetCamera(camera);
    EXPECT_EQ(form->frames, frames + 1) << "a frame follows the change";
    EXPECT_FALSE(IsRed(PixelAt(cx, cy))) << "the centre shows the background now";
    // The half-width of the view at distance 8 is 8 * 0.1 / 0.3 = 2.67 units, so X = 2 lies 0.75
    // of the way from the centre to the edge: pixel 700 when the window is 800 wide. Phi does not
    // move the square, since the turn is applied before the offset.
    const int right = cx + static_cast<int>(2.0 / (8.0 / 3.0) * cx);  // X = 2 at distance 8
    EXPECT_TRUE(IsRed(PixelAt(right, cy))) << "the square is 2 units right of the centre";
    GLdouble m[16];
    glGetDoublev(GL_MODELVIEW_MATRIX, m);
    EXPECT_NEAR(m[12], 2, 1e-5);
    EXPECT_NEAR(m[14], -8, 1e-5);
    EXPECT_NEAR(m[0], std::cos(30 * M_PI / 180), 1e-6) << "turned by 30 degrees about y";
    const TCamera read = viewer->Camera();
    EXPECT_EQ(read.X, 2.0f);
    EXPECT_EQ(read.Phi, 30.0f);
    EXPECT_EQ(read.R, 8.0f);
}

TEST_F(FormFixture, SettingTheCameraEndsTheDragsOffsetAndKeepsTheSpinAsItIs) {
    Send(Msg(WM_RBUTTONDOWN, MK_RBUTTON, MAKELPARAM(100, 100)));
    Send(Move(MK_RBUTTON, 175, 100));  // one unit right
    TCamera camera;
    // A speed in the camera is stored but does not start the timer; only StartRotation does that
    // here. Set during a spin, it replaces the running speeds, including theta's with 0.
    camera.SpeedPhi = 3;
    form->SetCamera(camera);
    EXPECT_EQ(form->FDragX, 0.0f);
    EXPECT_EQ(form->Camera().X, 0.0f);
    EXPECT_FALSE(form->FTimer->Enabled()) << "a stopped spin stays stopped";
    form->StartRotation(1, 1, 0);
    form->SetCamera(camera);
    EXPECT_TRUE(form->FTimer->Enabled()) << "a running spin goes on";
    EXPECT_EQ(form->FSpeedPhi, 3.0f);
    EXPECT_EQ(form->FSpeedTheta, 0.0f);
}

TEST_F(FormFixture, TheCaptionFollowsASetCameraAsItFollowsADrag) {
    form->FShowInfo = true;
    TCamera camera;
    camera.Phi = 370;
    camera.Theta = -10;
    camera.X = 1.5f;
    // The angles are wrapped by a turn in the text: 370 reads 10 and -10 reads 350.
    form->SetCamera(camera);
    EXPECT_EQ(form->Caption(), "Kamera: R=10, Phi=10, Theta=350, X=1.5, Y=0");
    form->FShowInfo = false;
    camera.X = 3;
    form->SetCamera(camera);
    EXPECT_EQ(form->Caption(), "Kamera: R=10, Phi=10, Theta=350, X=1.5, Y=0") << "without FShowInfo: left alone";
}

TEST_F(FormFixture, ACameraOutOfRangeOrNotANumberIsKeptInBounds) {
    struct Case {
        const char* name;
        float r, phi;
        float expectedR, expectedPhi;
    };
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float inf = std::numeric_limits<float>::infinity();
    for (const Case c : {Case{"too near", 0, 5, 0.01f, 5}, Case{"too far", 1000, 5, 90, 5},
                         Case{"not a number", nan, nan, 10, 0}, Case{"infinite", inf, -inf, 10, 0}}) {
        SCOPED_TRACE(c.name);
        // Each row starts from the default camera. Finite distances are clamped to 0.01 and 90,
        // but NaN and infinity are not: they leave the distance at 10 and phi at 0, the values
        // already there, so infinity does not become the far bound.
        form->SetCamera(TCamera{});
        TCamera camera;
        camera.R = c.r;
        camera.Phi = c.phi;
        form->SetCamera(camera);
        EXPECT_EQ(form->FR, c.expectedR);
        EXPECT_EQ(form->FPhi, c.expectedPhi);
    }
}

}  // namespace camera_from_outside

// ---- the frame to a file ---------------------------------------------------------------

namespace frame_to_file {

// A red square in the upper half of the view, over a green background.
void RedSquareAbove() {
    // At distance 10 a 4:3 window shows 2.5 units above the centre, so the square, from 1 to 2.5,
    // covers the point a quarter of the way down, at 1.25. A picture turned upside down would have
    // it in the lower half.
    glDisable(GL_LIGHTING);
    glColor3ub(255, 0, 0);
    glBegin(GL_QUADS);
    glVertex3f(-1, 1, 0);
    glVertex3f(1, 1, 0);
    glVertex3f(1, 2.5f, 0);
    glVertex3f(-1, 2.5f, 0);
    glEnd();
}

Rgb PixelOf(const TFrameImage& image, int x, int y) {
    // Four bytes a pixel, rows from the top without padding: in an image 800 wide, pixel (2, 1)
    // starts at byte 802 * 4 = 3208.
    const std::size_t i = (static_cast<std::size_t>(y) * image.Width + x) * 4;
    return {image.Pixels[i], image.Pixels[i + 1], image.Pixels[i + 2]};
}

bool IsRed(Rgb c) { return c.r > 200 && c.g < 50 && c.b < 50; }
bool IsGreen(Rgb c) { return c.r < 50 && c.g > 200 && c.b < 50; }

class FrameToFile : public FormFixture {
protected:
    void SetUp() override {
        // The base class builds the form, so it has to run first. The process number in the
        // folder's name keeps test programs running side by side from deleting each other's files.
        FormFixture::SetUp();
        form->scene = RedSquareAbove;
        form->SetKolorTla(0x00FF00);
        dir = std::filesystem::temp_directory_path() / ("vexlor-frame-" + std::to_string(::getpid()));
        std::filesystem::create_directories(dir);
    }
    void TearDown() override {
        std::filesystem::remove_all(dir);
        FormFixture::TearDown();
    }
    std::filesystem::path dir;
};

TEST_F(FrameToFile, TheFrameIsReadTopRowFirstInRgbaAtTheClientSize) {
    const int frames = form->frames;
    const TFrameImage image = form->ReadFrame();
    ASSERT_EQ(image.Width, form->ClientWidth());
    ASSERT_EQ(image.Height, form->ClientHeight());
    ASSERT_EQ(image.Pixels.size(), static_cast<std::size_t>(image.Width) * image.Height * 4);
    const int cx = image.Width / 2;
    EXPECT_TRUE(IsRed(PixelOf(image, cx, image.Height / 4))) << "the square is in the top half";
    EXPECT_TRUE(IsGreen(PixelOf(image, cx, image.Height * 3 / 4))) << "the background below";
    EXPECT_TRUE(IsGreen(PixelOf(image, 1, 1)));
    // Starts at the first alpha byte and counts along: n is 0, 4, 8 and so on at the alpha bytes,
    // and the colour bytes between them pass whatever they hold. The size check above makes the +
    // 3 valid.
    EXPECT_TRUE(std::all_of(image.Pixels.begin() + 3, image.Pixels.end(), [n = 0](std::uint8_t a) mutable {
        return n++ % 4 != 0 || a == 255;
    })) << "opaque";
    EXPECT_EQ(form->frames, frames + 1) << "the view drawn once more";
    // The window shows the same frame.
    EXPECT_TRUE(IsRed(PixelAt(cx, image.Height / 4)));
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
}

// An ordinary frame of a hidden window draws no pixels, so ReadFrame must draw the view here all
// the same.
TEST_F(FrameToFile, AHiddenWindowsFrameIsReadToo) {
    form->Close();  // not the main form: hidden
    ASSERT_FALSE(form->Visible());
    const TFrameImage image = form->ReadFrame();
    ASSERT_GT(image.Width, 0);
    EXPECT_TRUE(IsRed(PixelOf(image, image.Width / 2, image.Height / 4)));
    EXPECT_TRUE(IsGreen(PixelOf(image, 1, image.Height - 2)));
}

TEST_F(FrameToFile, TheSavedPngHoldsTheFramesPixels) {
    const std::string file = (dir / "frame.png").string();
    // A successful save must leave the caller's text alone, which an empty string could not show.
    std::string error = "untouched";
    ASSERT_TRUE(form->SaveFrame(file, &error)) << error;
    EXPECT_EQ(error, "untouched");
    // Reading draws the view once more. Nothing has changed since the save and PNG loses nothing,
    // so the bytes can be compared exactly.
    const TFrameImage frame = form->ReadFrame();
    int width = 0, height = 0;
    std::vector<std::uint8_t> pixels;
    ASSERT_TRUE(ReadPng(file, width, height, pixels, error)) << error;
    EXPECT_EQ(width, frame.Width);
    EXPECT_EQ(height, frame.Height);
    EXPECT_EQ(pixels, frame.Pixels) << "exactly the frame's bytes";
}

TEST_F(FrameToFile, AFileThatCannotBeWrittenSaysWhyAndLeavesNothing) {
    struct Case {
        const char* name;
        std::string file;
        const char* why;
    };
    // The rows fail at different points: the first two cannot be opened for writing, while
    // /dev/full opens and then refuses the data, so errors that come only with the writing must be
    // reported too.
    const Case cases[] = {
        {"a missing folder", (dir / "no" / "frame.png").string(), "No such file or directory"},
        {"a folder", dir.string(), "Is a directory"},
        {"a full disk", "/dev/full", "No space left on device"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::string error;
        EXPECT_FALSE(form->SaveFrame(c.file, &error));
        EXPECT_EQ(error, c.why);
    }
    // The save must not create the missing folder, and its clearing up after a failed write must
    // not remove a device.
    EXPECT_FALSE(std::filesystem::exists(dir / "no"));
    EXPECT_TRUE(std::filesystem::exists("/dev/full")) << "a device is not removed";
}

}  // namespace frame_to_file
