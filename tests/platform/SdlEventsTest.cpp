// The translation of SDL events into window messages, checked against the
// message layouts the forms decode.
#include <gtest/gtest.h>

#include <ostream>

#include "SdlEvents.h"
#include "SdlTestEvents.h"

using namespace vexlor;

namespace {

// Feeds hand-built SDL events to TranslateEvent and compares the resulting message field by field:
// number, WParam, LParam, target window and shift state. Small builders make the key, wheel and
// window events, and tables of cases run them through the translation, where an empty result means
// that the event gives no message. What an event does not carry itself comes from a TInputState
// passed beside it: held buttons, modifiers for mouse events and the window's screen origin.
// UpdateInputState keeps the buttons and modifiers current from one event to the next, and
// InDrawingPixels rescales an event before it is translated.
constexpr Uint32 kWindow = 7;

// The modifiers travel inside the key event, so the key tests can pass an empty input state and
// still see Shift, Ctrl or Alt take effect. Mouse events take theirs from the state instead.
SDL_Event Key(Uint32 type, SDL_Scancode sc, SDL_Keycode sym, Uint16 mod = KMOD_NONE, Uint8 repeat = 0) {
    SDL_Event e{};
    e.type = type;
    e.key.windowID = kWindow;
    e.key.keysym.scancode = sc;
    e.key.keysym.sym = sym;
    e.key.keysym.mod = mod;
    e.key.repeat = repeat;
    return e;
}

// SDL gives the scroll amount twice, as whole notches in y and as a fraction in preciseY, so a
// case can set them apart. The pointer is fixed at 10, 20 within the window, which the expected
// screen positions below count on.
SDL_Event Wheel(int y, float preciseY, Uint32 direction = SDL_MOUSEWHEEL_NORMAL) {
    SDL_Event e{};
    e.type = SDL_MOUSEWHEEL;
    e.wheel.windowID = kWindow;
    e.wheel.y = y;
    e.wheel.preciseY = preciseY;
    e.wheel.direction = direction;
    e.wheel.mouseX = 10;
    e.wheel.mouseY = 20;
    return e;
}

// What data1 and data2 hold depends on the event: width and height for a size change, the new
// position for a move.
SDL_Event Window(Uint8 event, int data1 = 0, int data2 = 0) {
    SDL_Event e{};
    e.type = SDL_WINDOWEVENT;
    e.window.windowID = kWindow;
    e.window.event = event;
    e.window.data1 = data1;
    e.window.data2 = data2;
    return e;
}

struct KeyCase {
    const char* name;
    SDL_Scancode scancode;
    SDL_Keycode sym;
    Uint16 mod;
    WORD vk;
};

// GoogleTest prints a failing parameter through this operator; without it the message would show
// the struct's raw bytes.
std::ostream& operator<<(std::ostream& os, const KeyCase& c) { return os << c.name; }

// These cases pass no layout characters, so the translation has only SDL's scancode, keycode and
// modifiers to go by.
class KeyMapping : public testing::TestWithParam<KeyCase> {};

TEST_P(KeyMapping, GivesTheVirtualKey) {
    const KeyCase& c = GetParam();
    auto t = TranslateEvent(Key(SDL_KEYDOWN, c.scancode, c.sym, c.mod), {});
    ASSERT_TRUE(t);
    EXPECT_EQ(t->msg.WParam, c.vk);
}

// Digits go by position and letters by character: scancode 1 with the keycode & gives '1', while
// scancode Q with the keycode a gives 'A'. The last argument turns each case's name into part of
// the test's name, so names must be unique and hold only letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(
    Keys, KeyMapping,
    testing::Values(
        KeyCase{"digit0", SDL_SCANCODE_0, SDLK_0, 0, '0'},
        KeyCase{"digit7", SDL_SCANCODE_7, SDLK_7, 0, '7'},
        KeyCase{"digit9", SDL_SCANCODE_9, SDLK_9, 0, '9'},
        // A layout whose digit row gives punctuation unshifted still gives digits.
        KeyCase{"digitRowOfOtherLayout", SDL_SCANCODE_1, SDLK_AMPERSAND, 0, '1'},
        KeyCase{"keypad1", SDL_SCANCODE_KP_1, SDLK_KP_1, KMOD_NUM, VK_NUMPAD0 + 1},
        KeyCase{"keypad0", SDL_SCANCODE_KP_0, SDLK_KP_0, KMOD_NUM, VK_NUMPAD0},
        KeyCase{"letterA", SDL_SCANCODE_A, SDLK_a, 0, 'A'},
        KeyCase{"letterWithCapsLock", SDL_SCANCODE_N, SDLK_n, KMOD_CAPS, 'N'},
        KeyCase{"letterWithShift", SDL_SCANCODE_T, SDLK_t, KMOD_LSHIFT, 'T'},
        // A layout that moves letters: the character decides, not the position.
        KeyCase{"letterOfOtherLayout", SDL_SCANCODE_Q, SDLK_a, 0, 'A'},
        // A layout without Latin letters falls back to the position.
        KeyCase{"nonLatinLetter", SDL_SCANCODE_M, 0x44C, 0, 'M'},
        KeyCase{"equalsPlusKey", SDL_SCANCODE_EQUALS, SDLK_EQUALS, 0, VK_OEM_PLUS},
        KeyCase{"unshiftedPlusKey", SDL_SCANCODE_RIGHTBRACKET, SDLK_PLUS, 0, VK_OEM_PLUS},
        KeyCase{"minusKey", SDL_SCANCODE_MINUS, SDLK_MINUS, 0, VK_OEM_MINUS},
        KeyCase{"keypadPlus", SDL_SCANCODE_KP_PLUS, SDLK_KP_PLUS, 0, VK_ADD},
        KeyCase{"keypadMinus", SDL_SCANCODE_KP_MINUS, SDLK_KP_MINUS, 0, VK_SUBTRACT},
        KeyCase{"enter", SDL_SCANCODE_RETURN, SDLK_RETURN, 0, VK_RETURN},
        KeyCase{"keypadEnter", SDL_SCANCODE_KP_ENTER, SDLK_KP_ENTER, 0, VK_RETURN},
        KeyCase{"escape", SDL_SCANCODE_ESCAPE, SDLK_ESCAPE, 0, VK_ESCAPE},
        KeyCase{"f1", SDL_SCANCODE_F1, SDLK_F1, 0, VK_F1},
        KeyCase{"f12", SDL_SCANCODE_F12, SDLK_F12, 0, VK_F1 + 11},
        KeyCase{"left", SDL_SCANCODE_LEFT, SDLK_LEFT, 0, VK_LEFT},
        KeyCase{"shift", SDL_SCANCODE_LSHIFT, SDLK_LSHIFT, KMOD_LSHIFT, VK_SHIFT}),
    [](const testing::TestParamInfo<KeyCase>& info) { return std::string(info.param.name); });

