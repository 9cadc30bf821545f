// SdlBackend.cpp: the layer's window system on SDL2.
//
// Implements the whole contract of Backend.h: windows (hidden at first,
// placed with the window manager's frame allowed for), OpenGL contexts and
// swaps, the event pump with its translation into window messages
// (SdlEvents), the clock, and message boxes drawn by the layer itself
// (SdlBoxWindow, routed by SdlOpenBoxes). What differs between video drivers is the driver's path
// (SdlDriverPath), chosen once when the video starts; what the backend relies
// on in SDL beyond its documented API is listed in SdlAssumptions.h.
//
// Not implemented: more than one screen (the primary one is the screen), a
// window's icon, cursors, drag and drop, the clipboard, text input methods
// (keys come as key messages only), touch and game controllers.
//
// Windows draw at the output's own resolution: on a scaled output (a
// Wayland compositor at 2 or 1.5) SDL gives them buffers of the output's
// pixels, while it places and sizes them in the desktop's units and reports
// the pointer in those units too. The forms get their client size and the
// mouse in drawing pixels (Scaling.h). SDL 2.26 scales nothing on X11: it
// reads neither GDK_SCALE nor Xft.dpi for its windows (Xft.dpi only for
// SDL_GetDisplayDPI, and only on a server without XRandR), so there a unit
// is a pixel.
//
// A broken X connection ends the program where it is found (X11Connection.h).
// A Wayland compositor that goes away is heard of at the next pump; from then
// on nothing here calls SDL again: each operation does nothing, and what is
// handed back is freed without a word to the dead connection.
#include <SDL.h>

#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstring>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "Backend.h"
#include "SdlBoxWindow.h"
#include "SdlDriverPath.h"
#include "SdlEvents.h"
#include "SdlOpenBoxes.h"
#include "SdlWindow.h"
#include "SdlWindowState.h"
#include "X11Dialog.h"

namespace vexlor {

namespace {

// Longer than a first frame takes to draw, with llvmpipe's shaders to build.
constexpr Uint32 kFirstFrameMs = 250;

// The window record travels with each SDL window under this name.
constexpr const char* kRecordKey = "vexlor.window";

// Without SDL_VIDEODRIVER SDL would fall back to drivers that show nothing
// (offscreen, dummy), and the program would run unseen: only the drivers of
// real screens are tried, unless the variable names another.
void AskForARealScreen() {
    const char* asked = SDL_getenv("SDL_VIDEODRIVER");
    if (asked && *asked) return;
    std::string drivers;
    for (int i = 0; i < SDL_GetNumVideoDrivers(); ++i) {
        const std::string name = SDL_GetVideoDriver(i);
        if (name == "offscreen" || name == "dummy" || name == "evdev") continue;
        // Wayland's library complains on its own where it has no socket
        // folder to look in; nothing could be reached there anyway.
        if (name == "wayland" && !SDL_getenv("XDG_RUNTIME_DIR") && !SDL_getenv("WAYLAND_DISPLAY")) continue;
        drivers += (drivers.empty() ? "" : ",") + name;
    }
    SDL_SetHint(SDL_HINT_VIDEODRIVER, drivers.c_str());
}

// SDL's X11 start opens an input method with the locale of the environment
// (setlocale(LC_ALL, "") around XOpenIM), and in a UTF-8 locale Xlib parses
// the 512 KB Compose table for it: some 14 ms of every start, for text input
// that the layer never asks for (keys come as key messages, and a box takes
// none). SDL's start sees the environment with LC_ALL=C, which gives Xlib
// the plain locale's small table; SDL puts the program's own locale back
// itself, so nothing else about keys or text changes. The process's
// environment is not changed under any thread: SDL reads a copy, the
// program's array is put back at once after the start, and the copy is kept
// (a reader in another thread may still be walking it), so no array is
// grown, moved or freed while the picture's reading may run.
int StartSdlVideoInThePlainLocale() {
    struct TEnvironment {
        std::vector<std::string> entries;
        std::vector<char*> pointers;
    };
    static std::vector<std::unique_ptr<TEnvironment>> copies;  // kept, each a few KB a start
    auto copy = std::make_unique<TEnvironment>();
    for (char** e = environ; *e; ++e) {
        if (std::strncmp(*e, "LC_ALL=", 7) != 0) copy->entries.emplace_back(*e);
    }
    copy->entries.emplace_back("LC_ALL=C");
    for (std::string& e : copy->entries) copy->pointers.push_back(e.data());
    copy->pointers.push_back(nullptr);
    char** own = environ;
    environ = copy->pointers.data();
    copies.push_back(std::move(copy));
    const int started = SDL_InitSubSystem(SDL_INIT_VIDEO);
    environ = own;
    return started;
}

std::string DisplaysTried() {
    auto variable = [](const char* name) {
        const char* value = SDL_getenv(name);
        return std::string(name) + (value && *value ? "=\"" + std::string(value) + "\"" : " unset");
    };
    const char* asked = SDL_getenv("SDL_VIDEODRIVER");
    std::string tried = variable("DISPLAY") + ", " + variable("WAYLAND_DISPLAY");
    if (asked && *asked) tried += ", " + variable("SDL_VIDEODRIVER");
    return tried;
}

TSdlWindow* RecordOf(Uint32 windowID) {
    SDL_Window* sdl = windowID ? SDL_GetWindowFromID(windowID) : nullptr;
    return sdl ? static_cast<TSdlWindow*>(SDL_GetWindowData(sdl, kRecordKey)) : nullptr;
}

class TSdlBackend final : public TBackend {
public:
    ~TSdlBackend() override {
        FBoxes.CloseAll(FLost);
        for (TSdlWindow* w : FWindows) delete w;
        StopVideo();
    }

