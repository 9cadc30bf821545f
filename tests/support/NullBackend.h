// NullBackend.h: a window system for the layer's tests that has no windows at
// all. Windows are plain records (caption, place, size, shown or not);
// input is whatever the test scripts; the clock moves only when the test (or a
// wait of the loop) moves it; boxes record their content and stay open until
// the test dismisses them; each failure a real window system can give can be
// switched on. The layer runs over it exactly as over SDL, so its own rules
// (forms, the loop, timers, boxes, the graphics calls) are tested without a
// display, and without SDL's video.
#pragma once

#include <deque>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "Backend.h"
#include "Forms.h"

namespace vexlor_test {

using namespace vexlor;

struct NullWindow final : TBackendWindow {
    TWindowRequest request;
    std::string caption;
    int left = 0, top = 0, width = 0, height = 0;  // the client area, in desktop units
    bool shown = false, maximized = false, minimized = false;
    bool current = false;                            // its context is current
    int swaps = 0;
};

struct NullBox final : TBackendBox {
    TBoxContent content;
    NullWindow* owner = nullptr;
    bool open = true;
    bool shown = false;
    int left = 0, top = 0, width = 0, height = 0;  // the client area, in desktop units
};

class NullBackend final : public TBackend {
public:
    // ---- what the test sets ----
    TPlatformError startFailure;  // StartVideo's answer
    bool refuseWindows = false;    // CreateWindow gives null
    bool refuseContexts = false;   // CreateContext gives null
    bool refuseCurrent = false;    // MakeCurrent fails
    bool unseen = false;           // a window system nobody sees (ScreenSeen false)
    // The frame a window manager draws around each window it shows; zero:
    // none (and WaitForFrame reports none).
    TFrameExtents frame;
    // The window manager says how wide its frame will be before a window is
    // shown; false: only once it is.
    bool frameBeforeShowing = true;
    // The window manager puts each window it shows with its frame at 0, 0,
    // wherever the window asked to be.
    bool placesWindowsItself = false;
    int screenWidth = 1280, screenHeight = 1024;
    // Drawing pixels per desktop unit of every window: a scaled desktop's.
    double pixelScale = 1;
    // The part of the screen windows may cover; all zero: the whole screen.
    int workLeft = 0, workTop = 0, workWidth = 0, workHeight = 0;
    // The client size every box lays out to, and the frame a window manager
    // draws around a box (a dialog's, of its own); like the windows' frame,
    // said before the box is shown only with frameBeforeShowing.
    int boxWidth = 300, boxHeight = 120;
    TFrameExtents boxFrame;
    // Runs when a box is shown (the test may dismiss it there, or later).
    std::function<void(NullBox&)> onBoxOpened;
    // The clock, in milliseconds; the loop's waits move it on as time would.
    double now = 1000;

    // Input for the next pump: a message for the window (null: the main form,
    // as a request to end the program is), with the keys held.
    void Input(HWND window, const TMessage& msg, TShiftState shift = {});
    // The display goes away at the next pump.
    void LoseDisplay() { loseAtNextPump = true; }
    // The screen changes its size to width x height (its work area the
    // whole of it), as the next pump tells.
    void ChangeScreen(int width, int height);

    // ---- what the test reads ----
    std::vector<std::unique_ptr<NullWindow>> windows;  // every window made, gone ones included
    std::vector<std::unique_ptr<NullBox>> boxes;       // every box opened
    // The operations asked for, in order; the log outlives the backend (the
    // application's end can be read after it).
    std::shared_ptr<std::vector<std::string>> callLog = std::make_shared<std::vector<std::string>>();
    std::vector<std::string>& calls = *callLog;
    bool videoStarted = false, videoStopped = false;
    int pumps = 0;

    NullWindow* WindowOf(HWND owner) const;

    // ---- the contract ----
    TPlatformError StartVideo(const std::string& program) override;
    void StopVideo() override;
    TPlatformError DisplayState() override;
    bool ScreenSeen() override { return !unseen; }
    void ScreenSize(int& width, int& height) override;
    bool WorkArea(int& left, int& top, int& width, int& height) override;
    TBackendWindow* CreateWindow(const TWindowRequest& request) override;
    void DestroyWindow(TBackendWindow* w) override;
    void ShowWindow(TBackendWindow* w) override;
    void HideWindow(TBackendWindow* w) override;
    bool IsShown(TBackendWindow* w) override;
    bool IsMinimized(TBackendWindow* w) override;
    void MaximizeWindow(TBackendWindow* w) override;
    void MinimizeWindow(TBackendWindow* w) override;
    void RestoreWindow(TBackendWindow* w) override;
    void SetCaption(TBackendWindow* w, const std::string& caption) override;
    std::string Caption(TBackendWindow* w) override;
    void ClientPosition(TBackendWindow* w, int& left, int& top) override;
    void ClientSize(TBackendWindow* w, int& width, int& height) override;
    TPixelScale PixelScale(TBackendWindow* w) override;
    void SetClientSize(TBackendWindow* w, int width, int height) override;
    void PlaceWindow(TBackendWindow* w, int left, int top, int width, int height) override;
    TFrameExtents FrameExtents(TBackendWindow* w) override;
    bool FrameBeforeShowing(TBackendWindow* w, int waitMs, TFrameExtents& frame) override;
    bool WaitForFrame(TBackendWindow* w, int waitMs, TFrameExtents& frame) override;
    void RequestSurface(const TSurfaceRequest& request) override;
    TBackendContext* CreateContext(TBackendWindow* w) override;
    bool MakeCurrent(TBackendWindow* w, TBackendContext* c) override;
    void DeleteContext(TBackendContext* c) override;
    void SwapBuffers(TBackendWindow* w) override;
    void PumpEvents(int waitMs, const TMessageSink& sink) override;
    double NowMs() override { return now; }
    bool TakeScreenChange() override;
    TBackendBox* OpenBox(TBackendWindow* owner, const TBoxContent& content, TPlatformError& error) override;
    void BoxSize(TBackendBox* box, int& width, int& height) override;
    bool BoxFrameBeforeShowing(TBackendBox* box, int waitMs, TFrameExtents& frame) override;
    bool WaitForBoxFrame(TBackendBox* box, int waitMs, TFrameExtents& frame) override;
    void PlaceBox(TBackendBox* box, int left, int top) override;
    void ShowBox(TBackendBox* box) override;
    bool BoxOpen(TBackendBox* box) override;
    void CloseBox(TBackendBox* box) override;

    TSurfaceRequest surface;  // as last asked for

private:
    struct Pending {
        HWND window;
        TMessage msg;
        TShiftState shift;
    };
    std::deque<Pending> input;
    bool loseAtNextPump = false, lost = false;
    bool screenChangeAtNextPump = false, screenChanged = false;
    int contexts = 0;
};

// An application over a fresh null backend, which the test keeps a hand on.
struct NullApplication {
    NullApplication();
    NullBackend* backend;  // owned by the application
    TApplication application;
};

}  // namespace vexlor_test