// Keys by the layout active at the press, whatever SDL's key table says (it
// keeps the first layout group's after a switch of the group on X11).
struct LayoutCase {
    const char* name;
    SDL_Scancode scancode;
    SDL_Keycode sym;  // SDL's table
    Uint16 mod;
    // The key's character without Shift comes first, then the one with Shift; {0, 0} stands for a
    // key that types nothing.
    TKeyCharacters layout;
    WORD vk;  // 0: no key message
};

std::ostream& operator<<(std::ostream& os, const LayoutCase& c) { return os << c.name; }

class LayoutKeyMapping : public testing::TestWithParam<LayoutCase> {};

// Press and release must give the same virtual key, or a form would see a key go down that never
// comes up.
TEST_P(LayoutKeyMapping, GivesTheVirtualKeyOfTheActiveLayout) {
    const LayoutCase& c = GetParam();
    for (Uint32 type : {SDL_KEYDOWN, SDL_KEYUP}) {
        auto t = TranslateEvent(Key(type, c.scancode, c.sym, c.mod), {}, c.layout);
        // A missing message counts as 0 here, which is how the cases that expect no key message
        // pass.
        EXPECT_EQ(t ? t->msg.WParam : 0, c.vk) << (type == SDL_KEYDOWN ? "down" : "up");
    }
}

