// The demo form's start-up state, its lights and material, its keys and its
// help box, read back from the OpenGL context.
#include <GL/glu.h>

#include <cmath>
#include <cstdint>
#include <fstream>

#include "Camera.h"
#include "DemoForm.h"
#include "SdlTestEvents.h"

using namespace vexlor;

using namespace vexlor_test;
using Floats = std::array<GLfloat, 4>;

namespace {

// The indices come out in ascending order, so tests can compare the result with a literal list
// such as {1, 4}. GL_LIGHTi equals GL_LIGHT0 + i, and OpenGL guarantees at least these eight
// lights.
std::vector<int> EnabledLights() {
    std::vector<int> on;
    for (int i = 0; i < 8; ++i)
        if (Enabled(GL_LIGHT0 + i)) on.push_back(i);
    return on;
}

// Reads the state left by SetUp, which has created the form and set its frame count back to zero;
// nothing here draws or presses a key first.
TEST_F(DemoFormFixture, StartUpStateAndLights) {
    EXPECT_EQ(form->Caption(), std::string("Vexlor, OpenGL ") + reinterpret_cast<const char*>(glGetString(GL_VERSION)));
    EXPECT_EQ(Application->MainForm(), form);
    EXPECT_EQ(EnabledLights(), (std::vector<int>{1, 4}));
    EXPECT_TRUE(Enabled(GL_BLEND));
    EXPECT_FALSE(Enabled(GL_FOG));
    EXPECT_FALSE(Enabled(GL_POINT_SMOOTH));
    EXPECT_FALSE(Enabled(GL_LINE_SMOOTH));
    EXPECT_FALSE(Enabled(GL_POLYGON_SMOOTH));
    EXPECT_FALSE(form->FNieruchomyPokoj);
    EXPECT_EQ(form->FNatezenieSwiatlaOtoczenia, 0.5f);
    EXPECT_EQ(form->KolorTla(), 0);

    // Light 4 was placed through the last frame before the ambient set-up: the
    // camera alone, so it stands 10 units below the eye.
    EXPECT_EQ(LightFloats4(GL_LIGHT4, GL_POSITION), (Floats{0, -10, 0, 1}));
    EXPECT_EQ(LightFloats4(GL_LIGHT4, GL_DIFFUSE), (Floats{0.3f, 0.3f, 0.3f, 1}));
    EXPECT_EQ(LightFloats4(GL_LIGHT4, GL_SPECULAR), (Floats{1, 1, 1, 1}));
    GLfloat cutoff = 0;
    glGetLightfv(GL_LIGHT4, GL_SPOT_CUTOFF, &cutoff);
    EXPECT_EQ(cutoff, 60);
    // The spot direction is a vector of three floats, unlike the four of a position. Its z of -1
    // points away from the viewer in eye coordinates.
    GLfloat direction[3];
    glGetLightfv(GL_LIGHT4, GL_SPOT_DIRECTION, direction);
    EXPECT_EQ(direction[2], -1);
    EXPECT_EQ(LightFloats4(GL_LIGHT1, GL_DIFFUSE), (Floats{0.5f, 0.5f, 0.5f, 1}));
    EXPECT_EQ(LightFloats4(GL_LIGHT1, GL_SPECULAR), (Floats{0, 0, 0, 1}));
    // A w of 0 makes this a directional light: it shines from the viewer's side along -z, wherever
    // the cube stands.
    EXPECT_EQ(LightFloats4(GL_LIGHT1, GL_POSITION), (Floats{0, 0, 1, 0}));

    // The constant spin runs from start-up, undamped.
    EXPECT_TRUE(form->FTimer->Enabled());
    EXPECT_EQ(form->FSpeedPhi, 10);
    EXPECT_EQ(form->FSpeedTheta, 1);
    EXPECT_EQ(form->FDamping, 0);
}

// SetUp moves the boxes shown during creation into startupBoxes, and the scratch directory holds
// no picture here. The texture binding starts at -1 so that a query that wrote nothing cannot pass
// for "no texture".
TEST_F(DemoFormFixture, MissingPictureIsReportedOnceAndTheCubeStaysUntextured) {
    ASSERT_EQ(startupBoxes.size(), 1u);
    EXPECT_EQ(startupBoxes[0].text, "Brak pliku tekstury tekstura.bmp");
    GLint bound = -1;
    glGetIntegerv(GL_TEXTURE_BINDING_2D, &bound);
    EXPECT_EQ(bound, 0);
}

// The expected values are OpenGL's own initial ones, apart from nothing else being left on:
// whatever the highlight needs while the scene is drawn must be undone by the end of the frame, or
// it would leak into the next one.
TEST_F(DemoFormFixture, SceneRestoresMaterialAndColourControl) {
    form->DrawFrame();
    GLint control = 0;
    glGetIntegerv(GL_LIGHT_MODEL_COLOR_CONTROL, &control);
    EXPECT_EQ(control, GL_SINGLE_COLOR);
    Floats specular{};
    glGetMaterialfv(GL_FRONT, GL_SPECULAR, specular.data());
    EXPECT_EQ(specular, (Floats{0, 0, 0, 1}));
    GLfloat shininess = -1;
    glGetMaterialfv(GL_FRONT, GL_SHININESS, &shininess);
    EXPECT_EQ(shininess, 0);
    EXPECT_EQ(GetFloats4(GL_CURRENT_COLOR), (Floats{1, 1, 1, 1}));
    EXPECT_FALSE(Enabled(GL_TEXTURE_2D));
}

// One key press and its expected effect: the capability it flips, if there is one, and how many
// times DrawFrame runs because of it.
struct KeyCase {
    const char* name;
    WORD key;
    TShiftState shift;
    GLenum toggles;  // 0: no capability
    int frames;
};

// Lets GoogleTest print a case by its name in place of its raw bytes.
std::ostream& operator<<(std::ostream& os, const KeyCase& c) { return os << c.name; }

// DemoFormFixture already derives from testing::Test, so only the parameter interface is added;
// TestWithParam would bring in a second Test base.
class DemoKeys : public DemoFormFixture, public testing::WithParamInterface<KeyCase> {};

// Takes a snapshot, presses the key and compares. A case with a capability must flip it from
// whatever it was; a case without one must leave alone the lights, room, ambient level, blending,
// fog, smoothing, offsets and spin.
TEST_P(DemoKeys, CommandAndFrames) {
    const KeyCase& c = GetParam();
    // Zero names no OpenGL capability, so it is not queried.
    const bool before = c.toggles ? Enabled(c.toggles) : false;
    const auto lightsBefore = EnabledLights();
    const bool roomBefore = form->FNieruchomyPokoj;
    const float ambientBefore = form->FNatezenieSwiatlaOtoczenia;
    Press(c.key, c.shift);
    EXPECT_EQ(form->frames, c.frames);
    if (c.toggles) {
        EXPECT_NE(Enabled(c.toggles), before);
    } else {
        EXPECT_EQ(EnabledLights(), lightsBefore);
        EXPECT_EQ(form->FNieruchomyPokoj, roomBefore);
        EXPECT_EQ(form->FNatezenieSwiatlaOtoczenia, ambientBefore);
        EXPECT_TRUE(Enabled(GL_BLEND));
        EXPECT_FALSE(Enabled(GL_FOG));
        EXPECT_FALSE(Enabled(GL_POINT_SMOOTH));
        EXPECT_EQ(form->FX, 0);
        EXPECT_EQ(form->FY, 0);
        EXPECT_TRUE(form->FTimer->Enabled()) << "the spin goes on";
    }
}

// A key whose command is held back by a modifier or button still draws its one frame, while fog
// draws two. VK_NUMPAD0 + 1 is a different code from '1', so the keypad digit switches no light.
// The names become parts of the test names, so they must stay unique and free of spaces and
// punctuation.
INSTANTIATE_TEST_SUITE_P(
    Keys, DemoKeys,
    testing::Values(KeyCase{"digit0", '0', {}, GL_LIGHT0, 1}, KeyCase{"digit1", '1', {}, GL_LIGHT1, 1},
                    KeyCase{"digit4", '4', {}, GL_LIGHT4, 1}, KeyCase{"digit7", '7', {}, GL_LIGHT7, 1},
                    KeyCase{"antialiasing", 'A', {}, GL_POINT_SMOOTH, 1}, KeyCase{"blending", 'B', {}, GL_BLEND, 1},
                    KeyCase{"fog", 'M', {}, GL_FOG, 2},
                    // Texturing is off between frames, so T always switches it on.
                    KeyCase{"texturing", 'T', {}, GL_TEXTURE_2D, 1}, KeyCase{"digit8", '8', {}, 0, 1},
                    KeyCase{"digit9", '9', {}, 0, 1}, KeyCase{"keypad1", VK_NUMPAD0 + 1, {}, 0, 1},
                    KeyCase{"withShift", '1', TShiftState() << ssShift, 0, 1},
                    KeyCase{"withCtrl", 'B', TShiftState() << ssCtrl, 0, 1},
                    KeyCase{"withAlt", 'M', TShiftState() << ssAlt, 0, 1},
                    KeyCase{"withLeftButton", 'N', TShiftState() << ssLeft, 0, 1},
                    KeyCase{"withRightButton", VK_OEM_PLUS, TShiftState() << ssRight, 0, 1},
                    KeyCase{"withMiddleButton", '4', TShiftState() << ssMiddle, 0, 1},
                    KeyCase{"withDoubleClick", 'A', TShiftState() << ssDouble, 0, 1},
                    // Shift lets "+" through and nothing else.
                    KeyCase{"shiftedMinus", VK_OEM_MINUS, TShiftState() << ssShift, 0, 1},
                    KeyCase{"shiftedKeypadPlus", VK_ADD, TShiftState() << ssShift, 0, 1},
                    KeyCase{"ctrlShiftPlus", VK_OEM_PLUS, TShiftState() << ssShift << ssCtrl, 0, 1},
                    KeyCase{"shiftedQ", 'Q', TShiftState() << ssShift, 0, 1},
                    KeyCase{"shiftedArrow", VK_RIGHT, TShiftState() << ssShift, 0, 1},
                    KeyCase{"arrowDuringARightDrag", VK_UP, TShiftState() << ssRight, 0, 1}),
    [](const testing::TestParamInfo<KeyCase>& info) { return std::string(info.param.name); });

// The ambient light steps by 0.01 from every key that gives "+" or "-": the
// main keyboard's, with or without the Shift that "+" takes on many layouts,
// and the keypad's. Each step sets the lighting up (one frame) and the key
// draws another.
TEST_F(DemoFormFixture, EveryPlusAndMinusKeyStepsTheAmbientLight) {
    struct Case {
        const char* name;
        WORD key;
        TShiftState shift;
        float after;  // from 0.5
    };
    const Case cases[] = {
        {"= unshifted", VK_OEM_PLUS, {}, 0.51f},
        {"+ typed as Shift and =", VK_OEM_PLUS, TShiftState() << ssShift, 0.51f},
        {"keypad +", VK_ADD, {}, 0.51f},
        {"-", VK_OEM_MINUS, {}, 0.49f},
        {"keypad -", VK_SUBTRACT, {}, 0.49f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The order matters: setting the level also sets up the lighting, which would switch light
        // 1 back on and add to the frame count. So the light is put out and the counter cleared
        // afterwards.
        form->SetNatezenieSwiatlaOtoczenia(0.5f);
        glDisable(GL_LIGHT1);  // every step sets the lighting up anew
        form->frames = 0;
        Press(c.key, c.shift);
        // A single step from 0.5 can be compared exactly; rounding only builds up over many steps,
        // as AmbientKeysClimbInSinglePrecision shows.
        EXPECT_EQ(form->FNatezenieSwiatlaOtoczenia, c.after);
        EXPECT_EQ(GetFloats4(GL_LIGHT_MODEL_AMBIENT), (Floats{c.after, c.after, c.after, 1}));
        EXPECT_TRUE(Enabled(GL_LIGHT1));
        EXPECT_EQ(form->frames, 2);
    }
}

// An arrow moves the scene as a right drag of 7.5 pixels does, kept as a
// released drag keeps it; the camera caption shows it in a viewer that shows
// captions.
TEST_F(DemoFormFixture, ArrowKeysMoveTheSceneByATenthOfAUnit) {
    struct Case {
        WORD key;
        float x, y;
    };
    const Case cases[] = {{VK_RIGHT, 0.1f, 0}, {VK_LEFT, -0.1f, 0}, {VK_UP, 0, 0.1f}, {VK_DOWN, 0, -0.1f}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.key);
        // Each arrow starts from the origin, so a move along the wrong axis shows up as a nonzero
        // other offset.
        form->FX = form->FY = 0;
        form->frames = 0;
        Press(c.key);
        EXPECT_EQ(form->FX, c.x);
        EXPECT_EQ(form->FY, c.y);
        EXPECT_EQ(form->frames, 1);
    }
    // Offsets add up from press to press. Three steps of 0.1f may be rounded, hence the tolerant
    // comparison for x, while y has taken one step and is compared exactly.
    form->FX = form->FY = 0;
    for (int i = 0; i < 3; ++i) Press(VK_RIGHT);
    Press(VK_UP);
    EXPECT_FLOAT_EQ(form->FX, 0.3f);
    EXPECT_EQ(form->FY, 0.1f);
    EXPECT_EQ(form->Caption().rfind("Vexlor, OpenGL ", 0), 0u) << "the demo shows no camera caption";

    // A right drag of 15 pixels to the right, let go, is two presses of Right.
    const float dragged = form->FX;
    // With this on, the caption reports the camera, which the last check of this test relies on.
    form->FShowInfo = true;
    // The drag needs all three messages: the press fixes the starting point, the move carries the
    // held button, and the release ends it. From x = 100 to 115 is 15 pixels, and at 7.5 pixels
    // per 0.1 that makes 0.2.
    Send(Msg(WM_RBUTTONDOWN, MK_RBUTTON, MAKELPARAM(100, 100)));
    Send(Move(MK_RBUTTON, 115, 100));
    Send(Msg(WM_RBUTTONUP, 0, MAKELPARAM(115, 100)));
    EXPECT_FLOAT_EQ(form->FX, dragged + 0.2f) << "a drag and the arrows move the same offset";
    Press(VK_LEFT);
    Press(VK_LEFT);
    EXPECT_FLOAT_EQ(form->FX, dragged);
    // The expected caption is built from the form's current angles and offsets, so it matches only
    // if the last arrow press refreshed it too.
    EXPECT_EQ(std::string(form->Caption()), CameraCaption({10, form->FPhi, form->FTheta, form->FX, form->FY}));
}

// Q stops the spin and keeps its speeds, and Q again resumes it; after a
// click has stopped it (and its speeds), Q starts the spin of start-up.
TEST_F(DemoFormFixture, QStopsAndResumesTheSpin) {
    // Speeds of 3 and -2 differ from the start-up 10 and 1, so resuming this spin cannot be
    // mistaken for starting the default one.
    form->StartRotation(3, -2, -1);
    Press('Q');
    EXPECT_FALSE(form->FTimer->Enabled());
    EXPECT_EQ(form->FSpeedPhi, 3);
    EXPECT_EQ(form->FSpeedTheta, -2);
    EXPECT_EQ(form->frames, 1);
    Press('Q');
    EXPECT_TRUE(form->FTimer->Enabled());
    EXPECT_EQ(form->FSpeedPhi, 3);
    EXPECT_EQ(form->FSpeedTheta, -2);

    Send(Msg(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(5, 5)));
    Send(Msg(WM_LBUTTONUP, 0, MAKELPARAM(5, 5)));
    // Q acts as a switch, so this must hold before the next press: with the timer still running, Q
    // would stop the spin.
    ASSERT_FALSE(form->FTimer->Enabled());
    Press('Q');
    EXPECT_TRUE(form->FTimer->Enabled());
    EXPECT_EQ(form->FSpeedPhi, 10);
    EXPECT_EQ(form->FSpeedTheta, 1);
    EXPECT_EQ(form->FDamping, 0);
}

// Real key events through the application's own loop: the modifiers and
// buttons held reach the key handler with the key, and keep its command from
// running.
TEST_F(DemoFormFixture, HeldModifiersTravelWithRealKeyEventsThroughTheLoop) {
    // The modifier travels inside the key event, the mouse button as separate events around it;
    // held is the flag that must reach the handler in either case.
    struct Case {
        const char* name;
        SDL_Scancode key;
        Uint16 mod;
        bool leftButtonHeld;
        TShiftStateFlag held;
    };
    const Case cases[] = {
        {"Shift+1", SDL_SCANCODE_1, KMOD_LSHIFT, false, ssShift},
        {"Ctrl+B", SDL_SCANCODE_B, KMOD_LCTRL, false, ssCtrl},
        {"N during a left drag", SDL_SCANCODE_N, KMOD_NONE, true, ssLeft},
    };
    // The events must carry the id of the form's window to be delivered to it. SDL returns 0 when
    // there is no such window.
    const Uint32 window = SDL_GetWindowID(SDL_GL_GetCurrentWindow());
    ASSERT_NE(window, 0u);
    std::vector<TShiftState> received;
    // The form's own handler is kept and called from the wrapper, so the key is still handled as
    // usual while its shift state is recorded. The wrapper refers to locals of this test and must
    // not run after the test body ends.
    const TKeyEvent handler = form->OnKeyDown;
    form->OnKeyDown = [&](TObject* sender, WORD& key, TShiftState shift) {
        received.push_back(shift);
        handler(sender, key, shift);
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        received.clear();
        const auto lights = EnabledLights();
        const bool blending = Enabled(GL_BLEND);
        const bool room = form->FNieruchomyPokoj;
        // The button goes down before the key and up after it, so it is held when the key arrives
        // and released before the next case.
        std::vector<SDL_Event> events;
        if (c.leftButtonHeld) events.push_back(ButtonEvent(SDL_MOUSEBUTTONDOWN, window, SDL_BUTTON_LEFT, 10, 10));
        events.push_back(KeyEvent(SDL_KEYDOWN, window, c.key, c.mod));
        events.push_back(KeyEvent(SDL_KEYUP, window, c.key, c.mod));
        if (c.leftButtonHeld) events.push_back(ButtonEvent(SDL_MOUSEBUTTONUP, window, SDL_BUTTON_LEFT, 10, 10));
        // SDL copies each event into its queue; nothing is handled until ProcessMessages runs.
        for (SDL_Event& e : events) SDL_PushEvent(&e);
        Application->ProcessMessages();

        // Exactly one call: the key's release does not reach OnKeyDown.
        ASSERT_EQ(received.size(), 1u);
        EXPECT_TRUE(received[0].Contains(c.held));
        EXPECT_EQ(EnabledLights(), lights);
        EXPECT_EQ(Enabled(GL_BLEND), blending);
        EXPECT_EQ(form->FNieruchomyPokoj, room);
    }
}

TEST_F(DemoFormFixture, AntialiasingSwitchesAllThreeTogether) {
    Press('A');
    EXPECT_TRUE(Enabled(GL_POINT_SMOOTH) && Enabled(GL_LINE_SMOOTH) && Enabled(GL_POLYGON_SMOOTH));
    glDisable(GL_LINE_SMOOTH);  // the point setting alone decides
    Press('A');
    // Flipping each setting by itself would have turned line smoothing back on here, since it was
    // switched off by hand.
    EXPECT_FALSE(Enabled(GL_POINT_SMOOTH) || Enabled(GL_LINE_SMOOTH) || Enabled(GL_POLYGON_SMOOTH));
}

TEST_F(DemoFormFixture, RoomKeyFlipsTheFieldAndTheFrameShowsIt) {
    Press('N');
    EXPECT_TRUE(form->FNieruchomyPokoj);
    EXPECT_EQ(form->frames, 1);
    Press('N');
    EXPECT_FALSE(form->FNieruchomyPokoj);
}

// Fifty steps of 0.01 from 0.5 would reach 1 exactly in decimal, but the rounded float sum stops
// at about 0.9999995. The 51st step would pass 1 and is held there, and the 52nd changes nothing,
// though both still draw their frames.
TEST_F(DemoFormFixture, AmbientKeysClimbInSinglePrecision) {
    for (int i = 0; i < 50; ++i) Press(VK_OEM_PLUS);
    EXPECT_NEAR(form->FNatezenieSwiatlaOtoczenia, 0.9999995, 1e-7);
    EXPECT_LT(form->FNatezenieSwiatlaOtoczenia, 1);
    Press(VK_OEM_PLUS);
    EXPECT_EQ(form->FNatezenieSwiatlaOtoczenia, 1);
    Press(VK_OEM_PLUS);
    EXPECT_EQ(form->FNatezenieSwiatlaOtoczenia, 1);
    EXPECT_EQ(form->frames, 52 * 2) << "each ambient key draws two frames";

    form->SetNatezenieSwiatlaOtoczenia(0.5f);
    // The way down mirrors this: fifty steps leave a remainder above 0 but below 0.000001, and one
    // more would go negative and is held at 0.
    for (int i = 0; i < 50; ++i) Press(VK_OEM_MINUS);
    EXPECT_GT(form->FNatezenieSwiatlaOtoczenia, 0);
    EXPECT_LT(form->FNatezenieSwiatlaOtoczenia, 1e-6);
    Press(VK_OEM_MINUS);
    EXPECT_EQ(form->FNatezenieSwiatlaOtoczenia, 0);
    EXPECT_EQ(GetFloats4(GL_LIGHT_MODEL_AMBIENT), (Floats{0, 0, 0, 1}));
}

TEST_F(DemoFormFixture, LightingSetUpSwitchesBlendingAndLightsOneAndFourBackOn) {
    // These keys flip, so the result depends on the state before: blending and lights 1 and 4 must
    // be on and light 2 off. Light 2 is lit as a witness that the set-up leaves other lights
    // alone.
    auto switchOff = [&] {
        Press('B');
        Press('1');
        Press('4');
        Press('2');
        ASSERT_FALSE(Enabled(GL_BLEND));
        ASSERT_EQ(EnabledLights(), (std::vector<int>{2}));
    };
    switchOff();
    Press(VK_OEM_MINUS);
    EXPECT_TRUE(Enabled(GL_BLEND));
    EXPECT_EQ(EnabledLights(), (std::vector<int>{1, 2, 4})) << "light 2 is left as switched";
    // Puts light 2 out again, because switchOff would otherwise flip it off and find no light on
    // instead of {2}.
    Press('2');
    switchOff();
    // The size sent is the one the window already has; the message alone is enough to set the
    // lighting up again.
    Send(Msg(WM_SIZE, SIZE_RESTORED, MAKELPARAM(form->ClientWidth(), form->ClientHeight())));
    EXPECT_TRUE(Enabled(GL_BLEND));
    EXPECT_EQ(EnabledLights(), (std::vector<int>{1, 2, 4}));
    Press('2');
    switchOff();
    Press(VK_RETURN);
    EXPECT_TRUE(form->FFullScreen);
    EXPECT_TRUE(Enabled(GL_BLEND));
    EXPECT_EQ(EnabledLights(), (std::vector<int>{1, 2, 4}));
}

TEST_F(DemoFormFixture, F1DrawsAFrameThenShowsTheHelpBox) {
    Press(VK_F1);
    EXPECT_EQ(form->frames, 1);
    // SetUp has cleared the recorder, so the missing-picture box from creation is not counted
    // here.
    ASSERT_EQ(boxes.boxes.size(), 1u);
    EXPECT_EQ(boxes.boxes[0].title, "TVexlor");
    const std::string help =
        "\n\n+/- - Jasność światła otoczenia\nstrzałki - ruch obiektu\n\nQ - Animacja\nB - Alpha blending\n"
        "A - Antyaliasing\nM - Mgła\nN - Nieruchomy pokój";
    EXPECT_EQ(boxes.boxes[0].text, form->AboutText() + help);
    // Nothing may follow the last key's line, not even a line break. Lengths are in bytes on both
    // sides, so the Polish letters do not upset the position.
    const std::string end = "N - Nieruchomy pokój";
    EXPECT_EQ(boxes.boxes[0].text.substr(boxes.boxes[0].text.size() - end.size()), end);
}

TEST_F(DemoFormFixture, EscapeClosesTheProgram) {
    // Terminated is only a flag at this point: the form still exists, and TearDown deletes it.
    Press(VK_ESCAPE);
    EXPECT_EQ(form->frames, 1);
    EXPECT_TRUE(Application->Terminated());
}

}  // namespace