    TPlatformError StartVideo(const std::string& program) override {
        if (FRunning) return {};
        // Only our own close commands end the program; the layer itself turns
        // the ending signals into one (Signals.h), so SDL keeps its hands off
        // them.
        SDL_SetHint(SDL_HINT_QUIT_ON_LAST_WINDOW_CLOSE, "0");
        SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
        // The click that activates a window also acts in it.
        SDL_SetHint(SDL_HINT_MOUSE_FOCUS_CLICKTHROUGH, "1");
        AskForARealScreen();
        // The X server may go away while SDL starts: the X connection's
        // handlers are in place before SDL opens its connections.
        auto x11 = PrepareTheVideo(program);
        if (StartSdlVideoInThePlainLocale() != 0)
            return {TPlatformFailure::NoDisplay, "(" + DisplaysTried() + "): " + SDL_GetError()};
        FPath = PathOfTheRunningDriver(std::move(x11), program);
        FRunning = true;
        return {};
    }

    // The drivers that draw into memory: nothing they show reaches a screen.
    bool ScreenSeen() override {
        if (!FRunning || FLost) return false;
        const char* driver = SDL_GetCurrentVideoDriver();
        return !driver || (SDL_strcmp(driver, "offscreen") != 0 && SDL_strcmp(driver, "dummy") != 0);
    }

    TPlatformError DisplayState() override {
        if (!FLost) return {};
        return {TPlatformFailure::DisplayLost, FPath->LostDetail()};
    }

    void StopVideo() override {
        if (!FRunning) return;
        FRunning = false;
        FPath->Closing();
        FBoxes.DestroyClosed(FLost);
        if (!FLost) SDL_Quit();
        FPath = std::make_unique<TDriverPath>();
    }

    void ScreenSize(int& width, int& height) override {
        SDL_DisplayMode mode;
        if (!FLost && SDL_GetDesktopDisplayMode(0, &mode) == 0) {
            width = mode.w;
            height = mode.h;
        } else {
            width = height = 0;
        }
    }

    bool WorkArea(int& left, int& top, int& width, int& height) override {
        SDL_Rect r{};
        if (FLost || !FRunning || SDL_GetDisplayUsableBounds(0, &r) != 0 || r.w <= 0 || r.h <= 0) return false;
        // SDL keeps the screen's size it found at start-up (X11Dialog.h).
        const TBoxRect area = vexlor::ScreenNow({r.x, r.y, r.w, r.h}, x11::ScreenNow(AnyWindow()));
        left = area.X;
        top = area.Y;
        width = area.W;
        height = area.H;
        return true;
    }

