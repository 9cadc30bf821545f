#include "Forms.h"

#include <SDL.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

#include "MessageLoop.h"
#include "PlatformWindow.h"
#include "TestSeams.h"

namespace vexlor {

namespace {

const TFormResource*& PendingResource() {
    static const TFormResource* pending = nullptr;
    return pending;
}

// How long to wait for a window manager to report the frame it drew around a
// new window; without one no frame is ever reported.
constexpr Uint32 kFrameReportWaitMs = 500;

// Sizes and places the window so that its outer frame has the resource's
// position and size, once the window manager has said how wide the frame is.
void PlaceOuterFrame(TPlatformWindow* w) {
    const char* driver = SDL_GetCurrentVideoDriver();
    if (!driver || std::strcmp(driver, "x11") != 0) return;  // no frames drawn elsewhere
    int top = 0, left = 0, bottom = 0, right = 0;
    const Uint32 start = SDL_GetTicks();
    while (SDL_GetWindowBordersSize(w->sdl, &top, &left, &bottom, &right) != 0 ||
           (top == 0 && left == 0 && bottom == 0 && right == 0)) {
        if (SDL_GetTicks() - start > kFrameReportWaitMs) return;
        SDL_PumpEvents();
        SDL_Delay(5);
    }
    SDL_SetWindowSize(w->sdl, std::max(1, w->width - left - right), std::max(1, w->height - top - bottom));
    // A form without a position of its own is left where the window manager put it.
    if (w->left != SDL_WINDOWPOS_UNDEFINED && w->top != SDL_WINDOWPOS_UNDEFINED)
        SDL_SetWindowPosition(w->sdl, w->left + left, w->top + top);
}

}  // namespace

bool EnsureVideo() {
    if (SDL_WasInit(SDL_INIT_VIDEO)) return true;
    // Only our own close commands end the program; SIGINT and SIGTERM arrive as
    // a quit request, which closes the main form.
    SDL_SetHint(SDL_HINT_QUIT_ON_LAST_WINDOW_CLOSE, "0");
    // The click that activates a window also acts in it.
    SDL_SetHint(SDL_HINT_MOUSE_FOCUS_CLICKTHROUGH, "1");
    return SDL_InitSubSystem(SDL_INIT_VIDEO) == 0;
}

bool MaterializeWindow(TPlatformWindow* w, bool opengl) {
    if (w->sdl) return w->opengl == opengl || !opengl;
    if (!EnsureVideo()) return false;
    Uint32 flags = SDL_WINDOW_HIDDEN | SDL_WINDOW_RESIZABLE;
    if (opengl) flags |= SDL_WINDOW_OPENGL;
    w->sdl = SDL_CreateWindow(w->caption.c_str(), w->left, w->top, w->width, w->height, flags);
    w->opengl = w->sdl && opengl;
    return w->sdl != nullptr;
}

// ---- TForm ----------------------------------------------------------------

TForm::TForm(TComponent* AOwner) : TComponent(AOwner), FHandle(new TPlatformWindow) {
    FHandle->form = this;
    FHandle->width = 320;
    FHandle->height = 240;
    FHandle->left = SDL_WINDOWPOS_UNDEFINED;
    FHandle->top = SDL_WINDOWPOS_UNDEFINED;
    if (const TFormResource* resource = PendingResource()) {
        PendingResource() = nullptr;
        ApplyResource(*resource);
    }
    message_loop::RegisterWindow(FHandle);
}

TForm::~TForm() {
    Application->FormDestroyed(this);
    message_loop::UnregisterWindow(FHandle);
    if (FHandle->sdl) SDL_DestroyWindow(FHandle->sdl);
    delete FHandle;
}

void TForm::ApplyResource(const TFormResource& r) {
    FHandle->left = r.Left;
    FHandle->top = r.Top;
    FHandle->width = r.Width;
    FHandle->height = r.Height;
    FHandle->caption = r.Caption;
    FColor = r.Color;
    FKeyPreview = r.KeyPreview;
    if (r.BindEvents) r.BindEvents(*this);
}

void TForm::WndProc(TMessage& Message) {
    switch (Message.Msg) {
    case WM_KEYDOWN:
    case WM_SYSKEYDOWN:
        // The form has no controls, so it receives the key event itself,
        // whether or not it previews keys.
        if (OnKeyDown) {
            WORD key = static_cast<WORD>(Message.WParam);
            OnKeyDown(this, key, message_loop::CurrentShiftState());
            Message.WParam = key;
        }
        break;
    case WM_CLOSE: Close(); break;
    default: break;
    }
}

AnsiString TForm::Caption() const {
    return FHandle->sdl ? AnsiString(SDL_GetWindowTitle(FHandle->sdl)) : FHandle->caption;
}

void TForm::SetCaption(const AnsiString& Value) {
    FHandle->caption = Value;
    if (FHandle->sdl) SDL_SetWindowTitle(FHandle->sdl, Value.c_str());
}

int TForm::Left() const {
    if (!FHandle->sdl) return FHandle->left;
    int x = 0, y = 0, top = 0, left = 0;
    SDL_GetWindowPosition(FHandle->sdl, &x, &y);
    SDL_GetWindowBordersSize(FHandle->sdl, &top, &left, nullptr, nullptr);
    return x - left;
}

int TForm::Top() const {
    if (!FHandle->sdl) return FHandle->top;
    int x = 0, y = 0, top = 0, left = 0;
    SDL_GetWindowPosition(FHandle->sdl, &x, &y);
    SDL_GetWindowBordersSize(FHandle->sdl, &top, &left, nullptr, nullptr);
    return y - top;
}

int TForm::Width() const {
    if (!FHandle->sdl) return FHandle->width;
    int left = 0, right = 0;
    SDL_GetWindowBordersSize(FHandle->sdl, nullptr, &left, nullptr, &right);
    return ClientWidth() + left + right;
}

int TForm::Height() const {
    if (!FHandle->sdl) return FHandle->height;
    int top = 0, bottom = 0;
    SDL_GetWindowBordersSize(FHandle->sdl, &top, nullptr, &bottom, nullptr);
    return ClientHeight() + top + bottom;
}

int TForm::ClientWidth() const {
    if (!FHandle->sdl) return FHandle->width;
    int w = 0, h = 0;
    if (FHandle->opengl) SDL_GL_GetDrawableSize(FHandle->sdl, &w, &h);
    else SDL_GetWindowSize(FHandle->sdl, &w, &h);
    return w;
}

int TForm::ClientHeight() const {
    if (!FHandle->sdl) return FHandle->height;
    int w = 0, h = 0;
    if (FHandle->opengl) SDL_GL_GetDrawableSize(FHandle->sdl, &w, &h);
    else SDL_GetWindowSize(FHandle->sdl, &w, &h);
    return h;
}

void TForm::SetClientWidth(int Value) {
    if (!FHandle->sdl) {
        FHandle->width = Value;
        return;
    }
    SDL_SetWindowSize(FHandle->sdl, std::max(1, Value), ClientHeight());
}

void TForm::SetClientHeight(int Value) {
    if (!FHandle->sdl) {
        FHandle->height = Value;
        return;
    }
    SDL_SetWindowSize(FHandle->sdl, ClientWidth(), std::max(1, Value));
}

bool TForm::Visible() const { return FHandle->sdl && (SDL_GetWindowFlags(FHandle->sdl) & SDL_WINDOW_SHOWN); }

void TForm::Show() {
    if (Visible()) return;
    if (!MaterializeWindow(FHandle, false)) return;
    SDL_ShowWindow(FHandle->sdl);
    PlaceOuterFrame(FHandle);
    // A window that appears is sized and painted, whatever the video driver reports.
    TMessage size;
    size.Msg = WM_SIZE;
    size.WParam = SIZE_RESTORED;
    size.LParam = MAKELPARAM(ClientWidth(), ClientHeight());
    message_loop::Post(FHandle, size);
    message_loop::RequestPaint(FHandle);
}

void TForm::Close() {
    if (Application->MainForm() == this) {
        Application->Terminate();
    } else if (FHandle->sdl) {
        SDL_HideWindow(FHandle->sdl);
    }
}

// ---- TApplication -----------------------------------------------------------

TApplication::TApplication() : TComponent(nullptr), FTitle(program_invocation_short_name) {}

TApplication::~TApplication() {
    // The forms go first (their destructors still use the video subsystem).
    DestroyComponents();
    if (SDL_WasInit(SDL_INIT_VIDEO)) SDL_Quit();
}

void TApplication::Initialize() { EnsureVideo(); }

void TApplication::SetPendingResource(const TFormResource* resource) { PendingResource() = resource; }

void TApplication::FormCreated(TForm* form) {
    if (!FMainForm) FMainForm = form;
}

void TApplication::FormDestroyed(TForm* form) {
    if (FMainForm == form) FMainForm = nullptr;
}

void TApplication::Run() {
    if (FMainForm) FMainForm->Show();
    while (!FTerminated) {
        if (message_loop::TakeQuit()) {
            FTerminated = true;
            break;
        }
        message_loop::PumpEvents(0);
        if (DispatchGuarded()) continue;
        const int wait = message_loop::MillisecondsToNextTimer();
        // Without a timer, wake now and then all the same: a quit request from a
        // signal handler arrives as an SDL event too, but costs nothing to check.
        message_loop::PumpEvents(wait < 0 ? 100 : std::max(wait, 1));
    }
}

int TApplication::ProcessMessages() {
    int dispatched = 0;
    message_loop::PumpEvents(0);
    while (!FTerminated) {
        if (message_loop::TakeQuit()) {
            FTerminated = true;
            break;
        }
        if (!DispatchGuarded()) break;
        ++dispatched;
        message_loop::PumpEvents(0);
    }
    return dispatched;
}

// An exception out of one message's handling is shown, and the loop goes on
// with the next message, as on the original platform.
bool TApplication::DispatchGuarded() {
    try {
        return message_loop::DispatchOne();
    } catch (const Exception& e) {
        ShowException(&e);
    } catch (const std::exception& e) {
        const Exception shown(e.what());
        ShowException(&shown);
    }
    return true;
}

void TApplication::Terminate() { FTerminated = true; }
void TApplication::ResetTerminated() { FTerminated = false; }

void TApplication::ShowException(const Exception* E) {
    HWND owner = FMainForm ? FMainForm->Handle() : nullptr;
    MessageBoxA(owner, E ? E->Message().c_str() : "", FTitle.c_str(), MB_ICONSTOP);
}

// ---- TScreen ----------------------------------------------------------------

int TScreen::Width() const {
    SDL_DisplayMode mode;
    return EnsureVideo() && SDL_GetDesktopDisplayMode(0, &mode) == 0 ? mode.w : 0;
}

int TScreen::Height() const {
    SDL_DisplayMode mode;
    return EnsureVideo() && SDL_GetDesktopDisplayMode(0, &mode) == 0 ? mode.h : 0;
}

// ---- globals ----------------------------------------------------------------

namespace {
TApplication gApplication;
TScreen gScreen;
}  // namespace

TApplication* Application = &gApplication;
TScreen* Screen = &gScreen;

namespace platform_testing {
void SetKeyboardShiftState(TShiftState state) { message_loop::SetCurrentShiftState(state); }
void ResetApplicationState() {
    message_loop::ClearQuit();
    Application->ResetTerminated();
}
}  // namespace platform_testing

}  // namespace vexlor