// SDL keycodes of character keys are Unicode code points, so characters without an SDLK_ name can
// be written as numbers.
constexpr SDL_Keycode kEAcute = 0xE9, kCyrillicSoftSign = 0x44C, kCyrillicCapitalSoftSign = 0x42C;

// Plus and minus treat Shift differently. Plus needs the character typed with the current Shift
// state: {+, 1} gives VK_OEM_PLUS alone but '1' with Shift, and {+, *} with Shift gives nothing.
// Minus goes by the unshifted character: {-, 6} stays VK_OEM_MINUS with Shift held, although the
// key then types 6. Ctrl does not change which character counts.
INSTANTIATE_TEST_SUITE_P(
    Layouts, LayoutKeyMapping,
    testing::Values(
        // AZERTY's top row: - wins over the key's digit, the others keep theirs.
        LayoutCase{"azertyMinus", SDL_SCANCODE_6, SDLK_MINUS, 0, {SDLK_MINUS, SDLK_6}, VK_OEM_MINUS},
        LayoutCase{"azertyShiftedMinusKey", SDL_SCANCODE_6, SDLK_MINUS, KMOD_LSHIFT, {SDLK_MINUS, SDLK_6}, VK_OEM_MINUS},
        LayoutCase{"azertyAmpersand", SDL_SCANCODE_1, SDLK_AMPERSAND, 0, {SDLK_AMPERSAND, SDLK_1}, '1'},
        LayoutCase{"azertyEAcute", SDL_SCANCODE_2, kEAcute, KMOD_LSHIFT, {kEAcute, SDLK_2}, '2'},
        LayoutCase{"azertyEqualsPlus", SDL_SCANCODE_EQUALS, SDLK_EQUALS, KMOD_RSHIFT, {SDLK_EQUALS, SDLK_PLUS}, VK_OEM_PLUS},
        // A layout with + unshifted on its top row: with Shift the key types 1.
        LayoutCase{"plusOnTheTopRow", SDL_SCANCODE_1, SDLK_PLUS, 0, {SDLK_PLUS, SDLK_1}, VK_OEM_PLUS},
        LayoutCase{"shiftedPlusOnTheTopRow", SDL_SCANCODE_1, SDLK_PLUS, KMOD_LSHIFT, {SDLK_PLUS, SDLK_1}, '1'},
        // us,fr switched to fr: SDL's table still has the US letters.
        LayoutCase{"frAOnTheUsQ", SDL_SCANCODE_Q, SDLK_q, 0, {SDLK_a, 'A'}, 'A'},
        LayoutCase{"frQOnTheUsA", SDL_SCANCODE_A, SDLK_a, KMOD_CAPS, {SDLK_q, 'Q'}, 'Q'},
        LayoutCase{"frMinusOnTheUs6", SDL_SCANCODE_6, SDLK_6, 0, {SDLK_MINUS, SDLK_6}, VK_OEM_MINUS},
        // us,de switched to de: + and - where US has ] and /.
        LayoutCase{"dePlusOnTheUsBracket", SDL_SCANCODE_RIGHTBRACKET, SDLK_RIGHTBRACKET, 0, {SDLK_PLUS, SDLK_ASTERISK},
                   VK_OEM_PLUS},
        LayoutCase{"deMinusOnTheUsSlash", SDL_SCANCODE_SLASH, SDLK_SLASH, 0, {SDLK_MINUS, SDLK_UNDERSCORE}, VK_OEM_MINUS},
        // German + with Shift types *, which is no plus.
        LayoutCase{"deAsterisk", SDL_SCANCODE_RIGHTBRACKET, SDLK_PLUS, KMOD_LSHIFT, {SDLK_PLUS, SDLK_ASTERISK}, 0},
        LayoutCase{"deAsteriskWithCtrl", SDL_SCANCODE_RIGHTBRACKET, SDLK_PLUS, KMOD_LSHIFT | KMOD_LCTRL,
                   {SDLK_PLUS, SDLK_ASTERISK}, 0},
        LayoutCase{"dePlusWithCtrl", SDL_SCANCODE_RIGHTBRACKET, SDLK_PLUS, KMOD_LCTRL, {SDLK_PLUS, SDLK_ASTERISK},
                   VK_OEM_PLUS},
        // US and Polish as they were: Shift and = is +, Shift and 1 is still 1.
        LayoutCase{"usPlus", SDL_SCANCODE_EQUALS, SDLK_EQUALS, KMOD_LSHIFT, {SDLK_EQUALS, SDLK_PLUS}, VK_OEM_PLUS},
        LayoutCase{"usShifted1", SDL_SCANCODE_1, SDLK_1, KMOD_LSHIFT, {SDLK_1, SDLK_EXCLAIM}, '1'},
        LayoutCase{"usUnderscore", SDL_SCANCODE_MINUS, SDLK_MINUS, KMOD_LSHIFT, {SDLK_MINUS, SDLK_UNDERSCORE},
                   VK_OEM_MINUS},
        LayoutCase{"usShiftedLetter", SDL_SCANCODE_T, SDLK_t, KMOD_LSHIFT, {SDLK_t, 'T'}, 'T'},
        // A switch to a layout without Latin letters: the key's position.
        LayoutCase{"cyrillicAfterUs", SDL_SCANCODE_M, SDLK_m, 0, {kCyrillicSoftSign, kCyrillicCapitalSoftSign}, 'M'},
        // Keys without characters keep their place whatever the layout.
        LayoutCase{"keypadMinus", SDL_SCANCODE_KP_MINUS, SDLK_KP_MINUS, 0, {SDLK_MINUS, SDLK_MINUS}, VK_SUBTRACT},
        LayoutCase{"f1", SDL_SCANCODE_F1, SDLK_F1, 0, {0, 0}, VK_F1},
        LayoutCase{"noCharacter", SDL_SCANCODE_GRAVE, SDLK_BACKQUOTE, 0, {0, 0}, 0}),
    [](const testing::TestParamInfo<LayoutCase>& info) { return std::string(info.param.name); });

