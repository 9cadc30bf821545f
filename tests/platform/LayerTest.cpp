// The layer's own rules on the null backend, with no window system at all:
// the application's lifetime and start, forms and their frames, the
// graphics calls, timers, the loop and its driver, boxes, ending signals and
// a display that goes away. Nothing here starts SDL's video.
#include <SDL.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <csignal>
#include <memory>
#include <string>
#include <vector>

#include "NullBackend.h"
#include "Platform.h"
#include "PlatformState.h"
#include "StandardError.h"
#include "Timers.h"

using namespace vexlor;
using namespace vexlor_test;

namespace {

TMessage Msg(UINT msg, WPARAM wParam = 0, LPARAM lParam = 0) {
    TMessage m;
    m.Msg = msg;
    m.WParam = wParam;
    m.LParam = lParam;
    return m;
}

// A form that records every message it gets.
class TRecordingForm : public TForm {
public:
    using TForm::TForm;
    void WndProc(TMessage& Message) override {
        received.push_back(Message.Msg);
        messages.push_back(Message);
        TForm::WndProc(Message);
    }
    std::vector<UINT> received;
    std::vector<TMessage> messages;
};

class LayerTest : public testing::Test {
protected:
    void TearDown() override { EXPECT_EQ(SDL_WasInit(SDL_INIT_VIDEO), 0u) << "SDL's video was started"; }