    TBackendWindow* CreateWindow(const TWindowRequest& request) override {
        if (FLost) return nullptr;
        Uint32 flags = SDL_WINDOW_HIDDEN | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
        if (request.opengl) flags |= SDL_WINDOW_OPENGL;
        SDL_Window* sdl = FPath->CreateWindow(
            [&] {
                return SDL_CreateWindow(request.caption.c_str(), request.left, request.top, request.width,
                                        request.height, flags);
            },
            request.opengl);
        if (!sdl) return nullptr;
        auto* w = new TSdlWindow;
        w->sdl = sdl;
        w->owner = request.owner;
        w->opengl = request.opengl;
        w->caption = request.caption;
        SDL_SetWindowData(sdl, kRecordKey, w);
        FWindows.push_back(w);
        FPath->WindowCreated(*w);
        return w;
    }

    void DestroyWindow(TBackendWindow* handle) override {
        TSdlWindow* w = Sdl(handle);
        if (!w) return;
        FWindows.erase(std::remove(FWindows.begin(), FWindows.end(), w), FWindows.end());
        if (FCurrentWindow == w) {
            FCurrentWindow = nullptr;
            FCurrent = nullptr;
        }
        FPath->WindowGone(*w);
        if (!FLost) SDL_DestroyWindow(w->sdl);
        delete w;
    }

    void ShowWindow(TBackendWindow* handle) override {
        if (FLost) return;
        TSdlWindow* w = Sdl(handle);
        if (w->mapPending || HasFlag(w, SDL_WINDOW_SHOWN)) return;
        if (FPath->MapWithoutWaiting(*w)) {
            w->mapPending = true;
            w->mapSentAt = SDL_GetTicks();
            return;
        }
        SDL_ShowWindow(w->sdl);
        FPath->WindowShown(*w);
    }
    void HideWindow(TBackendWindow* w) override {
        if (FLost) return;
        Mapped(Sdl(w));
        SDL_HideWindow(Sdl(w)->sdl);
    }
    bool IsShown(TBackendWindow* w) override { return !FLost && (Sdl(w)->mapPending || HasFlag(Sdl(w), SDL_WINDOW_SHOWN)); }
    bool IsMinimized(TBackendWindow* w) override { return HasFlag(Sdl(w), SDL_WINDOW_MINIMIZED); }
    void MaximizeWindow(TBackendWindow* handle) override {
        if (FLost) return;
        TSdlWindow* w = Sdl(handle);
        Mapped(w);
        if (NoteRequest(*w, true) && !FPath->RequestMaximized(*w, true)) SDL_MaximizeWindow(w->sdl);
    }
    void MinimizeWindow(TBackendWindow* w) override {
        if (FLost) return;
        Mapped(Sdl(w));
        SDL_MinimizeWindow(Sdl(w)->sdl);
    }
    void RestoreWindow(TBackendWindow* handle) override {
        if (FLost) return;
        TSdlWindow* w = Sdl(handle);
        Mapped(w);
        const bool asked = NoteRequest(*w, false);
        // Only SDL's own call brings a window back from its icon.
        if (IsMinimized(w) || (asked && !FPath->RequestMaximized(*w, false))) SDL_RestoreWindow(w->sdl);
    }
    void SetCaption(TBackendWindow* handle, const std::string& caption) override {
        TSdlWindow* w = Sdl(handle);
        w->caption = caption;
        if (!FLost) SDL_SetWindowTitle(w->sdl, caption.c_str());
    }
    std::string Caption(TBackendWindow* handle) override {
        TSdlWindow* w = Sdl(handle);
        return FLost ? w->caption : SDL_GetWindowTitle(w->sdl);
    }

    void ClientPosition(TBackendWindow* handle, int& left, int& top) override {
        TSdlWindow* w = Sdl(handle);
        left = top = 0;
        if (FLost) return;
        if (w->knownArea) {
            left = w->knownArea->left;
            top = w->knownArea->top;
            return;
        }
        SDL_GetWindowPosition(w->sdl, &left, &top);
    }