TEST(KeyMessages, CarryTheWin32Layout) {
    auto down = TranslateEvent(Key(SDL_KEYDOWN, SDL_SCANCODE_B, SDLK_b), {});
    ASSERT_TRUE(down);
    EXPECT_EQ(down->windowID, kWindow);
    EXPECT_EQ(down->msg.Msg, WM_KEYDOWN);
    EXPECT_EQ(down->msg.LParam & 0xFFFF, 1);       // repeat count
    EXPECT_EQ((down->msg.LParam >> 30) & 1, 0);    // not held before
    EXPECT_TRUE(down->shift.Empty());

    // An auto-repeated press is still WM_KEYDOWN; bit 30 of LParam, the key's previous state, is
    // what tells it from the first press.
    auto repeat = TranslateEvent(Key(SDL_KEYDOWN, SDL_SCANCODE_B, SDLK_b, 0, 1), {});
    EXPECT_EQ(repeat->msg.Msg, WM_KEYDOWN);
    EXPECT_EQ((repeat->msg.LParam >> 30) & 1, 1);

    auto up = TranslateEvent(Key(SDL_KEYUP, SDL_SCANCODE_B, SDLK_b), {});
    EXPECT_EQ(up->msg.Msg, WM_KEYUP);

    // Alt turns the press into WM_SYSKEYDOWN, so code that handles WM_KEYDOWN alone does not see
    // it.
    auto withAlt = TranslateEvent(Key(SDL_KEYDOWN, SDL_SCANCODE_B, SDLK_b, KMOD_LALT), {});
    EXPECT_EQ(withAlt->msg.Msg, WM_SYSKEYDOWN);
    EXPECT_TRUE(withAlt->shift.Contains(ssAlt));

    // A key that has no mapping yields an empty result, not a message with a zero key.
    EXPECT_FALSE(TranslateEvent(Key(SDL_KEYDOWN, SDL_SCANCODE_APPLICATION, SDLK_APPLICATION), {}));
}

