#include "Dialogs.h"

#include <cstdio>

#include "Forms.h"
#include "PlatformWindow.h"

namespace vexlor {

namespace {

TMessageBoxHook& Hook() {
    static TMessageBoxHook hook;
    return hook;
}

Uint32 BoxFlags(unsigned uType) {
    switch (uType & 0xF0) {
    case MB_ICONERROR: return SDL_MESSAGEBOX_ERROR;
    case MB_ICONWARNING: return SDL_MESSAGEBOX_WARNING;
    default: return SDL_MESSAGEBOX_INFORMATION;
    }
}

}  // namespace

void SetMessageBoxHook(TMessageBoxHook hook) { Hook() = std::move(hook); }

int MessageBoxA(HWND hWnd, const char* lpText, const char* lpCaption, unsigned uType) {
    const std::string title = lpCaption ? lpCaption : "";
    const std::string text = lpText ? lpText : "";
    if (Hook()) {
        Hook()(title, text);
        return IDOK;
    }
    SDL_MessageBoxButtonData ok{};
    ok.flags = SDL_MESSAGEBOX_BUTTON_RETURNKEY_DEFAULT | SDL_MESSAGEBOX_BUTTON_ESCAPEKEY_DEFAULT;
    ok.buttonid = IDOK;
    ok.text = "OK";
    SDL_MessageBoxData box{};
    box.flags = BoxFlags(uType);
    box.window = hWnd ? hWnd->sdl : nullptr;
    box.title = title.c_str();
    box.message = text.c_str();
    box.numbuttons = 1;
    box.buttons = &ok;
    int pressed = IDOK;
    if (SDL_ShowMessageBox(&box, &pressed) != 0) {
        // No way to show a box (no display at all): the message must still reach
        // the user, so it goes to the terminal.
        std::fprintf(stderr, "%s: %s\n", title.c_str(), text.c_str());
    }
    return IDOK;
}

void ShowMessage(const AnsiString& Msg) {
    MessageBoxA(nullptr, Msg.c_str(), Application->Title().c_str(), MB_OK);
}

}  // namespace vexlor