    void ClientSize(TBackendWindow* handle, int& width, int& height) override {
        TSdlWindow* w = Sdl(handle);
        width = height = 0;
        if (FLost) return;
        if (w->knownArea) {
            width = w->knownArea->width;
            height = w->knownArea->height;
            return;
        }
        DrawingSize(w, width, height);
    }

    TPixelScale PixelScale(TBackendWindow* handle) override {
        TSdlWindow* w = Sdl(handle);
        if (FLost) return {};
        int units = 0, unitsHigh = 0, pixels = 0, pixelsHigh = 0;
        SDL_GetWindowSize(w->sdl, &units, &unitsHigh);
        DrawingSize(w, pixels, pixelsHigh);
        return ScaleOf(units, unitsHigh, pixels, pixelsHigh);
    }

    void SetClientSize(TBackendWindow* handle, int width, int height) override {
        if (FLost) return;
        TSdlWindow* w = Sdl(handle);
        Mapped(w);
        w->knownArea.reset();  // SDL's own request: SDL knows the outcome
        SDL_SetWindowSize(w->sdl, std::max(1, width), std::max(1, height));
    }

    void PlaceWindow(TBackendWindow* handle, int left, int top, int width, int height) override {
        if (FLost) return;
        TSdlWindow* w = Sdl(handle);
        Mapped(w);
        const bool move = left != kUndefinedPosition && top != kUndefinedPosition;
        if (FPath->PlaceWindow(*w, move, left, top, width, height)) return;
        SDL_SetWindowSize(w->sdl, std::max(1, width), std::max(1, height));
        const TFrameExtents f = FrameExtents(w);
        if (move) SDL_SetWindowPosition(w->sdl, left + f.left, top + f.top);
    }

    TFrameExtents FrameExtents(TBackendWindow* handle) override {
        TSdlWindow* w = Sdl(handle);
        if (w->knownArea) return w->knownFrame;
        TFrameExtents f;
        if (FLost || SDL_GetWindowBordersSize(w->sdl, &f.top, &f.left, &f.bottom, &f.right) != 0) f = {};
        return f;
    }

    bool FrameBeforeShowing(TBackendWindow* w, int waitMs, TFrameExtents& frame) override {
        if (FLost) {
            frame = {};
            return true;
        }
        return FPath->FrameBeforeShowing(*Sdl(w), waitMs, frame);
    }

    bool WaitForFrame(TBackendWindow* w, int waitMs, TFrameExtents& frame) override {
        if (FLost) {
            frame = {};
            return false;
        }
        Mapped(Sdl(w));
        return FPath->WaitForFrame(*Sdl(w), waitMs, frame);
    }

    void RequestSurface(const TSurfaceRequest& s) override {
        SDL_GL_ResetAttributes();
        SDL_GL_SetAttribute(SDL_GL_RED_SIZE, s.red);
        SDL_GL_SetAttribute(SDL_GL_GREEN_SIZE, s.green);
        SDL_GL_SetAttribute(SDL_GL_BLUE_SIZE, s.blue);
        SDL_GL_SetAttribute(SDL_GL_ALPHA_SIZE, s.alpha);
        SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, s.depth);
        SDL_GL_SetAttribute(SDL_GL_STENCIL_SIZE, s.stencil);
        SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, s.doubleBuffer ? 1 : 0);
    }

    TBackendContext* CreateContext(TBackendWindow* w) override {
        if (FLost) return nullptr;
        SDL_Window* previousWindow = SDL_GL_GetCurrentWindow();
        SDL_GLContext previous = SDL_GL_GetCurrentContext();
        SDL_GLContext context = SDL_GL_CreateContext(Sdl(w)->sdl);
        if (!context) return nullptr;
        // Frames are paced by the form's timer, not by the display's refresh.
        SDL_GL_SetSwapInterval(0);
        // A new context is not current until it is made so.
        SDL_GL_MakeCurrent(previousWindow, previous);
        auto* c = new TSdlContext;
        c->context = context;
        return c;
    }