// The two sources meet here: modifiers come from the key event, buttons from the input state. Left
// and right variants of a modifier give the same flag.
TEST(KeyMessages, ShiftStateHoldsModifiersAndButtonsButNotLocks) {
    struct Case {
        Uint16 mod;
        Uint32 buttons;
        TShiftState expected;
    };
    const Case cases[] = {
        {KMOD_NONE, 0, TShiftState()},
        {KMOD_CAPS | KMOD_NUM, 0, TShiftState()},
        {KMOD_RSHIFT, 0, TShiftState() << ssShift},
        {KMOD_LCTRL, 0, TShiftState() << ssCtrl},
        {KMOD_RALT, 0, TShiftState() << ssAlt},
        {KMOD_NONE, SDL_BUTTON_LMASK, TShiftState() << ssLeft},
        {KMOD_NONE, SDL_BUTTON_RMASK | SDL_BUTTON_MMASK, TShiftState() << ssRight << ssMiddle},
    };
    for (const Case& c : cases) {
        TInputState state;
        state.buttons = c.buttons;
        auto t = TranslateEvent(Key(SDL_KEYDOWN, SDL_SCANCODE_1, SDLK_1, c.mod), state);
        ASSERT_TRUE(t);
        // Comparing the whole bit sets catches a flag too many as well as one missing.
        EXPECT_EQ(t->shift.Bits(), c.expected.Bits()) << "mod " << c.mod << " buttons " << c.buttons;
    }
}

// The held buttons come from the motion event's own mask, since the state's buttons stay unset
// here, while Shift and Ctrl come from the state.
TEST(MouseMessages, MoveCarriesKeyFlagsAndPositionWords) {
    struct Case {
        const char* name;
        int x, y;
        Uint32 buttons;
        Uint16 mod;
        WPARAM wParam;
        LPARAM lParam;
    };
    // LParam packs y into the high word and x into the low one, so 5, 7 becomes 0x00070005.
    // Negative positions, which a drag out of the window produces, wrap to 16 bits each: -1 is
    // 0xFFFF and -2 is 0xFFFE, together 0xFFFEFFFF.
    const Case cases[] = {
        {"no button", 5, 7, 0, 0, 0, 0x00070005},
        {"left drag", 5, 7, SDL_BUTTON_LMASK, 0, MK_LBUTTON, 0x00070005},
        {"right drag", 300, 200, SDL_BUTTON_RMASK, 0, MK_RBUTTON, (200 << 16) | 300},
        {"left drag with Shift", 5, 7, SDL_BUTTON_LMASK, KMOD_LSHIFT, MK_LBUTTON | MK_SHIFT, 0x00070005},
        {"left drag with Ctrl", 5, 7, SDL_BUTTON_LMASK, KMOD_RCTRL, MK_LBUTTON | MK_CONTROL, 0x00070005},
        {"both buttons", 5, 7, SDL_BUTTON_LMASK | SDL_BUTTON_RMASK, 0, MK_LBUTTON | MK_RBUTTON, 0x00070005},
        {"middle", 5, 7, SDL_BUTTON_MMASK, 0, MK_MBUTTON, 0x00070005},
        {"left of and above the window", -1, -2, SDL_BUTTON_LMASK, 0, MK_LBUTTON, static_cast<LPARAM>(0xFFFEFFFFu)},
    };
    for (const Case& c : cases) {
        TInputState state;
        state.mod = c.mod;
        auto t = TranslateEvent(MotionEvent(kWindow, c.x, c.y, c.buttons), state);
        ASSERT_TRUE(t) << c.name;
        EXPECT_EQ(t->msg.Msg, WM_MOUSEMOVE) << c.name;
        EXPECT_EQ(t->msg.WParam, c.wParam) << c.name;
        EXPECT_EQ(t->msg.LParam, c.lParam) << c.name;
    }
}

