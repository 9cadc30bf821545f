// SdlBackend.cpp: the layer's window system on SDL2: windows, OpenGL contexts,
// the event pump with its translation into window messages, the clock and
// message boxes (drawn by SdlBoxWindow). With the event translation, the box
// and the display watch, the only code that calls SDL.
//
// Once the display has gone away (SdlDisplayWatch) nothing here calls SDL
// again: each operation does nothing, and what is handed back is freed
// without a word to the dead connection.
#include <SDL.h>

#include <algorithm>
#include <chrono>
#include <cerrno>
#include <optional>
#include <vector>

#include "Backend.h"
#include "SdlBoxWindow.h"
#include "SdlDisplayWatch.h"
#include "SdlEvents.h"
#include "SdlX11Frame.h"

namespace vexlor {

struct TBackendWindow {
    SDL_Window* sdl = nullptr;
    HWND owner = nullptr;
    bool opengl = false;
    std::string caption;  // as last set, for a window whose display is gone
    // Maximise and restore requests the window manager has not acted on yet.
    int pendingRequests = 0;
    Uint32 requestedAt = 0;  // SDL ticks
    // Where the window manager's word on the window's frame comes from.
    TX11FrameSource frameSource = TX11FrameSource::Never;
    // Where the X server has the window since it was shown, and the frame
    // the window manager said it drew, until SDL reads the server's events
    // and knows them as well.
    std::optional<TX11Geometry> shownAt = std::nullopt;
    TFrameExtents frame = {};
};

struct TBackendContext {
    SDL_GLContext context = nullptr;
};

struct TBackendBox {
    std::unique_ptr<TSdlBoxWindow> window;
    Uint32 ownerId = 0;  // the SDL id of the window it is modal for; 0 for none
    bool dismissed = false;
};

namespace {

// The window record travels with each SDL window under this name.
constexpr const char* kRecordKey = "vexlor.window";

// The window an event is addressed to; 0 for events of no window.
Uint32 EventWindowId(const SDL_Event& e) {
    switch (e.type) {
    case SDL_WINDOWEVENT: return e.window.windowID;
    case SDL_KEYDOWN:
    case SDL_KEYUP: return e.key.windowID;
    case SDL_TEXTINPUT: return e.text.windowID;
    case SDL_TEXTEDITING: return e.edit.windowID;
    case SDL_MOUSEMOTION: return e.motion.windowID;
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP: return e.button.windowID;
    case SDL_MOUSEWHEEL: return e.wheel.windowID;
    default: return 0;
    }
}

class TSdlBackend final : public TBackend {
public:
    ~TSdlBackend() override {
        for (TBackendBox* box : FBoxes) {
            if (Lost()) box->window->Abandon();
            delete box;
        }
        for (TBackendWindow* w : FWindows) delete w;
        StopVideo();
    }

    TPlatformError StartVideo() override {
        if (SDL_WasInit(SDL_INIT_VIDEO)) return {};
        // Only our own close commands end the program; the layer itself turns
        // the ending signals into one (Signals.h), so SDL keeps its hands off
        // them.
        SDL_SetHint(SDL_HINT_QUIT_ON_LAST_WINDOW_CLOSE, "0");
        SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
        // The click that activates a window also acts in it.
        SDL_SetHint(SDL_HINT_MOUSE_FOCUS_CLICKTHROUGH, "1");
        AskForARealScreen();
        // OpenGL on X11 through EGL rather than GLX: SDL's GLX set-up makes a
        // context of its own, on a window of its own, only to read the
        // extensions, and throws both away (some 10 to 15 ms of each start
        // with Mesa's software driver); its EGL set-up makes none. A user's
        // SDL_VIDEO_X11_FORCE_EGL still decides, and SDL_OPENGL_LIBRARY,
        // which names a GLX library, keeps GLX.
        if (!SDL_getenv("SDL_OPENGL_LIBRARY")) SDL_SetHint(SDL_HINT_VIDEO_X11_FORCE_EGL, "1");
        // The X server may go away while SDL starts: the line is ready
        // before SDL opens its connections, and so is the handler.
        WatchX11Connection();
        SetLostDetail(X11LostDetail());
        if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0)
            return {TPlatformFailure::NoDisplay, "(" + DisplaysTried() + "): " + SDL_GetError()};
        FDriver = SDL_GetCurrentVideoDriver();
        if (FDriver == "wayland") SetLostDetail("(the Wayland compositor went away)");
        return {};
    }

    static std::string X11LostDetail() {
        const char* display = SDL_getenv("DISPLAY");
        return std::string("(X11 connection to \"") + (display ? display : "") + "\" broken)";
    }

