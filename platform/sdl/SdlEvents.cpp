// SdlEvents.cpp: SDL events into window messages, key codes into virtual keys.
#include "SdlEvents.h"

#include <algorithm>
#include <cmath>

namespace vexlor {

namespace {

WPARAM MouseKeyFlags(Uint32 buttons, Uint16 mod) {
    WPARAM flags = 0;
    if (buttons & SDL_BUTTON_LMASK) flags |= MK_LBUTTON;
    if (buttons & SDL_BUTTON_RMASK) flags |= MK_RBUTTON;
    if (buttons & SDL_BUTTON_MMASK) flags |= MK_MBUTTON;
    if (buttons & SDL_BUTTON_X1MASK) flags |= MK_XBUTTON1;
    if (buttons & SDL_BUTTON_X2MASK) flags |= MK_XBUTTON2;
    if (mod & KMOD_SHIFT) flags |= MK_SHIFT;
    if (mod & KMOD_CTRL) flags |= MK_CONTROL;
    return flags;
}

TShiftState ShiftStateOf(Uint16 mod, Uint32 buttons) {
    TShiftState s;
    if (mod & KMOD_SHIFT) s << ssShift;
    if (mod & KMOD_ALT) s << ssAlt;
    if (mod & KMOD_CTRL) s << ssCtrl;
    if (buttons & SDL_BUTTON_LMASK) s << ssLeft;
    if (buttons & SDL_BUTTON_RMASK) s << ssRight;
    if (buttons & SDL_BUTTON_MMASK) s << ssMiddle;
    return s;
}

Uint32 ButtonMask(Uint8 button) { return button >= 1 && button <= 32 ? SDL_BUTTON(button) : 0; }

std::optional<TTranslated> Message(Uint32 windowID, UINT msg, WPARAM wParam, LPARAM lParam) {
    TTranslated t;
    t.windowID = windowID;
    t.msg.Msg = msg;
    t.msg.WParam = wParam;
    t.msg.LParam = lParam;
    return t;
}

// Keys that type no character, and the keypad's, by their place; 0 for the
// others.
WORD KeyWithoutCharacter(SDL_Scancode sc) {
    if (sc >= SDL_SCANCODE_KP_1 && sc <= SDL_SCANCODE_KP_9) return static_cast<WORD>(VK_NUMPAD0 + 1 + (sc - SDL_SCANCODE_KP_1));
    if (sc >= SDL_SCANCODE_F1 && sc <= SDL_SCANCODE_F12) return static_cast<WORD>(VK_F1 + (sc - SDL_SCANCODE_F1));
    if (sc >= SDL_SCANCODE_F13 && sc <= SDL_SCANCODE_F24) return static_cast<WORD>(VK_F1 + 12 + (sc - SDL_SCANCODE_F13));
    switch (sc) {
    case SDL_SCANCODE_KP_0: return VK_NUMPAD0;
    case SDL_SCANCODE_KP_PLUS: return VK_ADD;
    case SDL_SCANCODE_KP_MINUS: return VK_SUBTRACT;
    case SDL_SCANCODE_KP_MULTIPLY: return VK_MULTIPLY;
    case SDL_SCANCODE_KP_DIVIDE: return VK_DIVIDE;
    case SDL_SCANCODE_KP_PERIOD: return VK_DECIMAL;
    case SDL_SCANCODE_KP_ENTER: return VK_RETURN;
    case SDL_SCANCODE_RETURN: return VK_RETURN;
    case SDL_SCANCODE_ESCAPE: return VK_ESCAPE;
    case SDL_SCANCODE_BACKSPACE: return VK_BACK;
    case SDL_SCANCODE_TAB: return VK_TAB;
    case SDL_SCANCODE_SPACE: return VK_SPACE;
    case SDL_SCANCODE_LSHIFT: case SDL_SCANCODE_RSHIFT: return VK_SHIFT;
    case SDL_SCANCODE_LCTRL: case SDL_SCANCODE_RCTRL: return VK_CONTROL;
    case SDL_SCANCODE_LALT: case SDL_SCANCODE_RALT: return VK_MENU;
    case SDL_SCANCODE_CAPSLOCK: return VK_CAPITAL;
    case SDL_SCANCODE_NUMLOCKCLEAR: return VK_NUMLOCK;
    case SDL_SCANCODE_SCROLLLOCK: return VK_SCROLL;
    case SDL_SCANCODE_PAUSE: return VK_PAUSE;
    case SDL_SCANCODE_LEFT: return VK_LEFT;
    case SDL_SCANCODE_UP: return VK_UP;
    case SDL_SCANCODE_RIGHT: return VK_RIGHT;
    case SDL_SCANCODE_DOWN: return VK_DOWN;
    case SDL_SCANCODE_PAGEUP: return VK_PRIOR;
    case SDL_SCANCODE_PAGEDOWN: return VK_NEXT;
    case SDL_SCANCODE_HOME: return VK_HOME;
    case SDL_SCANCODE_END: return VK_END;
    case SDL_SCANCODE_INSERT: return VK_INSERT;
    case SDL_SCANCODE_DELETE: return VK_DELETE;
    default: return 0;
    }
}

std::optional<TTranslated> TranslateKey(const SDL_KeyboardEvent& k, const TInputState& state,
                                        const std::optional<TKeyCharacters>& layout) {
    const WORD vk = VirtualKeyOf(k.keysym, layout.value_or(TKeyCharacters{k.keysym.sym, 0}));
    if (vk == 0) return std::nullopt;
    const bool down = k.type == SDL_KEYDOWN;
    // Keys pressed with Alt held (and Alt itself) are system keys.
    const bool system = (k.keysym.mod & KMOD_ALT) || vk == VK_MENU;
    const UINT msg = down ? (system ? WM_SYSKEYDOWN : WM_KEYDOWN) : (system ? WM_SYSKEYUP : WM_KEYUP);
    // Repeat count 1, scan code, Alt in bit 29, previous key state in bit 30,
    // transition state in bit 31.
    std::uint32_t data = 1u | ((static_cast<std::uint32_t>(k.keysym.scancode) & 0xFF) << 16);
    if (system) data |= 1u << 29;
    if (!down || k.repeat) data |= 1u << 30;
    if (!down) data |= 1u << 31;
    auto t = Message(k.windowID, msg, vk, static_cast<LPARAM>(static_cast<std::int32_t>(data)));
    t->shift = ShiftStateOf(k.keysym.mod, state.buttons);
    return t;
}

std::optional<TTranslated> TranslateButton(const SDL_MouseButtonEvent& b, const TInputState& state) {
    const bool down = b.type == SDL_MOUSEBUTTONDOWN;
    // A second click in quick succession is a double click; the third starts anew.
    const bool twice = down && b.clicks >= 2 && b.clicks % 2 == 0;
    UINT msg;
    switch (b.button) {
    case SDL_BUTTON_LEFT: msg = down ? (twice ? WM_LBUTTONDBLCLK : WM_LBUTTONDOWN) : WM_LBUTTONUP; break;
    case SDL_BUTTON_RIGHT: msg = down ? (twice ? WM_RBUTTONDBLCLK : WM_RBUTTONDOWN) : WM_RBUTTONUP; break;
    case SDL_BUTTON_MIDDLE: msg = down ? (twice ? WM_MBUTTONDBLCLK : WM_MBUTTONDOWN) : WM_MBUTTONUP; break;
    default: return std::nullopt;
    }
    const Uint32 buttons = down ? (state.buttons | ButtonMask(b.button)) : (state.buttons & ~ButtonMask(b.button));
    auto t = Message(b.windowID, msg, MouseKeyFlags(buttons, state.mod), MAKELPARAM(b.x, b.y));
    t->shift = ShiftStateOf(state.mod, buttons);
    if (twice) t->shift << ssDouble;
    return t;
}

std::optional<TTranslated> TranslateWheel(const SDL_MouseWheelEvent& w, const TInputState& state) {
    float notches = w.preciseY;
    if (notches == 0 && w.y != 0) notches = static_cast<float>(w.y);
    if (!std::isfinite(notches) || notches == 0) return std::nullopt;  // horizontal scrolling only
    if (w.direction == SDL_MOUSEWHEEL_FLIPPED) notches = -notches;
    // Positive: turned away from the user. The delta is a signed 16-bit word;
    // even the smallest step keeps its sign.
    const float limit = 32767.0f / WHEEL_DELTA;
    long delta = std::lround(std::clamp(notches, -limit, limit) * WHEEL_DELTA);
    if (delta == 0) delta = notches > 0 ? 1 : -1;
    const WPARAM wParam = (static_cast<WPARAM>(static_cast<WORD>(delta)) << 16) |
                          MouseKeyFlags(state.buttons, state.mod);
    return Message(w.windowID, WM_MOUSEWHEEL, wParam,
                   MAKELPARAM(state.windowX + w.mouseX, state.windowY + w.mouseY));
}

std::optional<TTranslated> TranslateWindowEvent(const SDL_WindowEvent& w) {
    switch (w.event) {
    case SDL_WINDOWEVENT_SIZE_CHANGED:
        return Message(w.windowID, WM_SIZE, SIZE_RESTORED, MAKELPARAM(w.data1, w.data2));
    case SDL_WINDOWEVENT_EXPOSED: return Message(w.windowID, WM_PAINT, 0, 0);
    case SDL_WINDOWEVENT_MAXIMIZED: return Message(w.windowID, WM_SYSCOMMAND, SC_MAXIMIZE, 0);
    case SDL_WINDOWEVENT_MINIMIZED: return Message(w.windowID, WM_SYSCOMMAND, SC_MINIMIZE, 0);
    case SDL_WINDOWEVENT_RESTORED: return Message(w.windowID, WM_SYSCOMMAND, SC_RESTORE, 0);
    case SDL_WINDOWEVENT_CLOSE: return Message(w.windowID, WM_CLOSE, 0, 0);
    default: return std::nullopt;
    }
}

}  // namespace

WORD VirtualKeyOf(const SDL_Keysym& key, const TKeyCharacters& layout) {
    const SDL_Scancode sc = key.scancode;
    if (const WORD vk = KeyWithoutCharacter(sc)) return vk;
    const SDL_Keycode c = layout.unshifted;
    // Letters by the layout's character, whatever Shift or Caps Lock say;
    // layouts without Latin letters fall back to the key's position.
    if (c >= SDLK_a && c <= SDLK_z) return static_cast<WORD>('A' + (c - SDLK_a));
    if (sc >= SDL_SCANCODE_A && sc <= SDL_SCANCODE_Z && c >= 0x80)
        return static_cast<WORD>('A' + (sc - SDL_SCANCODE_A));
    // Plus and minus by the character the key gives unshifted, on the top row
    // too, where it wins over the key's digit (AZERTY's -/6 key): plus is the
    // =/+ key, or + where a layout has it unshifted. With Shift the plus key
    // keeps its code only where Shift types a plus: the German +/* key then
    // types *, which is no plus, and has no code (a top-row key, its digit).
    if (c == SDLK_MINUS) return VK_OEM_MINUS;
    const bool shiftTypesNoPlus = (key.mod & KMOD_SHIFT) && layout.shifted != 0 && layout.shifted != SDLK_PLUS;
    if ((c == SDLK_EQUALS || c == SDLK_PLUS) && !shiftTypesNoPlus) return VK_OEM_PLUS;
    // The top row's other keys by position, so every layout's top row gives
    // 0..9 (AZERTY's & for 1, as its digits are typed with Shift).
    if (sc >= SDL_SCANCODE_1 && sc <= SDL_SCANCODE_9) return static_cast<WORD>('1' + (sc - SDL_SCANCODE_1));
    if (sc == SDL_SCANCODE_0) return '0';
    // The main keyboard's other punctuation, by the character the key gives
    // unshifted.
    switch (c) {
    case SDLK_SEMICOLON: return VK_OEM_1;
    case SDLK_COMMA: return VK_OEM_COMMA;
    case SDLK_PERIOD: return VK_OEM_PERIOD;
    case SDLK_SLASH: return VK_OEM_2;
    case SDLK_BACKQUOTE: return VK_OEM_3;
    case SDLK_LEFTBRACKET: return VK_OEM_4;
    case SDLK_BACKSLASH: return VK_OEM_5;
    case SDLK_RIGHTBRACKET: return VK_OEM_6;
    case SDLK_QUOTE: return VK_OEM_7;
    default: return 0;
    }
}

std::optional<TTranslated> TranslateEvent(const SDL_Event& e, const TInputState& state,
                                          const std::optional<TKeyCharacters>& layout) {
    switch (e.type) {
    case SDL_KEYDOWN:
    case SDL_KEYUP: return TranslateKey(e.key, state, layout);
    case SDL_MOUSEMOTION:
        return Message(e.motion.windowID, WM_MOUSEMOVE, MouseKeyFlags(e.motion.state, state.mod),
                       MAKELPARAM(e.motion.x, e.motion.y));
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP: return TranslateButton(e.button, state);
    case SDL_MOUSEWHEEL: return TranslateWheel(e.wheel, state);
    case SDL_WINDOWEVENT: return TranslateWindowEvent(e.window);
    case SDL_QUIT: return Message(0, WM_CLOSE, 0, 0);
    default: return std::nullopt;
    }
}

SDL_Event InDrawingPixels(const SDL_Event& e, TPixelScale scale) {
    SDL_Event out = e;
    switch (e.type) {
    case SDL_MOUSEMOTION:
        out.motion.x = PositionInPixels(e.motion.x, scale.x);
        out.motion.y = PositionInPixels(e.motion.y, scale.y);
        out.motion.xrel = PixelsOf(e.motion.xrel, scale.x);
        out.motion.yrel = PixelsOf(e.motion.yrel, scale.y);
        break;
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP:
        out.button.x = PositionInPixels(e.button.x, scale.x);
        out.button.y = PositionInPixels(e.button.y, scale.y);
        break;
    case SDL_WINDOWEVENT:
        if (e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED || e.window.event == SDL_WINDOWEVENT_RESIZED) {
            out.window.data1 = PixelsOf(e.window.data1, scale.x);
            out.window.data2 = PixelsOf(e.window.data2, scale.y);
        }
        break;
    default: break;
    }
    return out;
}

void UpdateInputState(TInputState& state, const SDL_Event& e) {
    switch (e.type) {
    case SDL_KEYDOWN:
    case SDL_KEYUP: state.mod = e.key.keysym.mod; break;
    case SDL_MOUSEMOTION: state.buttons = e.motion.state; break;
    case SDL_MOUSEBUTTONDOWN: state.buttons |= ButtonMask(e.button.button); break;
    case SDL_MOUSEBUTTONUP: state.buttons &= ~ButtonMask(e.button.button); break;
    default: break;
    }
}

}  // namespace vexlor