TEST(MouseMessages, ButtonsGiveTheirMessagesWithTheStateAfterwards) {
    struct Case {
        const char* name;
        SDL_Event event;
        // The buttons down before the event. WParam must show them after it, so a press adds its
        // own button and a release removes it: left held, then released, gives 0.
        Uint32 heldBefore;
        UINT msg;
        WPARAM wParam;
    };
    // Only the click count of 2 makes a double-click message; a third click in a row is an
    // ordinary press again.
    const Case cases[] = {
        {"left press", ButtonEvent(SDL_MOUSEBUTTONDOWN, kWindow, SDL_BUTTON_LEFT, 3, 4), 0, WM_LBUTTONDOWN, MK_LBUTTON},
        {"left release", ButtonEvent(SDL_MOUSEBUTTONUP, kWindow, SDL_BUTTON_LEFT, 3, 4), SDL_BUTTON_LMASK, WM_LBUTTONUP, 0},
        {"right press during left drag", ButtonEvent(SDL_MOUSEBUTTONDOWN, kWindow, SDL_BUTTON_RIGHT, 3, 4), SDL_BUTTON_LMASK,
         WM_RBUTTONDOWN, MK_LBUTTON | MK_RBUTTON},
        {"right release", ButtonEvent(SDL_MOUSEBUTTONUP, kWindow, SDL_BUTTON_RIGHT, 3, 4), SDL_BUTTON_RMASK, WM_RBUTTONUP, 0},
        {"middle press", ButtonEvent(SDL_MOUSEBUTTONDOWN, kWindow, SDL_BUTTON_MIDDLE, 3, 4), 0, WM_MBUTTONDOWN, MK_MBUTTON},
        {"second click", ButtonEvent(SDL_MOUSEBUTTONDOWN, kWindow, SDL_BUTTON_LEFT, 3, 4, 2), 0, WM_LBUTTONDBLCLK, MK_LBUTTON},
        {"third click", ButtonEvent(SDL_MOUSEBUTTONDOWN, kWindow, SDL_BUTTON_LEFT, 3, 4, 3), 0, WM_LBUTTONDOWN, MK_LBUTTON},
    };
    for (const Case& c : cases) {
        TInputState state;
        state.buttons = c.heldBefore;
        auto t = TranslateEvent(c.event, state);
        ASSERT_TRUE(t) << c.name;
        EXPECT_EQ(t->msg.Msg, c.msg) << c.name;
        EXPECT_EQ(t->msg.WParam, c.wParam) << c.name;
        EXPECT_EQ(t->msg.LParam, 0x00040003) << c.name;
    }
    EXPECT_TRUE(TranslateEvent(ButtonEvent(SDL_MOUSEBUTTONDOWN, kWindow, SDL_BUTTON_LEFT, 0, 0, 2), {})->shift.Contains(ssDouble));
}

