// SdlDriverPath.cpp: the plain path, X11's and Wayland's.
#include "SdlDriverPath.h"

#include <algorithm>
#include <map>

#include "SdlAssumptions.h"
#include "WaylandConnection.h"
#include "X11Dialog.h"
#include "X11Frame.h"

namespace vexlor {

namespace {

std::string X11LostDetail() {
    const char* display = SDL_getenv("DISPLAY");
    return std::string("(X11 connection to \"") + (display ? display : "") + "\" broken)";
}

class TX11Path final : public TDriverPath {
public:
    // SDL's key table keeps the first layout group's after a switch of the
    // group (the usual two layouts of a desktop): the characters come from
    // the X key event, which SDL hands over first when asked to.
    explicit TX11Path(std::unique_ptr<TX11Connection> x11)
        : FX11(std::move(x11)), FReadsKeys(SdlVouchesFor(TSdlAssumption::KeysFollowTheirX11Events)) {
        // The keys' X events, and the screen's changes (WatchTheScreen).
        SDL_EventState(SDL_SYSWMEVENT, SDL_ENABLE);
    }

    TVideoDriver Driver() const override { return TVideoDriver::X11; }
    std::string LostDetail() const override { return X11LostDetail(); }

    SDL_Window* CreateWindow(const std::function<SDL_Window*()>& create, bool opengl) override {
        SDL_Window* sdl = create();
        if (!sdl && opengl && SDL_GetHintBoolean(SDL_HINT_VIDEO_X11_FORCE_EGL, SDL_FALSE)) {
            // No EGL, or none with a fitting configuration: GLX, then.
            SDL_SetHint(SDL_HINT_VIDEO_X11_FORCE_EGL, "0");
            sdl = create();
        }
        return sdl;
    }

    // The window manager's answer comes while the program sets itself up.
    void WindowCreated(TSdlWindow& w) override {
        FFrameSource[&w] = AskForX11Frame(*FX11, w.sdl);
        x11::WatchTheScreen(w.sdl);
    }

    bool ScreenChanged(const SDL_Event& e) override { return x11::IsScreenChange(e); }
    void WindowGone(TSdlWindow& w) override { FFrameSource.erase(&w); }

    // SDL has waited for the window to be mapped, and the window manager
    // placed and sized it before that; but SDL takes that in only with the
    // events it reads next, after the round trips of every other event the
    // mapping brought. The first frame need not wait for them: the place and
    // size are read from the server instead.
    void WindowShown(TSdlWindow& w) override {
        if (!SdlVouchesFor(TSdlAssumption::ShowWaitsForTheMap)) return;
        TX11Geometry g;
        if (ReadX11Geometry(*FX11, w.sdl, g)) w.knownArea = TClientArea{g.left, g.top, g.width, g.height};
    }

    bool PlaceWindow(TSdlWindow& w, bool move, int left, int top, int width, int height) override {
        if (!SdlVouchesFor(TSdlAssumption::PlacementWaits)) return false;
        MoveResizeX11Window(*FX11, w.sdl, move, left, top, width, height);
        if (w.knownArea) {
            w.knownArea->width = width;
            w.knownArea->height = height;
        }
        return true;
    }

    // SDL_MaximizeWindow and SDL_RestoreWindow do nothing when SDL's own flag
    // already shows the state asked for (SDL 2.26.5). SDL sets that flag as it
    // sends a request, and again from each report of the window manager's it
    // reads; a report of an earlier request read after a newer one was sent
    // shows the state the window is about to leave. With requests in quick
    // succession SDL would then drop the next one, which asks for that state,
    // and the window would end one request short.
    bool RequestMaximized(TSdlWindow& w, bool maximized) override {
        return RequestX11Maximized(*FX11, w.sdl, maximized);
    }

    bool FrameBeforeShowing(TSdlWindow& w, int waitMs, TFrameExtents& frame) override {
        frame = {};
        switch (FrameSourceOf(w)) {
        case TX11FrameSource::Asked:
            if (!WaitForX11Frame(*FX11, w.sdl, waitMs, w.knownFrame)) return false;
            frame = w.knownFrame;
            return true;
        case TX11FrameSource::OnceMapped: return false;
        case TX11FrameSource::NoWindowManager:
        case TX11FrameSource::Never: return true;
        }
        return true;
    }

    bool WaitForFrame(TSdlWindow& w, int waitMs, TFrameExtents& frame) override {
        frame = {};
        if (!WaitForX11Frame(*FX11, w.sdl, waitMs, w.knownFrame)) return false;
        frame = w.knownFrame;
        return frame.top || frame.left || frame.bottom || frame.right;
    }