    bool MakeCurrent(TBackendWindow* w, TBackendContext* handle) override {
        TSdlContext* c = Sdl(handle);
        FCurrentWindow = nullptr;
        FCurrent = nullptr;
        if (FLost) return !c;
        if (!c) return SDL_GL_MakeCurrent(SDL_GL_GetCurrentWindow(), nullptr) == 0;
        if (SDL_GL_MakeCurrent(Sdl(w)->sdl, c->context) != 0) return false;
        FCurrentWindow = Sdl(w);
        FCurrent = c;
        return true;
    }

    void DeleteContext(TBackendContext* handle) override {
        TSdlContext* c = Sdl(handle);
        if (!c) return;
        if (FCurrent == c) {
            FCurrent = nullptr;
            FCurrentWindow = nullptr;
        }
        if (!FLost) {
            if (SDL_GL_GetCurrentContext() == c->context) SDL_GL_MakeCurrent(SDL_GL_GetCurrentWindow(), nullptr);
            SDL_GL_DeleteContext(c->context);
        }
        delete c;
    }

    void SwapBuffers(TBackendWindow* w) override {
        if (FLost) return;
        Mapped(Sdl(w));
        SDL_GL_SwapWindow(Sdl(w)->sdl);
    }

    // While a window's map is on its way, the pumps between its show and its
    // first frame read nothing (the first frame comes before the window
    // manager's news, as after a show that waits); a pump that waits for
    // events waits for the map first, and so does any pump once the map has
    // been on its way for longer than a first frame takes (a window that
    // draws none).
    void PumpEvents(int waitMs, const TMessageSink& sink) override {
        if (FLost || !FRunning) return;
        const Uint32 now = SDL_GetTicks();
        const bool mapping = std::any_of(FWindows.begin(), FWindows.end(), [now](TSdlWindow* w) {
            return w->mapPending && now - w->mapSentAt < kFirstFrameMs;
        });
        if (mapping && waitMs <= 0) return;
        for (TSdlWindow* w : FWindows) Mapped(w);
        for (TSdlWindow* w : FWindows) {
            if (SDL_GetWindowFlags(w->sdl) & SDL_WINDOW_INPUT_FOCUS) ClientPosition(w, FInput.windowX, FInput.windowY);
        }
        SDL_Event e;
        const bool woken = waitMs > 0 && SDL_WaitEventTimeout(&e, waitMs);
        for (TSdlWindow* w : FWindows) w->knownArea.reset();  // SDL has read the server's events now
        if (woken) Translate(e, sink);
        if (FLost) return;
        SDL_PumpEvents();
        while (!FLost && SDL_PeepEvents(&e, 1, SDL_GETEVENT, SDL_FIRSTEVENT, SDL_LASTEVENT) > 0) Translate(e, sink);
        if (!FLost && FPath->DisplayLost(nullptr, AnyWindow())) FLost = true;
        KeepTheProgramsContextCurrent();
    }

    bool TakeScreenChange() override { return std::exchange(FScreenChanged, false); }

    double NowMs() override {
        using namespace std::chrono;
        return duration<double, std::milli>(steady_clock::now().time_since_epoch()).count();
    }

    TBackendBox* OpenBox(TBackendWindow* ownerHandle, const TBoxContent& content, TPlatformError& error) override {
        if (FLost) {
            error = DisplayState();
            return nullptr;
        }
        TSdlWindow* owner = Sdl(ownerHandle);
        for (TSdlWindow* w : FWindows) Mapped(w);
        auto window = TSdlBoxWindow::Open(content, error, owner ? owner->sdl : nullptr);
        KeepTheProgramsContextCurrent();
        if (!window) return nullptr;
        auto* box = new TSdlBox;
        box->window = std::move(window);
        box->ownerId = owner ? SDL_GetWindowID(owner->sdl) : 0;
        FBoxes.Add(box);
        return box;
    }

    void BoxSize(TBackendBox* box, int& width, int& height) override { Sdl(box)->window->Size(width, height); }

    bool BoxFrameBeforeShowing(TBackendBox* box, int waitMs, TFrameExtents& frame) override {
        frame = {};
        return FLost || Sdl(box)->window->FrameBeforeShowing(waitMs, frame);
    }