// ---- a picture named on the command line ----------------------------------------

// The working directory holds the shipped picture; the form is told to show
// another one, which lies elsewhere.
class DemoNamedPicture : public DemoFormFixture {
protected:
    // SetUp calls this once the scratch directory is current and before it creates the form, so
    // the path is set in time for loading. The copy of tekstura.bmp is a decoy that would load if
    // the named path were ignored. The directory elsewhere must be set before NamedPicture, which
    // builds its path from it.
    void PrepareDirectory() override {
        std::filesystem::copy_file(VEXLOR_DEMO_TEXTURE, scratch / "tekstura.bmp");
        elsewhere = scratch / "elsewhere";
        std::filesystem::create_directories(elsewhere);
        SetPicturePath(NamedPicture().string());
    }
    void TearDown() override {
        DemoFormFixture::TearDown();
        // The picture path outlives the form, so the default is put back for later tests in the
        // same process.
        SetPicturePath("tekstura.bmp");
    }
    virtual std::filesystem::path NamedPicture() {
        // 4 x 2 pixels of 24 bits, rows bottom first, each 12 bytes long.
        const std::filesystem::path path = elsewhere / "small.bmp";
        // 54 is the 14-byte file header plus the 40-byte info header, and 24 is two rows of 12
        // bytes. Four pixels of 3 bytes already fill a multiple of 4, so the rows need no padding.
        // Bytes not set below stay 0: no compression and black pixels.
        std::vector<unsigned char> bmp(54 + 24, 0);
        // BMP numbers are stored low byte first: the file size 78 becomes 78, 0, 0, 0. Writing
        // single bytes also avoids unaligned access at offsets such as 2 and 10.
        auto put32 = [&](std::size_t at, std::uint32_t v) {
            for (int i = 0; i < 4; ++i) bmp[at + i] = static_cast<unsigned char>(v >> (8 * i));
        };
        bmp[0] = 'B', bmp[1] = 'M';
        put32(2, static_cast<std::uint32_t>(bmp.size()));
        // Where the pixels begin, followed by the info header's own size, the width and the
        // height; a positive height means the bottom row comes first.
        put32(10, 54);
        put32(14, 40);
        put32(18, 4);
        put32(22, 2);
        // The low bytes of two 16-bit fields: one colour plane and 24 bits per pixel.
        bmp[26] = 1, bmp[28] = 24;
        // The temporary stream closes at the end of this statement, so the file is complete before
        // the form opens it.
        std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(bmp.data()),
                                                    static_cast<std::streamsize>(bmp.size()));
        return path;
    }
    // Asks about the texture currently bound, so it relies on the form leaving its picture bound
    // after loading.
    static GLint TextureLevel0(GLenum what) {
        GLint value = -1;
        glGetTexLevelParameteriv(GL_TEXTURE_2D, 0, what, &value);
        return value;
    }
    std::filesystem::path elsewhere;
};