    std::optional<TKeyCharacters> KeyCharacters(const SDL_Event& e) override {
        if (!FReadsKeys) return std::nullopt;
        if (e.type == SDL_SYSWMEVENT) FX11->NoteEvent(e);
        if (e.type != SDL_KEYDOWN && e.type != SDL_KEYUP) return std::nullopt;
        const std::optional<TX11KeyCharacters> c = FX11->KeyCharactersOf(e.key);
        if (!c) return std::nullopt;
        return TKeyCharacters{static_cast<SDL_Keycode>(c->unshifted), static_cast<SDL_Keycode>(c->shifted)};
    }

    // The watch must not outlive the connection it polls.
    void Closing() override { FX11->Closing(); }

private:
    TX11FrameSource FrameSourceOf(const TSdlWindow& w) const {
        const auto it = FFrameSource.find(&w);
        return it == FFrameSource.end() ? TX11FrameSource::Never : it->second;
    }

    std::unique_ptr<TX11Connection> FX11;
    const bool FReadsKeys;
    std::map<const TSdlWindow*, TX11FrameSource> FFrameSource;
};

std::string WaylandLostDetail() { return "(the Wayland compositor went away)"; }

class TWaylandPath final : public TDriverPath {
public:
    explicit TWaylandPath(const std::string& program)
        : FWatch(TPlatformError{TPlatformFailure::DisplayLost, WaylandLostDetail()}.Line(program)) {}

    TVideoDriver Driver() const override { return TVideoDriver::Wayland; }
    std::string LostDetail() const override { return WaylandLostDetail(); }

    void WindowCreated(TSdlWindow& w) override { FWatch.Watch(w.sdl); }

    // SDL reports a compositor that went away as a quit event, which would
    // otherwise read as a request to end the program. Where that is not
    // known of the running SDL, the connection is asked after every pump.
    // Once the loss is found the loop ends the program, and the watch stands
    // down.
    bool DisplayLost(const SDL_Event* event, SDL_Window* window) override {
        const bool quit = event && event->type == SDL_QUIT;
        const bool ask = SdlVouchesFor(TSdlAssumption::WaylandLossIsAQuit) ? quit : (quit || !event);
        if (!ask || !WaylandConnectionLost(window)) return false;
        FWatch.StandDown();
        return true;
    }

    void Closing() override { FWatch.StandDown(); }

private:
    TWaylandWatch FWatch;
};

}  // namespace

std::unique_ptr<TX11Connection> PrepareTheVideo(const std::string& program) {
    ReadSdlVersion();
    // OpenGL on X11 through EGL rather than GLX: SDL's GLX set-up makes a
    // context of its own, on a window of its own, only to read the
    // extensions, and throws both away (some 10 to 15 ms of each start with
    // Mesa's software driver); its EGL set-up makes none. A user's
    // SDL_VIDEO_X11_FORCE_EGL still decides, and SDL_OPENGL_LIBRARY, which
    // names a GLX library, keeps GLX.
    if (SdlVouchesFor(TSdlAssumption::EglOnX11) && !SDL_getenv("SDL_OPENGL_LIBRARY"))
        SDL_SetHint(SDL_HINT_VIDEO_X11_FORCE_EGL, "1");
    // On Wayland, libdecor asks the compositor for its decorations and draws
    // them itself where the compositor answers that the client should (SDL
    // left to itself asks through xdg-decoration first, and on that answer
    // loses the window: SdlAssumptions.h, ClientSideAnswerLosesTheWindow).
    SDL_SetHint(SDL_HINT_VIDEO_WAYLAND_PREFER_LIBDECOR, "1");
    return std::make_unique<TX11Connection>(
        program, TPlatformError{TPlatformFailure::DisplayLost, X11LostDetail()}.Line(program));
}

std::unique_ptr<TDriverPath> PathOfTheRunningDriver(std::unique_ptr<TX11Connection> x11, const std::string& program) {
    switch (RunningDriver()) {
    case TVideoDriver::X11: return std::make_unique<TX11Path>(std::move(x11));
    case TVideoDriver::Wayland: return std::make_unique<TWaylandPath>(program);
    case TVideoDriver::Offscreen:
    case TVideoDriver::Other: return std::make_unique<TDriverPath>();
    }
    return std::make_unique<TDriverPath>();
}

}  // namespace vexlor
