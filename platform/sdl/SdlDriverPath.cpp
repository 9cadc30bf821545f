// SdlDriverPath.cpp: the plain path, X11's and Wayland's.
#include "SdlDriverPath.h"

#include <unistd.h>

#include <algorithm>
#include <cstring>
#include <map>
#include <set>
#include <string>

#include "SdlAssumptions.h"
#include "WaylandConnection.h"
#include "X11Dialog.h"
#include "X11Frame.h"

namespace vexlor {

namespace {

// OpenGL on X11 through EGL or GLX, by what each costs where the program
// runs. SDL's GLX set-up makes a context of its own, on a window of its own,
// only to read the extensions, and throws both away (10 to 15 ms of each
// start with Mesa's software driver); its EGL set-up makes none. But the two
// present a frame differently. With a GPU driver, EGL hands the server its
// buffers through DRI3, as GLX does: no copy. With Mesa's software driver
// (no GPU, no DRI3 on the server: Xvfb, Xvnc, a remote display, or
// LIBGL_ALWAYS_SOFTWARE), Mesa 22's EGL sends every frame's image through the
// X socket with PutImage, while its GLX puts it in shared memory (MIT-SHM).
// Maximised on a 3840 x 2160 screen that is 33 MB a frame through the socket:
// measured on two cores with Xvfb, the demo drew 14 to 19 frames a second
// through EGL against 23 to 25 through GLX, and the server spent 0.8 to 1.5
// ms of CPU on each frame against 0.6 to 0.7 (bench/startup, its "maximised"
// case, compares the demo with peers of both kinds). A trade of some 12 ms once against a share of every
// frame loses wherever the window is large, so EGL is taken only where it
// presents without the copy: a render node the program may open, and DRI3
// on the server (asked on a short connection of its own, only where there
// is a render node). Elsewhere SDL's own default, GLX. A user's
// SDL_VIDEO_X11_FORCE_EGL still decides (SDL's hints give way to the
// environment), and SDL_OPENGL_LIBRARY, which names a GLX library, keeps
// GLX. The hint is read when the first OpenGL window is made, after the
// video starts.
bool EglPresentsWithoutACopy() {
    if (const char* software = SDL_getenv("LIBGL_ALWAYS_SOFTWARE");
        software && *software && std::strcmp(software, "0") != 0 && std::strcmp(software, "false") != 0)
        return false;
    bool renderNode = false;
    for (int minor = 128; minor < 136 && !renderNode; ++minor)
        renderNode = access(("/dev/dri/renderD" + std::to_string(minor)).c_str(), R_OK | W_OK) == 0;
    return renderNode && X11ServerOffersDri3(SDL_getenv("DISPLAY"));
}

void ChooseTheX11OpenGLPath() {
    if (!SdlVouchesFor(TSdlAssumption::EglOnX11) || SDL_getenv("SDL_OPENGL_LIBRARY")) return;
    if (SDL_getenv("SDL_VIDEO_X11_FORCE_EGL")) return;  // the user's word
    SDL_SetHint(SDL_HINT_VIDEO_X11_FORCE_EGL, EglPresentsWithoutACopy() ? "1" : "0");
}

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
            // No EGL, or none with a fitting configuration: GLX, then, even
            // where the user asked for EGL (the hint must outweigh the
            // variable).
            SDL_SetHintWithPriority(SDL_HINT_VIDEO_X11_FORCE_EGL, "0", SDL_HINT_OVERRIDE);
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
    void WindowGone(TSdlWindow& w) override {
        FFrameSource.erase(&w);
        FPlaced.erase(&w);
        FMapSent.erase(&w);
    }

    // The map overlaps the first frame's drawing: the window manager maps
    // the window (some 4 ms with openbox) while the frame is drawn, and the
    // wait comes just before the frame's swap, so that the frame still goes
    // to a window that is shown. Only where the frame was known before
    // showing (the window was placed already, and nothing waits for a frame
    // reported once mapped) and for an OpenGL window, whose first frame ends
    // in a swap. Until the map is done the window is where it was placed.
    bool MapWithoutWaiting(TSdlWindow& w) override {
        if (!SdlVouchesFor(TSdlAssumption::ShowWaitsForTheMap) || !w.opengl) return false;
        const TX11FrameSource source = FrameSourceOf(w);
        if (source != TX11FrameSource::Asked && source != TX11FrameSource::NoWindowManager) return false;
        SendX11Map(*FX11, w.sdl);
        FMapSent.insert(&w);
        const auto placed = FPlaced.find(&w);
        if (placed != FPlaced.end() && placed->second.move) {
            const TPlacement& p = placed->second;
            w.knownArea = TClientArea{p.left + w.knownFrame.left, p.top + w.knownFrame.top, p.width, p.height};
        }
        return true;
    }

    void AwaitMap(TSdlWindow& w) override { AwaitX11Map(*FX11, w.sdl); }

    // SDL has waited for the window to be mapped, and the window manager
    // placed and sized it before that; but SDL takes that in only with the
    // events it reads next, after the round trips of every other event the
    // mapping brought. The first frame need not wait for them: the place and
    // size are read from the server instead.
    //
    // A window whose map was sent early was taken to be where it was placed
    // meanwhile; a window manager that put it elsewhere, whatever it asked,
    // is asked once more, as the layer does after a show that waits.
    void WindowShown(TSdlWindow& w) override {
        if (!SdlVouchesFor(TSdlAssumption::ShowWaitsForTheMap)) return;
        TX11Geometry g;
        if (ReadX11Geometry(*FX11, w.sdl, g)) w.knownArea = TClientArea{g.left, g.top, g.width, g.height};
        if (!FMapSent.erase(&w) || !w.knownArea) return;
        const auto placed = FPlaced.find(&w);
        if (placed == FPlaced.end() || !placed->second.move) return;
        const TFrameExtents& f = w.knownFrame;
        if (!f.left && !f.top && !f.right && !f.bottom) return;
        const TPlacement p = placed->second;
        if (w.knownArea->left - w.knownFrame.left != p.left || w.knownArea->top - w.knownFrame.top != p.top)
            PlaceWindow(w, p.move, p.left, p.top, p.width, p.height);
    }

    bool PlaceWindow(TSdlWindow& w, bool move, int left, int top, int width, int height) override {
        if (!SdlVouchesFor(TSdlAssumption::PlacementWaits)) return false;
        FPlaced[&w] = TPlacement{move, left, top, width, height};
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

    // The newest placement asked for, the frame's corner and the client size.
    struct TPlacement {
        bool move = false;
        int left = 0, top = 0, width = 0, height = 0;
    };

    std::unique_ptr<TX11Connection> FX11;
    const bool FReadsKeys;
    std::map<const TSdlWindow*, TX11FrameSource> FFrameSource;
    std::map<const TSdlWindow*, TPlacement> FPlaced;
    std::set<const TSdlWindow*> FMapSent;  // shown without SDL's wait, not yet told it is mapped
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
    case TVideoDriver::X11: ChooseTheX11OpenGLPath(); return std::make_unique<TX11Path>(std::move(x11));
    case TVideoDriver::Wayland: return std::make_unique<TWaylandPath>(program);
    case TVideoDriver::Offscreen:
    case TVideoDriver::Other: return std::make_unique<TDriverPath>();
    }
    return std::make_unique<TDriverPath>();
}

}  // namespace vexlor