    bool WaitForBoxFrame(TBackendBox* box, int waitMs, TFrameExtents& frame) override {
        frame = {};
        return !FLost && Sdl(box)->window->WaitForFrame(waitMs, frame);
    }

    void PlaceBox(TBackendBox* box, int left, int top) override {
        if (!FLost) Sdl(box)->window->Place(left, top);
    }

    void ShowBox(TBackendBox* box) override {
        if (FLost) return;
        Sdl(box)->window->Show();
        KeepTheProgramsContextCurrent();
    }

    bool BoxOpen(TBackendBox* box) override { return box && !Sdl(box)->dismissed; }

    void CloseBox(TBackendBox* handle) override {
        FBoxes.Close(Sdl(handle), FLost);
        KeepTheProgramsContextCurrent();
    }

private:
    // Ends the wait of a map sent without one: the window is mapped, and
    // SDL's show finds it so.
    void Mapped(TSdlWindow* w) {
        if (!w || !w->mapPending || FLost) return;
        w->mapPending = false;
        FPath->AwaitMap(*w);
        SDL_ShowWindow(w->sdl);
        FPath->WindowShown(*w);
    }

    static void DrawingSize(TSdlWindow* w, int& width, int& height) {
        if (w->opengl) SDL_GL_GetDrawableSize(w->sdl, &width, &height);
        else SDL_GetWindowSizeInPixels(w->sdl, &width, &height);
    }

    bool HasFlag(TSdlWindow* w, Uint32 flag) const { return !FLost && (SDL_GetWindowFlags(w->sdl) & flag) != 0; }

    SDL_Window* AnyWindow() const { return FWindows.empty() ? nullptr : FWindows.front()->sdl; }

    // The window an event is for: null for a request to end the program.
    static bool Route(Uint32 windowID, HWND& window) {
        window = nullptr;
        if (windowID == 0) return true;
        TSdlWindow* w = RecordOf(windowID);
        if (!w) return false;  // a window that is gone, or not ours
        window = w->owner;
        return true;
    }

    // A box's window surface may be drawn through an OpenGL renderer of SDL's
    // own, which makes its context current (and, once gone, none): whenever
    // control goes back to the program, its own context is current again.
    void KeepTheProgramsContextCurrent() {
        if (FLost) return;
        if (FCurrent && SDL_GL_GetCurrentContext() != FCurrent->context)
            SDL_GL_MakeCurrent(FCurrentWindow->sdl, FCurrent->context);
    }

    // The keys and buttons held are followed whoever takes the event, so
    // that after a box the owner's messages carry what is really held.
    void Translate(const SDL_Event& e, const TMessageSink& sink) {
        if (FPath->DisplayLost(&e, AnyWindow())) {
            FLost = true;
            return;
        }
        if (e.type == SDL_DISPLAYEVENT || FPath->ScreenChanged(e)) FScreenChanged = true;
        TSdlWindow* w = RecordOf(EventWindowId(e));
        if (!FBoxes.Take(e) && !IsAnswerToARequest(e, w)) {
            if (w) NoteTheUsersCommand(e, *w);
            const SDL_Event inPixels = w ? InDrawingPixels(e, PixelScale(w)) : e;
            if (auto t = TranslateEvent(inPixels, FInput, FPath->KeyCharacters(e))) {
                HWND window;
                if (Route(t->windowID, window)) sink(window, t->msg, t->shift);
            }
        }
        UpdateInputState(FInput, e);
    }

    // The running driver's path; the plain one while the video is not running.
    std::unique_ptr<TDriverPath> FPath = std::make_unique<TDriverPath>();
    bool FRunning = false;
    std::vector<TSdlWindow*> FWindows;
    TOpenBoxes FBoxes;
    // The context the program made current, and its window.
    TSdlWindow* FCurrentWindow = nullptr;
    TSdlContext* FCurrent = nullptr;
    TInputState FInput;
    // The display went away (only a Wayland compositor's end is seen here).
    bool FLost = false;
    bool FScreenChanged = false;  // since TakeScreenChange last asked
};

}  // namespace

std::unique_ptr<TBackend> CreateSdlBackend() { return std::make_unique<TSdlBackend>(); }

}  // namespace vexlor