// The 4 x 2 size tells which file was loaded, since a bound texture alone could also be the decoy.
TEST_F(DemoNamedPicture, TheNamedPictureIsShownInsteadOfTheWorkingDirectorys) {
    EXPECT_TRUE(startupBoxes.empty());
    GLint bound = 0;
    glGetIntegerv(GL_TEXTURE_BINDING_2D, &bound);
    EXPECT_NE(bound, 0);
    EXPECT_EQ(TextureLevel0(GL_TEXTURE_WIDTH), 4);
    EXPECT_EQ(TextureLevel0(GL_TEXTURE_HEIGHT), 2);
}

class DemoMissingNamedPicture : public DemoNamedPicture {
protected:
    // The directory exists but the file is not created, so loading fails on the file itself.
    std::filesystem::path NamedPicture() override { return elsewhere / "no such picture.jpg"; }
};

// A missing named picture does not fall back to the tekstura.bmp lying in the working directory:
// one box names the full path, and no texture is bound.
TEST_F(DemoMissingNamedPicture, IsReportedWithItsPathAndTheCubeStaysUntextured) {
    ASSERT_EQ(startupBoxes.size(), 1u);
    EXPECT_EQ(startupBoxes[0].text, "Brak pliku tekstury " + (elsewhere / "no such picture.jpg").string());
    GLint bound = -1;
    glGetIntegerv(GL_TEXTURE_BINDING_2D, &bound);
    EXPECT_EQ(bound, 0);
}