    NullApplication app;
    NullBackend& backend = *app.backend;
};

// ---- the application's lifetime -----------------------------------------------

TEST(ApplicationLifetime, TheGlobalPointsToTheLiveApplicationOnly) {
    EXPECT_EQ(Application, nullptr);
    {
        NullApplication app;
        EXPECT_EQ(Application, &app.application);
        EXPECT_THROW(NullApplication second, std::logic_error) << "two at once";
        EXPECT_EQ(Application, &app.application);
    }
    EXPECT_EQ(Application, nullptr);
    NullApplication again;
    EXPECT_EQ(Application, &again.application) << "a fresh one after the first is gone";
}

TEST_F(LayerTest, InitializeReportsADisplayThatCannotBeOpened) {
    backend.startFailure = {TPlatformFailure::NoDisplay, "(DISPLAY=\":199\")"};
    EXPECT_FALSE(Application->Initialize());
    EXPECT_EQ(Application->Failure().Reason, TPlatformFailure::NoDisplay);
    EXPECT_EQ(Application->Failure().Message(), "cannot open a display (DISPLAY=\":199\")");
    // The program carries on: a box goes to standard error, not to the screen.
    EXPECT_EQ(WrittenToStandardError([] { EXPECT_EQ(MessageBoxA(nullptr, "text", "title", MB_OK), IDOK); }),
              "title: text\n");
    EXPECT_TRUE(backend.boxes.empty());
}

TEST(ApplicationLifetime, InitializeStartsTheWindowSystemOnceAndTheEndStopsItAfterTheWindows) {
    std::shared_ptr<std::vector<std::string>> log;
    {
        NullApplication app;
        log = app.backend->callLog;
        ASSERT_TRUE(Application->Initialize());
        EXPECT_FALSE(Application->Failure());
        ASSERT_TRUE(Application->Initialize());
        TRecordingForm* form = nullptr;
        Application->CreateForm(form);
        form->Show();
    }
    const std::vector<std::string>& calls = *log;
    EXPECT_EQ(std::count(calls.begin(), calls.end(), "StartVideo"), 1);
    const auto destroy = std::find(calls.begin(), calls.end(), "DestroyWindow");
    const auto stop = std::find(calls.begin(), calls.end(), "StopVideo");
    ASSERT_NE(destroy, calls.end());
    ASSERT_NE(stop, calls.end());
    EXPECT_LT(destroy, stop) << "the window goes before the window system";
    EXPECT_EQ(SDL_WasInit(SDL_INIT_VIDEO), 0u);
}

// ---- forms: the resource, showing, the frame --------------------------------------

TEST_F(LayerTest, TheResourceHandedDownGivesTheWindowItsPlaceCaptionAndEvents) {
    int keys = 0;
    TFormResource resource;
    resource.Left = 193;
    resource.Top = 169;
    resource.Width = 870;
    resource.Height = 500;
    resource.Caption = "Form1";
    resource.KeyPreview = true;
    resource.BindEvents = [&keys](TForm& f) { f.OnKeyDown = [&keys](TObject*, WORD&, TShiftState) { ++keys; }; };
    TForm withResource(nullptr, &resource);
    TForm without(nullptr);
    EXPECT_EQ(withResource.Caption(), "Form1");
    EXPECT_EQ(withResource.Left(), 193);
    EXPECT_EQ(withResource.Width(), 870);
    EXPECT_TRUE(withResource.KeyPreview());
    TMessage key = Msg(WM_KEYDOWN, 'A');
    withResource.WndProc(key);
    EXPECT_EQ(keys, 1);
    EXPECT_EQ(without.ClientWidth(), 320);
    EXPECT_EQ(without.ClientHeight(), 240);
    EXPECT_FALSE(without.OnKeyDown);
}

struct TWorkArea {
    int left = 0, top = 0, width = 0, height = 0;
};

struct FrameCase {
    const char* name;
    TFrameExtents frame;
    bool frameBeforeShowing;  // the window manager says it before the window is shown
    bool placesItself;        // it puts new windows where it likes
    bool placed;              // the resource gives a position
    std::vector<std::string> showing;  // the placing and showing requests, in order
    int clientWidth, clientHeight;
    TWorkArea workArea = {};  // the part of the screen windows may cover; zero: all of the 1280 x 1024
    int left = 193, top = 169, width = 870, height = 500;  // the outer frame where it ends
    double scale = 1;  // the desktop's drawing pixels per unit
};

// The outer frame, title bar included, ends where the resource says, and the
// client area is fitted into it in one request: before the window is shown
// when the window manager can say how wide its frame will be. On a screen
// too small for it, the frame is kept on the work area, as near the
// resource's place as it fits.
TEST_F(LayerTest, ShowingPutsTheOuterFrameWhereTheResourceSaysInOneRequest) {
    const FrameCase cases[] = {
        {"an 800 x 600 screen", {20, 1, 1, 1}, true, false, true,
         {"PlaceWindow 798x479 at 0,100", "ShowWindow"}, 798, 479, {0, 0, 800, 600}, 0, 100, 800, 500},
        {"a panel along the top of a 1024 x 768 screen", {20, 1, 1, 1}, true, false, true,
         {"PlaceWindow 868x479 at 154,169", "ShowWindow"}, 868, 479, {0, 32, 1024, 736}, 154, 169},
        {"a panel along the left, the resource's place fits", {20, 1, 1, 1}, true, false, true,
         {"PlaceWindow 868x479 at 193,169", "ShowWindow"}, 868, 479, {48, 0, 1232, 1024}},
        {"an 800 x 600 screen without a window manager", {}, true, false, true,
         {"PlaceWindow 800x500 at 0,100", "ShowWindow"}, 800, 500, {0, 0, 800, 600}, 0, 100, 800, 500},
        {"a frame told before showing", {20, 1, 1, 1}, true, false, true,
         {"PlaceWindow 868x479 at 193,169", "ShowWindow"}, 868, 479},
        {"a frame told only once shown", {20, 1, 1, 1}, false, false, true,
         {"ShowWindow", "PlaceWindow 868x479 at 193,169"}, 868, 479},
        {"a window manager placing new windows its own way", {20, 1, 1, 1}, true, true, true,
         {"PlaceWindow 868x479 at 193,169", "ShowWindow", "PlaceWindow 868x479 at 193,169"}, 868, 479},
        {"no window manager, no frame", {}, true, false, true, {"ShowWindow"}, 870, 500},
        {"no position of its own", {20, 1, 1, 1}, true, false, false, {"PlaceWindow 868x479", "ShowWindow"}, 868,
         479},
        // The resource's place and sizes are the desktop's units; the client
        // area is counted in the pixels it draws.
        {"a desktop at scale 2", {20, 1, 1, 1}, true, false, true,
         {"PlaceWindow 868x479 at 193,169", "ShowWindow"}, 1736, 958, {}, 193, 169, 870, 500, 2},
        {"a desktop at scale 1.5", {20, 1, 1, 1}, true, false, true,
         {"PlaceWindow 868x479 at 193,169", "ShowWindow"}, 1302, 719, {}, 193, 169, 870, 500, 1.5},
        {"an 800 x 600 desktop at scale 2", {20, 1, 1, 1}, true, false, true,
         {"PlaceWindow 798x479 at 0,100", "ShowWindow"}, 1596, 958, {0, 0, 800, 600}, 0, 100, 800, 500, 2},
    };
    for (const FrameCase& c : cases) {
        SCOPED_TRACE(c.name);
        backend.frame = c.frame;
        backend.frameBeforeShowing = c.frameBeforeShowing;
        backend.placesWindowsItself = c.placesItself;
        backend.workLeft = c.workArea.left;
        backend.workTop = c.workArea.top;
        backend.workWidth = c.workArea.width;
        backend.workHeight = c.workArea.height;
        backend.pixelScale = c.scale;
        backend.calls.clear();
        TFormResource resource;
        resource.Left = c.placed ? 193 : TBackend::kUndefinedPosition;
        resource.Top = c.placed ? 169 : TBackend::kUndefinedPosition;
        resource.Width = 870;
        resource.Height = 500;
        TRecordingForm form(nullptr, &resource);
        form.Show();
        std::vector<std::string> showing;
        for (const std::string& call : backend.calls)
            if (call.rfind("PlaceWindow", 0) == 0 || call.rfind("SetClient", 0) == 0 || call == "ShowWindow")
                showing.push_back(call);
        EXPECT_EQ(showing, c.showing);
        EXPECT_EQ(form.ClientWidth(), c.clientWidth);
        EXPECT_EQ(form.ClientHeight(), c.clientHeight);
        if (c.placed) {
            EXPECT_EQ(form.Left(), c.left);
            EXPECT_EQ(form.Top(), c.top);
            EXPECT_EQ(form.Width(), c.width);
            EXPECT_EQ(form.Height(), c.height);
        }
        // The window that appears is sized and painted.
        form.received.clear();
        Application->ProcessMessages();
        EXPECT_EQ(form.received, (std::vector<UINT>{WM_SIZE, WM_PAINT}));
    }
}

// On a scaled desktop the form sees its client area in drawing pixels, in
// its size message too, and its requests for a client size go to the window
// system in desktop units.
TEST_F(LayerTest, ClientSizesAreDrawingPixelsAndTheirRequestsDesktopUnits) {
    backend.pixelScale = 2;
    TFormResource resource;
    resource.Left = 193;
    resource.Top = 169;
    resource.Width = 870;
    resource.Height = 500;
    TRecordingForm form(nullptr, &resource);
    form.Show();
    form.messages.clear();
    Application->ProcessMessages();
    ASSERT_FALSE(form.messages.empty());
    EXPECT_EQ(form.messages.front().Msg, static_cast<UINT>(WM_SIZE));
    EXPECT_EQ(form.messages.front().LParam, MAKELPARAM(1740, 1000));
    backend.calls.clear();
    form.SetClientWidth(1000);
    form.SetClientHeight(801);
    EXPECT_EQ(backend.calls, (std::vector<std::string>{"SetClientSize 500x500", "SetClientSize 500x401"}));
    EXPECT_EQ(form.ClientWidth(), 1000);
    EXPECT_EQ(form.ClientHeight(), 802) << "the nearest the desktop's units allow";
    EXPECT_EQ(form.Width(), 500);
}

struct ShowCase {
    int command;
    bool shown, maximized, minimized;
};

// Show commands reach the window, and the window reports them back: on the
// screen only while shown and not minimised.
TEST_F(LayerTest, ShowWindowCommandsReachTheWindow) {
    TRecordingForm form(nullptr);
    EXPECT_FALSE(IsWindowVisible(form.Handle())) << "a window never shown";
    EXPECT_FALSE(IsIconic(form.Handle()));
    const ShowCase cases[] = {
        {SW_SHOWNORMAL, true, false, false}, {SW_SHOWMAXIMIZED, true, true, false},
        {SW_RESTORE, true, false, false},    {SW_MINIMIZE, true, false, true},
        {SW_RESTORE, true, false, false},    {SW_HIDE, false, false, false},
    };
    for (const ShowCase& c : cases) {
        SCOPED_TRACE(c.command);
        EXPECT_TRUE(ShowWindow(form.Handle(), c.command));
        const NullWindow* w = backend.WindowOf(form.Handle());
        ASSERT_NE(w, nullptr);
        EXPECT_EQ(w->shown, c.shown);
        EXPECT_EQ(w->maximized, c.maximized);
        EXPECT_EQ(w->minimized, c.minimized);
        EXPECT_EQ(IsWindowVisible(form.Handle()), c.shown);
        EXPECT_EQ(IsIconic(form.Handle()), c.minimized);
    }
    EXPECT_FALSE(ShowWindow(nullptr, SW_SHOW));
    EXPECT_FALSE(IsWindowVisible(nullptr));
    EXPECT_FALSE(IsIconic(nullptr));
}

// ---- the graphics calls -----------------------------------------------------------

PIXELFORMATDESCRIPTOR OpenGLDescriptor() {
    PIXELFORMATDESCRIPTOR pfd{};
    pfd.nSize = sizeof pfd;
    pfd.nVersion = 1;
    pfd.dwFlags = PFD_SUPPORT_OPENGL | PFD_DRAW_TO_WINDOW | PFD_DOUBLEBUFFER;
    pfd.iPixelType = PFD_TYPE_RGBA;
    pfd.cColorBits = 32;
    pfd.cDepthBits = 16;
    pfd.iLayerType = PFD_MAIN_PLANE;
    return pfd;
}

struct DescriptorCase {
    const char* name;
    void (*spoil)(PIXELFORMATDESCRIPTOR&);
    int format;
};

TEST_F(LayerTest, APixelFormatIsChosenOnlyForAnOpenGLWindowDescriptor) {
    const DescriptorCase cases[] = {
        {"an OpenGL window, double-buffered RGBA", [](PIXELFORMATDESCRIPTOR&) {}, 1},
        {"no OpenGL", [](PIXELFORMATDESCRIPTOR& p) { p.dwFlags &= ~PFD_SUPPORT_OPENGL; }, 0},
        {"not for a window", [](PIXELFORMATDESCRIPTOR& p) { p.dwFlags &= ~PFD_DRAW_TO_WINDOW; }, 0},
        {"a wrong size", [](PIXELFORMATDESCRIPTOR& p) { p.nSize = 12; }, 0},
        {"colour-index pixels", [](PIXELFORMATDESCRIPTOR& p) { p.iPixelType = 1; }, 0},
    };
    TForm form(nullptr);
    HDC dc = GetDC(form.Handle());
    for (const DescriptorCase& c : cases) {
        SCOPED_TRACE(c.name);
        PIXELFORMATDESCRIPTOR pfd = OpenGLDescriptor();
        c.spoil(pfd);
        EXPECT_EQ(ChoosePixelFormat(dc, &pfd), c.format);
    }
    EXPECT_EQ(ChoosePixelFormat(nullptr, nullptr), 0);
    ReleaseDC(form.Handle(), dc);
}

TEST_F(LayerTest, APixelFormatIsSetOnceAndFixesTheSurface) {
    TForm form(nullptr);
    HDC dc = GetDC(form.Handle());
    const PIXELFORMATDESCRIPTOR pfd = OpenGLDescriptor();
    EXPECT_FALSE(SetPixelFormat(dc, 2, &pfd)) << "only format 1 exists";
    EXPECT_TRUE(SetPixelFormat(dc, ChoosePixelFormat(dc, &pfd), &pfd));
    EXPECT_FALSE(SetPixelFormat(dc, 1, &pfd)) << "a second time";
    EXPECT_EQ(backend.surface.red, 8);
    EXPECT_EQ(backend.surface.depth, 16);
    EXPECT_TRUE(backend.surface.doubleBuffer);
    ASSERT_EQ(backend.windows.size(), 1u);
    EXPECT_TRUE(backend.windows[0]->request.opengl);
    ReleaseDC(form.Handle(), dc);
}

TEST_F(LayerTest, ARenderingContextIsCurrentOnlyOnItsOwnWindow) {
    TForm one(nullptr), other(nullptr);
    HDC dc = GetDC(one.Handle());
    HDC otherDc = GetDC(other.Handle());
    const PIXELFORMATDESCRIPTOR pfd = OpenGLDescriptor();
    ASSERT_TRUE(SetPixelFormat(dc, 1, &pfd));
    EXPECT_EQ(wglCreateContext(otherDc), nullptr) << "no pixel format on that window";
    HGLRC rc = wglCreateContext(dc);
    ASSERT_NE(rc, nullptr);
    struct Case {
        const char* name;
        HDC dc;
        HGLRC rc;
        bool made;
    };
    const Case cases[] = {
        {"its own window", dc, rc, true},
        {"another window", otherDc, rc, false},
        {"no context for a window", dc, nullptr, false},
        {"neither: releases the current one", nullptr, nullptr, true},
        {"a context without a window", nullptr, rc, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(wglMakeCurrent(c.dc, c.rc), c.made);
    }
    EXPECT_TRUE(wglMakeCurrent(dc, rc));
    EXPECT_TRUE(SwapBuffers(dc));
    EXPECT_FALSE(SwapBuffers(otherDc)) << "not an OpenGL window";
    EXPECT_EQ(backend.WindowOf(one.Handle())->swaps, 1);
    EXPECT_TRUE(wglDeleteContext(rc));
    EXPECT_FALSE(wglDeleteContext(nullptr));
    EXPECT_EQ(ReleaseDC(other.Handle(), dc), 0) << "another window's device context";
    EXPECT_EQ(ReleaseDC(one.Handle(), dc), 1);
    EXPECT_EQ(ReleaseDC(other.Handle(), otherDc), 1);
}

// ---- timers, on the backend's clock -----------------------------------------------

class TimerTest : public LayerTest {
protected:
    // Moves the clock on in steps, letting the loop run after each.
    void Advance(double ms, double step) {
        for (double done = 0; done < ms; done += step) {
            backend.now += step;
            Application->ProcessMessages();
        }
    }
};

TEST(TimerSchedule, KeepsItsPaceAndNeverCatchesUp) {
    struct Case {
        const char* name;
        double due, now, next;
    };
    const Case cases[] = {
        {"on time", 100, 100, 110},
        {"a little late keeps the pace", 100, 103, 110},
        {"late by exactly one interval", 100, 110, 120},
        {"after a stall, one interval from now", 100, 175, 185},
    };
    for (const Case& c : cases) EXPECT_DOUBLE_EQ(NextTimerDue(c.due, c.now, 10), c.next) << c.name;
}

struct TimerCase {
    const char* name;
    unsigned interval;
    bool enabled;
    double runFor;  // milliseconds
    double step;    // how late the loop looks each time
    int ticks;
};

TEST_F(TimerTest, TimerTicksFollowTheirScheduleWithoutCatchingUp) {
    const TimerCase cases[] = {
        {"a stall gives one tick, not a burst", 10, true, 120, 120, 1},
        // Looks at 1003, 1006, ... 3001: every deadline from 1010 to 3000.
        {"late looks keep the pace of the deadlines", 10, true, 2000, 3, 200},
        {"punctual looks tick once an interval", 10, true, 1000, 1, 100},
        {"a disabled timer never ticks", 5, false, 100, 1, 0},
        {"an interval of 0 never ticks", 0, true, 100, 1, 0},
    };
    for (const TimerCase& c : cases) {
        SCOPED_TRACE(c.name);
        TTimer timer(nullptr);
        int ticks = 0;
        timer.OnTimer = [&](TObject* sender) {
            EXPECT_EQ(sender, &timer);
            ++ticks;
        };
        timer.SetInterval(c.interval);
        timer.SetEnabled(c.enabled);
        Advance(c.runFor, c.step);
        EXPECT_EQ(ticks, c.ticks);
    }
}

TEST_F(TimerTest, DisablingInsideTheHandlerStopsIt) {
    TTimer timer(nullptr);
    int ticks = 0;
    timer.SetInterval(1);
    timer.OnTimer = [&](TObject*) {
        ++ticks;
        timer.SetEnabled(false);
    };
    Advance(20, 2);
    EXPECT_EQ(ticks, 1);
}

TEST_F(TimerTest, AChangedIntervalRestartsTheCountdown) {
    TTimer timer(nullptr);
    std::vector<double> at;
    timer.OnTimer = [&](TObject*) { at.push_back(backend.now); };
    timer.SetInterval(10);
    Advance(5, 1);
    timer.SetInterval(20);  // from 1005: next at 1025, 1045
    Advance(45, 1);
    EXPECT_EQ(at, (std::vector<double>{1025, 1045}));
}

TEST_F(TimerTest, OwnedTimersGoWithTheirOwner) {
    auto* owner = new TComponent(nullptr);
    auto* timer = new TTimer(owner);
    int ticks = 0;
    timer->OnTimer = [&](TObject*) { ++ticks; };
    timer->SetInterval(1);
    delete owner;  // destroys the timer, which must leave the loop
    Advance(5, 1);
    EXPECT_EQ(ticks, 0);
}

// The loop waits no longer than until the soonest timer is due, whichever
// timer was made first: a 10 ms timer beside a 1 s one still ticks every
// 10 ms. The null clock moves only by the loop's waits, so each tick comes
// exactly when the loop woke for it.
TEST(TimerWaits, TheLoopWakesForTheSoonestOfSeveralTimers) {
    struct Case {
        const char* name;
        std::vector<unsigned> intervals;  // in the order the timers are made
    };
    const Case cases[] = {
        {"10 ms made before 1 s", {10, 1000}},
        {"10 ms made after 1 s", {1000, 10}},
        {"three, the soonest made last", {1000, 250, 10}},
        {"three, the soonest in the middle", {250, 10, 1000}},
    };
    constexpr double kRunFor = 2000;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        NullApplication app;
        ASSERT_TRUE(Application->Initialize());
        const double start = app.backend->now;
        std::vector<std::unique_ptr<TTimer>> timers;
        std::vector<std::vector<double>> ticks(c.intervals.size());  // milliseconds after the start
        for (std::size_t i = 0; i < c.intervals.size(); ++i) {
            timers.push_back(std::make_unique<TTimer>(nullptr));
            timers[i]->SetInterval(c.intervals[i]);
            timers[i]->OnTimer = [&, i](TObject*) {
                const double at = app.backend->now - start;
                if (at >= kRunFor) Application->Terminate();
                else ticks[i].push_back(at);
            };
        }
        EXPECT_EQ(Platform().loop.MillisecondsToNextTimer(),
                  static_cast<int>(*std::min_element(c.intervals.begin(), c.intervals.end())));
        Application->Run();
        for (std::size_t i = 0; i < c.intervals.size(); ++i) {
            std::vector<double> expected;
            for (double at = c.intervals[i]; at < kRunFor; at += c.intervals[i]) expected.push_back(at);
            EXPECT_EQ(ticks[i], expected) << "the " << c.intervals[i] << " ms timer";
        }
    }
}

// Run waits for the next tick (the null clock moves while it waits) and
// ends when the main form closes.
TEST_F(TimerTest, RunWaitsForTheTimersAndEndsWithTheMainForm) {
    ASSERT_TRUE(Application->Initialize());
    TRecordingForm* form = nullptr;
    Application->CreateForm(form);
    TTimer timer(nullptr);
    int ticks = 0;
    timer.SetInterval(10);
    timer.OnTimer = [&](TObject*) {
        if (++ticks == 5) form->Close();
    };
    const double start = backend.now;
    Application->Run();
    EXPECT_EQ(ticks, 5);
    EXPECT_GE(backend.now - start, 50);
    EXPECT_TRUE(Application->Terminated());
    EXPECT_EQ(Application->ExitCode(), 0);
}

// ---- the loop -----------------------------------------------------------------

// A form whose handling of one message throws.
class TThrowingForm : public TForm {
public:
    using TForm::TForm;
    void WndProc(TMessage& Message) override {
        if (Message.Msg == WM_KEYDOWN) throw Exception("zepsute");
        if (Message.Msg == WM_KEYUP) ++keyUps;
        TForm::WndProc(Message);
    }
    int keyUps = 0;
};

TEST_F(LayerTest, AnExceptionInAHandlerIsShownAndTheLoopGoesOn) {
    std::vector<std::string> texts;
    SetMessageBoxHook([&](const std::string&, const std::string& text) { texts.push_back(text); });
    TThrowingForm form(nullptr);
    ASSERT_TRUE(Application->Initialize());
    backend.Input(form.Handle(), Msg(WM_KEYDOWN));
    backend.Input(form.Handle(), Msg(WM_KEYUP));
    Application->ProcessMessages();
    SetMessageBoxHook({});
    EXPECT_EQ(texts, std::vector<std::string>{"zepsute"});
    EXPECT_EQ(form.keyUps, 1);
}

TEST_F(LayerTest, KeysReachTheHandlerWithTheKeysHeldWhenTheyWereTyped) {
    ASSERT_TRUE(Application->Initialize());
    TRecordingForm form(nullptr);
    std::vector<TShiftState> seen;
    form.OnKeyDown = [&](TObject*, WORD&, TShiftState shift) { seen.push_back(shift); };
    backend.Input(form.Handle(), Msg(WM_KEYDOWN, 'A'), TShiftState() << ssShift);
    backend.Input(form.Handle(), Msg(WM_KEYDOWN, 'B'));
    backend.Input(form.Handle(), Msg(WM_KEYDOWN, 'C'), TShiftState() << ssCtrl << ssLeft);
    Application->ProcessMessages();
    ASSERT_EQ(seen.size(), 3u);
    EXPECT_EQ(seen[0], TShiftState() << ssShift);
    EXPECT_TRUE(seen[1].Empty());
    EXPECT_EQ(seen[2], TShiftState() << ssCtrl << ssLeft);
}

// ---- message boxes ----------------------------------------------------------------

TEST(BoxWithoutDisplay, ReturnsAtOnceWithItsTextOnStandardErrorUnlessTheDisplayWasLost) {
    struct Case {
        const char* name;
        void (*prepare)(NullApplication&);
        const char* printed;
    };
    const char* const theText = "vexlor: Brak pliku tekstury x.bmp\n";
    const Case cases[] = {
        {"Initialize never called", [](NullApplication&) {}, theText},
        {"Initialize failed",
         [](NullApplication& a) {
             a.backend->startFailure = {TPlatformFailure::NoDisplay, ""};
             EXPECT_FALSE(Application->Initialize());
         },
         theText},
        {"a display nobody sees (SDL's offscreen and dummy drivers)",
         [](NullApplication& a) {
             a.backend->unseen = true;
             EXPECT_TRUE(Application->Initialize());
             EXPECT_FALSE(Application->ScreenSeen());
         },
         theText},
        {"the display went away",
         [](NullApplication& a) {
             EXPECT_TRUE(Application->Initialize());
             a.backend->LoseDisplay();
             Application->ProcessMessages();
         },
         ""},  // the lost display's one line is all the program says
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        NullApplication app;
        c.prepare(app);
        const std::string printed = WrittenToStandardError(
            [] { EXPECT_EQ(MessageBoxA(nullptr, "Brak pliku tekstury x.bmp", "vexlor", MB_OK), IDOK); });
        EXPECT_EQ(printed, c.printed);
        EXPECT_TRUE(app.backend->boxes.empty());
    }
    // No application at all: a tool that only loads pictures.
    EXPECT_EQ(WrittenToStandardError([] { EXPECT_EQ(MessageBoxA(nullptr, "tekst", "tytuł", MB_ICONSTOP), IDOK); }),
              "tytuł: tekst\n");
}

// A program that goes on after Initialize's false (or never called it, and
// its forms found no display) has nothing to wait for: Run returns at once
// with a non-zero code, having waited on no clock.
TEST(RunWithoutDisplay, ReturnsAtOnceWithCodeOne) {
    for (const bool initializeFirst : {true, false}) {
        SCOPED_TRACE(initializeFirst ? "after Initialize's false" : "without Initialize");
        NullApplication app;
        app.backend->startFailure = {TPlatformFailure::NoDisplay, ""};
        if (initializeFirst) {
            EXPECT_FALSE(Application->Initialize());
        }
        TForm* form = nullptr;
        Application->CreateForm(form);
        TTimer timer(nullptr);  // a timer would keep a loop waiting
        timer.SetInterval(10);
        timer.SetEnabled(true);
        const double before = app.backend->now;
        Application->Run();
        EXPECT_TRUE(Application->Terminated());
        EXPECT_EQ(Application->ExitCode(), 1);
        EXPECT_EQ(app.backend->now, before) << "no wait";
        EXPECT_EQ(app.backend->pumps, 0);
    }
}

TEST_F(LayerTest, ScreenSeenOnlyWithARunningWindowSystemThatShowsItsWindows) {
    EXPECT_FALSE(Application->ScreenSeen()) << "not started";
    ASSERT_TRUE(Application->Initialize());
    EXPECT_TRUE(Application->ScreenSeen());
    backend.unseen = true;
    EXPECT_FALSE(Application->ScreenSeen());
    backend.unseen = false;
    backend.LoseDisplay();
    Application->ProcessMessages();
    EXPECT_FALSE(Application->ScreenSeen()) << "gone";
}

TEST_F(LayerTest, TheHookTakesEveryBoxEvenWithoutADisplay) {
    std::vector<std::string> seen;
    SetMessageBoxHook([&](const std::string& title, const std::string& text) { seen.push_back(title + "|" + text); });
    EXPECT_EQ(WrittenToStandardError([] { MessageBoxA(nullptr, "a", "b", MB_OK); }), "");
    SetMessageBoxHook({});
    EXPECT_EQ(seen, std::vector<std::string>{"b|a"});
}

// While a box is open its owner gets no input, but time goes on behind it.
TEST_F(LayerTest, ABoxKeepsItsOwnerDeafAndTheTimersGoing) {
    ASSERT_TRUE(Application->Initialize());
    TRecordingForm owner(nullptr);
    owner.Show();
    Application->ProcessMessages();
    owner.received.clear();
    const UINT input[] = {WM_KEYDOWN,     WM_KEYUP,      WM_SYSKEYDOWN, WM_MOUSEMOVE,   WM_LBUTTONDOWN,
                          WM_LBUTTONUP,   WM_RBUTTONDOWN, WM_RBUTTONUP, WM_MBUTTONDOWN, WM_LBUTTONDBLCLK,
                          WM_MOUSEWHEEL};
    TTimer timer(nullptr);
    int ticks = 0;
    timer.SetInterval(10);
    timer.OnTimer = [&](TObject*) { ++ticks; };
    backend.onBoxOpened = [&](NullBox& box) {
        for (UINT m : input) backend.Input(owner.Handle(), Msg(m));
        backend.Input(owner.Handle(), Msg(WM_PAINT));
        // The user reads for a while, then dismisses it.
        timer.OnTimer = [&, &box = box](TObject*) {
            if (++ticks == 3) box.open = false;
        };
    };
    EXPECT_EQ(MessageBoxA(owner.Handle(), "Tekst", "Tytuł", MB_ICONINFORMATION), IDOK);
    ASSERT_EQ(backend.boxes.size(), 1u);
    EXPECT_EQ(backend.boxes[0]->content.Title, "Tytuł");
    EXPECT_EQ(backend.boxes[0]->content.Icon, TBoxIcon::Information);
    EXPECT_EQ(backend.boxes[0]->owner, backend.WindowOf(owner.Handle()));
    EXPECT_EQ(ticks, 3);
    EXPECT_EQ(owner.received, std::vector<UINT>{WM_PAINT}) << "only the paint gets through";
    // Closed, the owner hears again.
    backend.Input(owner.Handle(), Msg(WM_MOUSEWHEEL));
    Application->ProcessMessages();
    EXPECT_EQ(owner.received.back(), WM_MOUSEWHEEL);
}

// Terminate is a quit request too: the box open now ends, its loop returns,
// and so does Run, with nobody dismissing the box.
TEST_F(LayerTest, TerminateWithABoxOpenEndsTheBoxAndTheRun) {
    ASSERT_TRUE(Application->Initialize());
    TRecordingForm* form = nullptr;
    Application->CreateForm(form);
    TTimer timer(nullptr);
    timer.SetInterval(10);
    int ticks = 0;
    bool boxReturned = false;
    NullBox* open = nullptr;
    backend.onBoxOpened = [&](NullBox& box) { open = &box; };
    timer.OnTimer = [&](TObject*) {
        ++ticks;
        if (ticks == 1) {
            MessageBoxA(form->Handle(), "Tekst", "Tytuł", MB_ICONINFORMATION);  // ticks go on behind it
            boxReturned = true;
        }
        if (ticks == 3) Application->Terminate();
        if (ticks == 100 && open) open->open = false;  // only so that the test ends when Terminate did not
    };
    Application->Run();
    EXPECT_TRUE(boxReturned);
    EXPECT_LT(ticks, 100) << "the box stayed open until it was dismissed";
    EXPECT_EQ(backend.boxes.size(), 1u);
    EXPECT_EQ(std::count(backend.calls.begin(), backend.calls.end(), "CloseBox"), 1) << "the box is closed";
    EXPECT_TRUE(Application->Terminated());
    EXPECT_EQ(Application->ExitCode(), 0);
}

struct BoxPlaceCase {
    const char* name;
    TFrameExtents frame;      // the window manager's, around the owner and around the box
    bool frameBeforeShowing;  // it says it before the box is shown
    bool ownerShown;
    std::vector<std::string> placing;  // the box's placing and showing requests, in order
    int left, top;                     // where the box's client area ends
    TWorkArea workArea = {};           // zero: all of the 1280 x 1024 screen
    int boxWidth = 300, boxHeight = 120;
    double scale = 1;
};

// The box's frame, title bar included, is centred on its owner's frame
// (193,169, 870 x 500: its centre 628,419), or on the work area without an
// owner on the screen, and kept whole on the work area. A window manager
// takes the place asked for as the frame's, so the box's own frame is
// allowed for: at once where it is told before the box is shown, else once
// the box is shown.
TEST_F(LayerTest, ABoxIsCentredByItsFrameOnItsOwnersFrameAndKeptOnTheWorkArea) {
    const TFrameExtents frame{20, 1, 1, 1};
    const BoxPlaceCase cases[] = {
        {"a frame told before showing", frame, true, true, {"PlaceBox 477,348", "ShowBox"}, 478, 368},
        {"a frame told only once shown", frame, false, true, {"PlaceBox 478,359", "ShowBox", "PlaceBox 477,348"},
         478, 368},
        {"no window manager, no frames", {}, true, true, {"PlaceBox 478,359", "ShowBox"}, 478, 359},
        {"no owner on the screen: the work area's middle", frame, true, false, {"PlaceBox 489,441", "ShowBox"},
         490, 461},
        {"no owner, a panel along the top", frame, true, false, {"PlaceBox 489,457", "ShowBox"}, 490, 477,
         {0, 32, 1280, 992}},
        // The owner is kept on the 800 x 600 work area at 0,100, 800 x 500;
        // the box's frame, 702 x 581, would end 41 below the screen.
        {"a box too tall for the middle of its owner on an 800 x 600 screen", frame, true, true,
         {"PlaceBox 49,19", "ShowBox"}, 50, 39, {0, 0, 800, 600}, 700, 560},
        {"the same, the frame told once shown", frame, false, true,
         {"PlaceBox 50,40", "ShowBox", "PlaceBox 49,19"}, 50, 39, {0, 0, 800, 600}, 700, 560},
        // The owner's client area is counted in drawing pixels, places in
        // desktop units.
        {"a desktop at scale 2", frame, true, true, {"PlaceBox 477,348", "ShowBox"}, 478, 368, {}, 300, 120, 2},
    };
    for (const BoxPlaceCase& c : cases) {
        SCOPED_TRACE(c.name);
        backend.frame = backend.boxFrame = c.frame;
        backend.frameBeforeShowing = c.frameBeforeShowing;
        backend.workLeft = c.workArea.left;
        backend.workTop = c.workArea.top;
        backend.workWidth = c.workArea.width;
        backend.workHeight = c.workArea.height;
        backend.boxWidth = c.boxWidth;
        backend.boxHeight = c.boxHeight;
        backend.pixelScale = c.scale;
        TFormResource resource;
        resource.Left = 193;
        resource.Top = 169;
        resource.Width = 870;
        resource.Height = 500;
        TRecordingForm owner(nullptr, &resource);
        if (c.ownerShown) owner.Show();
        backend.calls.clear();
        backend.onBoxOpened = [](NullBox& box) { box.open = false; };
        MessageBoxA(owner.Handle(), "Tekst", "Tytuł", MB_ICONINFORMATION);
        std::vector<std::string> placing;
        for (const std::string& call : backend.calls)
            if (call.rfind("PlaceBox", 0) == 0 || call == "ShowBox") placing.push_back(call);
        EXPECT_EQ(placing, c.placing);
        ASSERT_FALSE(backend.boxes.empty());
        EXPECT_EQ(backend.boxes.back()->left, c.left);
        EXPECT_EQ(backend.boxes.back()->top, c.top);
    }
}

// A screen that shrinks under an open box (xrandr) leaves the box's button
// off it unless the box moves: it is placed again on the work area as the
// screen is now. Once closed it is placed no more.
TEST_F(LayerTest, AnOpenBoxMovesOntoAScreenThatShrank) {
    ASSERT_TRUE(Application->Initialize());
    backend.frame = backend.boxFrame = {20, 1, 1, 1};
    TFormResource resource;
    resource.Left = 193;
    resource.Top = 169;
    resource.Width = 870;
    resource.Height = 500;
    TRecordingForm owner(nullptr, &resource);
    owner.Show();
    TTimer timer(nullptr);
    timer.SetInterval(10);
    int ticks = 0;
    backend.onBoxOpened = [&](NullBox& box) {
        backend.calls.clear();
        backend.ChangeScreen(640, 480);
        timer.OnTimer = [&, &box = box](TObject*) {
            if (++ticks == 3) box.open = false;
        };
    };
    EXPECT_EQ(MessageBoxA(owner.Handle(), "Tekst", "Tytuł", MB_ICONINFORMATION), IDOK);
    std::vector<std::string> placing;
    for (const std::string& call : backend.calls)
        if (call.rfind("PlaceBox", 0) == 0) placing.push_back(call);
    // The frame, 302 x 141, against the right and bottom edges.
    EXPECT_EQ(placing, std::vector<std::string>{"PlaceBox 338,339"});
    const NullBox& box = *backend.boxes.back();
    EXPECT_EQ(box.left, 339);
    EXPECT_EQ(box.top, 359);
    backend.calls.clear();
    backend.ChangeScreen(320, 240);
    Application->ProcessMessages();
    EXPECT_EQ(std::count_if(backend.calls.begin(), backend.calls.end(),
                            [](const std::string& call) { return call.rfind("PlaceBox", 0) == 0; }),
              0)
        << "a closed box placed again";
}

TEST_F(LayerTest, ShowMessageIsADialogOfTheMainWindowOnceThatIsShown) {
    ASSERT_TRUE(Application->Initialize());
    TRecordingForm* main = nullptr;
    Application->CreateForm(main);
    backend.onBoxOpened = [](NullBox& box) { box.open = false; };
    ShowMessage("at start-up");
    main->Show();
    ShowMessage("later");
    ASSERT_EQ(backend.boxes.size(), 2u);
    EXPECT_EQ(backend.boxes[0]->owner, nullptr) << "no window to stand on yet";
    EXPECT_EQ(backend.boxes[1]->owner, backend.WindowOf(main->Handle()));
    EXPECT_EQ(backend.boxes[1]->content.Title, Application->Title());
}

// ---- ending: signals, the display -------------------------------------------------

struct SignalCase {
    const char* name;
    int signal;
};

TEST(EndingSignals, EachEndsTheRunThroughTheMainFormsCloseWithCodeZero) {
    const SignalCase cases[] = {
        {"SIGTERM", SIGTERM}, {"SIGINT", SIGINT}, {"SIGHUP: the terminal closed", SIGHUP}, {"SIGQUIT", SIGQUIT}};
    for (const SignalCase& c : cases) {
        SCOPED_TRACE(c.name);
        struct sigaction before{};
        sigaction(c.signal, nullptr, &before);
        {
            NullApplication app;
            ASSERT_TRUE(Application->Initialize());
            TRecordingForm* form = nullptr;
            Application->CreateForm(form);
            TTimer timer(nullptr);
            timer.SetInterval(10);
            int ticks = 0;
            timer.OnTimer = [&](TObject*) {
                if (++ticks == 2) std::raise(c.signal);
                if (ticks == 3) std::raise(c.signal);  // a second one changes nothing
                if (ticks > 100) Application->Terminate();
            };
            Application->Run();
            EXPECT_LT(ticks, 5) << "the signal did not end the run";
            EXPECT_NE(std::find(form->received.begin(), form->received.end(), WM_CLOSE), form->received.end());
            EXPECT_EQ(Application->ExitCode(), 0);
            std::raise(c.signal);  // during the teardown: nothing
        }
        struct sigaction after{};
        sigaction(c.signal, nullptr, &after);
        EXPECT_EQ(after.sa_handler, SIG_IGN) << "ending, the program ignores the signal to its very end";
        sigaction(c.signal, &before, nullptr);
    }
}

TEST(EndingSignals, TheDispositionsComeBackAfterARunNoSignalEnded) {
    struct sigaction before{};
    sigaction(SIGTERM, nullptr, &before);
    {
        NullApplication app;
        struct sigaction during{};
        sigaction(SIGTERM, nullptr, &during);
        EXPECT_NE(during.sa_handler, before.sa_handler);
    }
    struct sigaction after{};
    sigaction(SIGTERM, nullptr, &after);
    EXPECT_EQ(after.sa_handler, before.sa_handler);
}

TEST_F(LayerTest, SigpipeIsIgnoredWhileTheApplicationLives) {
    std::raise(SIGPIPE);  // would end the test program otherwise
    SUCCEED();
}

TEST_F(LayerTest, ALostDisplayEndsTheRunAndEveryOpenBoxWithCodeOne) {
    ASSERT_TRUE(Application->Initialize());
    TRecordingForm* form = nullptr;
    Application->CreateForm(form);
    TTimer timer(nullptr);
    timer.SetInterval(10);
    int ticks = 0;
    bool boxReturned = false;
    timer.OnTimer = [&](TObject*) {
        if (++ticks != 2) return;
        timer.SetEnabled(false);
        backend.onBoxOpened = [&](NullBox&) { backend.LoseDisplay(); };
        MessageBoxA(form->Handle(), "F1", "TVexlor", MB_ICONINFORMATION);
        boxReturned = true;
    };
    Application->Run();
    EXPECT_TRUE(boxReturned);
    ASSERT_EQ(backend.boxes.size(), 1u);
    EXPECT_EQ(Application->Failure().Reason, TPlatformFailure::DisplayLost);
    EXPECT_EQ(Application->ExitCode(), 1);
    EXPECT_TRUE(Application->Terminated());
    EXPECT_EQ(std::find(form->received.begin(), form->received.end(), WM_CLOSE), form->received.end())
        << "the form is not asked to close: there is no display to close it on";
    delete form;  // posts its quit with code 0
    EXPECT_EQ(Application->ExitCode(), 1) << "the lost display still decides the code";
}

}  // namespace