    void SetLostDetail(const std::string& detail) {
        FLostDetail = detail;
        SetDisplayLostLine(std::string(program_invocation_short_name) + ": " +
                           TPlatformError{TPlatformFailure::DisplayLost, FLostDetail}.Message());
    }

    TPlatformError DisplayState() override {
        if (!Lost()) return {};
        return {TPlatformFailure::DisplayLost, FLostDetail};
    }

    // Without SDL_VIDEODRIVER SDL would fall back to drivers that show
    // nothing (offscreen, dummy), and the program would run unseen: only the
    // drivers of real screens are tried, unless the variable names another.
    static void AskForARealScreen() {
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

    static std::string DisplaysTried() {
        auto variable = [](const char* name) {
            const char* value = SDL_getenv(name);
            return std::string(name) + (value && *value ? "=\"" + std::string(value) + "\"" : " unset");
        };
        const char* asked = SDL_getenv("SDL_VIDEODRIVER");
        std::string tried = variable("DISPLAY") + ", " + variable("WAYLAND_DISPLAY");
        if (asked && *asked) tried += ", " + variable("SDL_VIDEODRIVER");
        return tried;
    }

    void StopVideo() override {
        StopWatchingX11Display();
        if (!Lost() && SDL_WasInit(SDL_INIT_VIDEO)) SDL_Quit();
    }

    void ScreenSize(int& width, int& height) override {
        SDL_DisplayMode mode;
        if (!Lost() && SDL_GetDesktopDisplayMode(0, &mode) == 0) {
            width = mode.w;
            height = mode.h;
        } else {
            width = height = 0;
        }
    }

    TBackendWindow* CreateWindow(const TWindowRequest& request) override {
        if (Lost()) return nullptr;
        Uint32 flags = SDL_WINDOW_HIDDEN | SDL_WINDOW_RESIZABLE;
        if (request.opengl) flags |= SDL_WINDOW_OPENGL;
        auto create = [&] {
            return SDL_CreateWindow(request.caption.c_str(), request.left, request.top, request.width, request.height,
                                    flags);
        };
        SDL_Window* sdl = create();
        if (!sdl && request.opengl && FDriver == "x11" && SDL_GetHintBoolean(SDL_HINT_VIDEO_X11_FORCE_EGL, SDL_FALSE)) {
            // No EGL, or none with a fitting configuration: GLX, then.
            SDL_SetHint(SDL_HINT_VIDEO_X11_FORCE_EGL, "0");
            sdl = create();
        }
        if (!sdl) return nullptr;
        auto* w = new TBackendWindow{sdl, request.owner, request.opengl, request.caption};
        SDL_SetWindowData(sdl, kRecordKey, w);
        FWindows.push_back(w);
        if (FDriver == "x11") {
            WatchX11Display(sdl);
            // The answer comes while the program sets itself up.
            w->frameSource = AskForX11Frame(sdl);
        }
        return w;
    }

    void DestroyWindow(TBackendWindow* w) override {
        if (!w) return;
        FWindows.erase(std::remove(FWindows.begin(), FWindows.end(), w), FWindows.end());
        if (FCurrentWindow == w) {
            FCurrentWindow = nullptr;
            FCurrent = nullptr;
        }
        if (!Lost()) SDL_DestroyWindow(w->sdl);
        delete w;
    }

    void ShowWindow(TBackendWindow* w) override {
        if (Lost()) return;
        SDL_ShowWindow(w->sdl);
        // SDL has waited for the window to be mapped, and the window manager
        // placed and sized it before that; but SDL takes that in only with
        // the events it reads next, after the round trips of every other
        // event the mapping brought. The first frame need not wait for them:
        // the place and size are read from the server instead.
        if (FDriver != "x11") return;
        TX11Geometry g;
        if (ReadX11Geometry(w->sdl, g)) w->shownAt = g;
    }
    void HideWindow(TBackendWindow* w) override {
        if (!Lost()) SDL_HideWindow(w->sdl);
    }
    bool IsShown(TBackendWindow* w) override {
        return !Lost() && (SDL_GetWindowFlags(w->sdl) & SDL_WINDOW_SHOWN) != 0;
    }
    bool IsMinimized(TBackendWindow* w) override {
        return !Lost() && (SDL_GetWindowFlags(w->sdl) & SDL_WINDOW_MINIMIZED) != 0;
    }
    void MaximizeWindow(TBackendWindow* w) override {
        if (Lost()) return;
        Request(w, true);
        SDL_MaximizeWindow(w->sdl);
    }
    void MinimizeWindow(TBackendWindow* w) override {
        if (!Lost()) SDL_MinimizeWindow(w->sdl);
    }
    void RestoreWindow(TBackendWindow* w) override {
        if (Lost()) return;
        Request(w, false);
        SDL_RestoreWindow(w->sdl);
    }
    void SetCaption(TBackendWindow* w, const std::string& caption) override {
        w->caption = caption;
        if (!Lost()) SDL_SetWindowTitle(w->sdl, caption.c_str());
    }
    std::string Caption(TBackendWindow* w) override { return Lost() ? w->caption : SDL_GetWindowTitle(w->sdl); }

    void ClientPosition(TBackendWindow* w, int& left, int& top) override {
        left = top = 0;
        if (Lost()) return;
        if (w->shownAt) {
            left = w->shownAt->left;
            top = w->shownAt->top;
            return;
        }
        SDL_GetWindowPosition(w->sdl, &left, &top);
    }

    void ClientSize(TBackendWindow* w, int& width, int& height) override {
        width = height = 0;
        if (Lost()) return;
        if (w->shownAt) {
            width = w->shownAt->width;
            height = w->shownAt->height;
            return;
        }
        if (w->opengl) SDL_GL_GetDrawableSize(w->sdl, &width, &height);
        else SDL_GetWindowSize(w->sdl, &width, &height);
    }

    void SetClientSize(TBackendWindow* w, int width, int height) override {
        if (Lost()) return;
        w->shownAt.reset();  // SDL's own request: SDL knows the outcome
        SDL_SetWindowSize(w->sdl, std::max(1, width), std::max(1, height));
    }

    // On X11 SDL's own calls wait for the window manager in loops of sleeps.
    void PlaceWindow(TBackendWindow* w, int left, int top, int width, int height) override {
        if (Lost()) return;
        const bool move = left != kUndefinedPosition && top != kUndefinedPosition;
        if (FDriver == "x11") {
            MoveResizeX11Window(w->sdl, move, left, top, width, height);
            if (w->shownAt) {
                w->shownAt->width = width;
                w->shownAt->height = height;
            }
            return;
        }
        SDL_SetWindowSize(w->sdl, std::max(1, width), std::max(1, height));
        const TFrameExtents f = FrameExtents(w);
        if (move) SDL_SetWindowPosition(w->sdl, left + f.left, top + f.top);
    }

    TFrameExtents FrameExtents(TBackendWindow* w) override {
        if (w->shownAt) return w->frame;
        TFrameExtents f;
        if (Lost() || SDL_GetWindowBordersSize(w->sdl, &f.top, &f.left, &f.bottom, &f.right) != 0) f = {};
        return f;
    }

    // Only an X11 window manager draws frames the program must allow for;
    // elsewhere the compositor, or nothing, places the window.
    bool FrameBeforeShowing(TBackendWindow* w, int waitMs, TFrameExtents& frame) override {
        frame = {};
        if (Lost() || FDriver != "x11") return true;
        switch (w->frameSource) {
        case TX11FrameSource::Asked:
            if (!WaitForX11Frame(w->sdl, waitMs, w->frame)) return false;
            frame = w->frame;
            return true;
        case TX11FrameSource::OnceMapped: return false;
        case TX11FrameSource::NoWindowManager:
        case TX11FrameSource::Never: return true;
        }
        return true;
    }

    bool WaitForFrame(TBackendWindow* w, int waitMs, TFrameExtents& frame) override {
        frame = {};
        if (Lost() || FDriver != "x11" || !WaitForX11Frame(w->sdl, waitMs, w->frame)) return false;
        frame = w->frame;
        return frame.top || frame.left || frame.bottom || frame.right;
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
        if (Lost()) return nullptr;
        SDL_Window* previousWindow = SDL_GL_GetCurrentWindow();
        SDL_GLContext previous = SDL_GL_GetCurrentContext();
        SDL_GLContext context = SDL_GL_CreateContext(w->sdl);
        if (!context) return nullptr;
        // Frames are paced by the form's timer, not by the display's refresh.
        SDL_GL_SetSwapInterval(0);
        // A new context is not current until it is made so.
        SDL_GL_MakeCurrent(previousWindow, previous);
        return new TBackendContext{context};
    }

    bool MakeCurrent(TBackendWindow* w, TBackendContext* c) override {
        FCurrentWindow = nullptr;
        FCurrent = nullptr;
        if (Lost()) return !c;
        if (!c) return SDL_GL_MakeCurrent(SDL_GL_GetCurrentWindow(), nullptr) == 0;
        if (SDL_GL_MakeCurrent(w->sdl, c->context) != 0) return false;
        FCurrentWindow = w;
        FCurrent = c;
        return true;
    }

    void DeleteContext(TBackendContext* c) override {
        if (!c) return;
        if (FCurrent == c) {
            FCurrent = nullptr;
            FCurrentWindow = nullptr;
        }
        if (!Lost()) {
            if (SDL_GL_GetCurrentContext() == c->context) SDL_GL_MakeCurrent(SDL_GL_GetCurrentWindow(), nullptr);
            SDL_GL_DeleteContext(c->context);
        }
        delete c;
    }

    void SwapBuffers(TBackendWindow* w) override {
        if (!Lost()) SDL_GL_SwapWindow(w->sdl);
    }

    void PumpEvents(int waitMs, const TMessageSink& sink) override {
        if (Lost() || !SDL_WasInit(SDL_INIT_VIDEO)) return;
        for (TBackendWindow* w : FWindows) {
            if (SDL_GetWindowFlags(w->sdl) & SDL_WINDOW_INPUT_FOCUS) ClientPosition(w, FInput.windowX, FInput.windowY);
        }
        SDL_Event e;
        const bool woken = waitMs > 0 && SDL_WaitEventTimeout(&e, waitMs);
        for (TBackendWindow* w : FWindows) w->shownAt.reset();  // SDL has read the server's events now
        if (woken) Translate(e, sink);
        if (Lost()) return;
        SDL_PumpEvents();
        while (!Lost() && SDL_PeepEvents(&e, 1, SDL_GETEVENT, SDL_FIRSTEVENT, SDL_LASTEVENT) > 0) Translate(e, sink);
        KeepTheProgramsContextCurrent();
    }

    double NowMs() override {
        using namespace std::chrono;
        return duration<double, std::milli>(steady_clock::now().time_since_epoch()).count();
    }

    TBackendBox* OpenBox(TBackendWindow* owner, const TBoxContent& content, TPlatformError& error) override {
        if (Lost()) {
            error = {TPlatformFailure::DisplayLost, FLostDetail};
            return nullptr;
        }
        std::optional<TBoxRect> bounds;
        if (owner && IsShown(owner)) {
            TBoxRect r;
            ClientPosition(owner, r.X, r.Y);
            SDL_GetWindowSize(owner->sdl, &r.W, &r.H);
            bounds = r;
        }
        auto window = TSdlBoxWindow::Open(content, bounds, error, owner ? owner->sdl : nullptr);
        KeepTheProgramsContextCurrent();
        if (!window) return nullptr;
        FBoxes.push_back(new TBackendBox{std::move(window), owner ? SDL_GetWindowID(owner->sdl) : 0});
        return FBoxes.back();
    }

    bool BoxOpen(TBackendBox* box) override { return box && !box->dismissed; }

    void CloseBox(TBackendBox* box) override {
        FBoxes.erase(std::remove(FBoxes.begin(), FBoxes.end(), box), FBoxes.end());
        if (Lost()) box->window->Abandon();
        delete box;
        KeepTheProgramsContextCurrent();
    }

private:
    // Whether the display has gone away. Only a Wayland compositor's end is
    // ever seen here: a broken X connection ends the program where it is
    // found (SdlDisplayWatch.h).
    bool Lost() const { return FLost; }

    // SDL reports a compositor that went away as a quit event, which would
    // otherwise read as a request to end the program.
    bool IsLossOfTheCompositor(const SDL_Event& e) {
        if (e.type != SDL_QUIT || FDriver != "wayland" || FWindows.empty()) return false;
        return WaylandConnectionLost(FWindows.front()->sdl);
    }

    // The window an event is for: null for a request to end the program.
    bool Route(Uint32 windowID, HWND& window) {
        window = nullptr;
        if (windowID == 0) return true;
        TBackendWindow* w = RecordOf(windowID);
        if (!w) return false;  // a window that is gone, or not ours
        window = w->owner;
        return true;
    }

    // Events for an open box go to the box alone. Its owner behaves as a
    // disabled window does on the original platform: keys typed into it go
    // to the box, a click into it or its activation brings the box up (from
    // minimised too) with the keyboard, and the rest of its input goes on to
    // the loop, which drops it while the box is open.
    bool TakenByABox(const SDL_Event& e) {
        const Uint32 id = EventWindowId(e);
        if (id == 0) return false;
        for (TBackendBox* box : FBoxes) {
            if (box->window->WindowId() != id) continue;
            if (!box->dismissed && box->window->HandleEvent(e)) box->dismissed = true;
            return true;
        }
        TBackendBox* box = InnermostBoxOf(id);
        if (!box) return false;
        switch (e.type) {
        case SDL_KEYDOWN:
        case SDL_KEYUP: {
            SDL_Event forBox = e;
            forBox.key.windowID = box->window->WindowId();
            if (box->window->HandleEvent(forBox)) box->dismissed = true;
            return true;
        }
        case SDL_TEXTINPUT:
        case SDL_TEXTEDITING: return true;
        case SDL_MOUSEBUTTONDOWN: box->window->Activate(); return true;
        case SDL_WINDOWEVENT:
            if (e.window.event == SDL_WINDOWEVENT_FOCUS_GAINED) box->window->Activate();
            return false;  // its paints and sizes are its own
        default: return false;
        }
    }

    // The newest box still open over the window of that SDL id.
    TBackendBox* InnermostBoxOf(Uint32 ownerId) {
        for (auto it = FBoxes.rbegin(); it != FBoxes.rend(); ++it)
            if ((*it)->ownerId == ownerId && !(*it)->dismissed) return *it;
        return nullptr;
    }

    // A box's window surface may be drawn through an OpenGL renderer of SDL's
    // own, which makes its context current (and, once gone, none): whenever
    // control goes back to the program, its own context is current again.
    void KeepTheProgramsContextCurrent() {
        if (Lost()) return;
        if (FCurrent && SDL_GL_GetCurrentContext() != FCurrent->context)
            SDL_GL_MakeCurrent(FCurrentWindow->sdl, FCurrent->context);
    }

    // Counts a request that changes the window's state: the window manager
    // answers it with a new size.
    static void Request(TBackendWindow* w, bool maximize) {
        const bool maximized = (SDL_GetWindowFlags(w->sdl) & SDL_WINDOW_MAXIMIZED) != 0;
        if (maximize == maximized) return;
        ++w->pendingRequests;
        w->requestedAt = SDL_GetTicks();
    }

    // The window manager's reports of maximising and restoring that answer
    // the program's own requests are not the user's commands and do not come
    // back as such: with requests in quick succession, the report of an
    // earlier one would arrive after a newer one has acted. A report counts
    // as an answer while requests are pending; each new size the window gets
    // settles one. Requests the window manager never answers stop counting
    // after a while.
    static bool IsAnswerToARequest(const SDL_Event& e, TBackendWindow* w) {
        if (e.type != SDL_WINDOWEVENT || !w || w->pendingRequests == 0) return false;
        constexpr Uint32 kAnswerWithinMs = 1000;
        if (SDL_GetTicks() - w->requestedAt > kAnswerWithinMs) {
            w->pendingRequests = 0;
            return false;
        }
        switch (e.window.event) {
        case SDL_WINDOWEVENT_SIZE_CHANGED: --w->pendingRequests; return false;
        case SDL_WINDOWEVENT_MAXIMIZED:
        case SDL_WINDOWEVENT_RESTORED: return true;
        default: return false;
        }
    }

    static TBackendWindow* RecordOf(Uint32 windowID) {
        SDL_Window* sdl = windowID ? SDL_GetWindowFromID(windowID) : nullptr;
        return sdl ? static_cast<TBackendWindow*>(SDL_GetWindowData(sdl, kRecordKey)) : nullptr;
    }

    // The keys and buttons held are followed whoever takes the event, so
    // that after a box the owner's messages carry what is really held.
    void Translate(const SDL_Event& e, const TMessageSink& sink) {
        if (IsLossOfTheCompositor(e)) {
            FLost = true;
            return;
        }
        if (!TakenByABox(e) && !IsAnswerToARequest(e, RecordOf(EventWindowId(e)))) {
            if (auto t = TranslateEvent(e, FInput)) {
                HWND window;
                if (Route(t->windowID, window)) sink(window, t->msg, t->shift);
            }
        }
        UpdateInputState(FInput, e);
    }

    std::vector<TBackendWindow*> FWindows;
    std::vector<TBackendBox*> FBoxes;
    // The context the program made current, and its window.
    TBackendWindow* FCurrentWindow = nullptr;
    TBackendContext* FCurrent = nullptr;
    TInputState FInput;
    std::string FDriver;      // SDL's video driver, once started
    std::string FLostDetail;  // what a lost display will be said to be
    bool FLost = false;
};

}  // namespace

std::unique_ptr<TBackend> CreateSdlBackend() { return std::make_unique<TSdlBackend>(); }

}  // namespace vexlor