TEST(MouseMessages, WheelDeltaTravelsInTheHighWord) {
    struct Case {
        const char* name;
        SDL_Event event;
        int delta;
    };
    // A notch is 120, and the result must fit a signed 16-bit word: 1000 notches would be 120000
    // and stop at 32767. The limit is symmetric, -32767 on the other side. A step of 0.001 would
    // be 0.12 and vanish as an integer, so it becomes 1. With preciseY at 0 the whole notches
    // count: 2 gives 240.
    const Case cases[] = {
        {"one notch away", Wheel(1, 1.0f), 120},
        {"one notch towards", Wheel(-1, -1.0f), -120},
        {"flipped", Wheel(1, 1.0f, SDL_MOUSEWHEEL_FLIPPED), -120},
        {"fine step keeps its sign", Wheel(0, 0.001f), 1},
        {"no precise value", Wheel(2, 0.0f), 240},
        {"huge", Wheel(1000, 1000.0f), 32767},
        {"absurd", Wheel(1, 1e38f), 32767},
        {"absurd towards", Wheel(-1, -1e38f), -32767},
    };
    for (const Case& c : cases) {
        // The wheel message carries a screen position, so the window's origin is added to the
        // pointer's place in it: 100 + 10 and 200 + 20.
        TInputState state;
        state.windowX = 100;
        state.windowY = 200;
        state.buttons = SDL_BUTTON_LMASK;
        auto t = TranslateEvent(c.event, state);
        ASSERT_TRUE(t) << c.name;
        EXPECT_EQ(t->msg.Msg, WM_MOUSEWHEEL) << c.name;
        // HIWORD is unsigned: a delta of -120 arrives as 0xFF88, and only the cast to 16 signed
        // bits brings the sign back.
        EXPECT_EQ(static_cast<std::int16_t>(HIWORD(t->msg.WParam)), c.delta) << c.name;
        EXPECT_EQ(LOWORD(t->msg.WParam), MK_LBUTTON) << c.name;
        EXPECT_EQ(t->msg.LParam, MAKELPARAM(110, 220)) << c.name;  // screen position
    }
    EXPECT_FALSE(TranslateEvent(Wheel(0, 0.0f), {})) << "horizontal scrolling only";
}

TEST(WindowMessages, WindowEventsBecomeSizePaintSystemCommandsAndClose) {
    struct Case {
        SDL_Event event;
        UINT msg;
        WPARAM wParam;
        LPARAM lParam;
    };
    // Maximize, restore and minimize arrive as system commands, while a size change alone gives
    // WM_SIZE with the new width in the low word and the height in the high one.
    const Case cases[] = {
        {Window(SDL_WINDOWEVENT_SIZE_CHANGED, 800, 600), WM_SIZE, SIZE_RESTORED, MAKELPARAM(800, 600)},
        {Window(SDL_WINDOWEVENT_EXPOSED), WM_PAINT, 0, 0},
        {Window(SDL_WINDOWEVENT_MAXIMIZED), WM_SYSCOMMAND, SC_MAXIMIZE, 0},
        {Window(SDL_WINDOWEVENT_RESTORED), WM_SYSCOMMAND, SC_RESTORE, 0},
        {Window(SDL_WINDOWEVENT_MINIMIZED), WM_SYSCOMMAND, SC_MINIMIZE, 0},
        {Window(SDL_WINDOWEVENT_CLOSE), WM_CLOSE, 0, 0},
    };
    for (const Case& c : cases) {
        auto t = TranslateEvent(c.event, {});
        // The cast prints the event's number; a Uint8 would go to the stream as a character.
        ASSERT_TRUE(t) << int(c.event.window.event);
        EXPECT_EQ(t->windowID, kWindow);
        EXPECT_EQ(t->msg.Msg, c.msg);
        EXPECT_EQ(t->msg.WParam, c.wParam);
        EXPECT_EQ(t->msg.LParam, c.lParam);
    }
    EXPECT_FALSE(TranslateEvent(Window(SDL_WINDOWEVENT_MOVED, 1, 2), {}));

    SDL_Event quit{};
    quit.type = SDL_QUIT;
    auto t = TranslateEvent(quit, {});
    ASSERT_TRUE(t);
    EXPECT_EQ(t->windowID, 0u) << "a quit request goes to the main form";
    EXPECT_EQ(t->msg.Msg, WM_CLOSE);
}

// SDL reports a scaled window's mouse and size in desktop units; the forms
// count them in the pixels the window draws, so that a drag over half the
// window is half its client width at any scale.
TEST(MouseMessages, PositionsAndSizesOfAScaledWindowAreItsDrawingPixels) {
    struct Case {
        const char* name;
        SDL_Event event;
        // Drawing pixels per desktop unit, across and down.
        vexlor::TPixelScale scale;
        LPARAM lParam;
    };
    // Fractions of a pixel are dropped: 3 and 5 at 1.5 are 4.5 and 7.5 and give 4 and 7. For the
    // size, 1274 / 849 has no exact binary value, yet multiplying it by 849 must give back the
    // full 1274, not 1273.
    const Case cases[] = {
        {"a move, unscaled", MotionEvent(kWindow, 318, 7, SDL_BUTTON_LMASK), {1, 1}, MAKELPARAM(318, 7)},
        {"a move at scale 2", MotionEvent(kWindow, 318, 7, SDL_BUTTON_LMASK), {2, 2}, MAKELPARAM(636, 14)},
        {"a move at 1.5", MotionEvent(kWindow, 3, 5, SDL_BUTTON_LMASK), {1.5, 1.5}, MAKELPARAM(4, 7)},
        {"a move left of and above the window at 2", MotionEvent(kWindow, -1, -2, SDL_BUTTON_LMASK), {2, 2},
         static_cast<LPARAM>(0xFFFCFFFEu)},
        {"a press at 2", ButtonEvent(SDL_MOUSEBUTTONDOWN, kWindow, SDL_BUTTON_LEFT, 3, 4), {2, 2}, MAKELPARAM(6, 8)},
        {"a release at 1.5", ButtonEvent(SDL_MOUSEBUTTONUP, kWindow, SDL_BUTTON_LEFT, 3, 4), {1.5, 1.5},
         MAKELPARAM(4, 6)},
        {"a new size at 1.5", Window(SDL_WINDOWEVENT_SIZE_CHANGED, 849, 655), {1274.0 / 849, 983.0 / 655},
         MAKELPARAM(1274, 983)},
    };
    for (const Case& c : cases) {
        // The scale is applied to the event first, because TranslateEvent is given no scale and
        // takes coordinates as they come.
        auto t = TranslateEvent(vexlor::InDrawingPixels(c.event, c.scale), {});
        ASSERT_TRUE(t) << c.name;
        EXPECT_EQ(t->msg.LParam, c.lParam) << c.name;
    }
    TInputState state;
    state.windowX = 100;
    state.windowY = 200;
    // A scaled pointer would give 100 + 20 and 200 + 40, mixing drawing pixels with a window
    // origin in desktop units.
    auto wheel = TranslateEvent(vexlor::InDrawingPixels(Wheel(1, 1.0f), {2, 2}), state);
    ASSERT_TRUE(wheel);
    EXPECT_EQ(wheel->msg.LParam, MAKELPARAM(110, 220)) << "a screen position, in desktop units";
}

// Each step relies on the state left by the one before, so the order of the calls is part of the
// test.
TEST(InputState, FollowsButtonsAndModifiersInEventOrder) {
    TInputState state;
    UpdateInputState(state, ButtonEvent(SDL_MOUSEBUTTONDOWN, kWindow, SDL_BUTTON_LEFT, 0, 0));
    EXPECT_EQ(state.buttons, SDL_BUTTON_LMASK);
    UpdateInputState(state, Key(SDL_KEYDOWN, SDL_SCANCODE_LSHIFT, SDLK_LSHIFT, KMOD_LSHIFT));
    EXPECT_EQ(state.mod, KMOD_LSHIFT);
    // The button reaches WParam through the event and Shift through the state, so the tracked
    // state has to be right in both fields.
    auto move = TranslateEvent(MotionEvent(kWindow, 1, 1, state.buttons), state);
    EXPECT_EQ(move->msg.WParam, MK_LBUTTON | MK_SHIFT) << "Shift held turns a drag move into another word";
    UpdateInputState(state, ButtonEvent(SDL_MOUSEBUTTONUP, kWindow, SDL_BUTTON_LEFT, 0, 0));
    EXPECT_EQ(state.buttons, 0u);
}

}  // namespace
