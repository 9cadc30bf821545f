// Timers and messages through the message loop (offscreen video).
#include <gtest/gtest.h>

#include <SDL.h>

#include <string>
#include <vector>

#include "Dialogs.h"
#include "ExtCtrls.h"
#include "Forms.h"
#include "SdlTestEvents.h"
#include "TestSeams.h"

using namespace vexlor;

namespace {

class MessageLoopTest : public testing::Test {
protected:
    void SetUp() override {
        platform_testing::ResetApplicationState();
        Application->Initialize();
        Application->ProcessMessages();
    }
};

// The loop's clock, moved by hand: timer tests need no sleeps.
class ManualClockTest : public MessageLoopTest {
protected:
    void SetUp() override {
        MessageLoopTest::SetUp();
        platform_testing::SetClock([this] { return now; });
    }
    void TearDown() override { platform_testing::SetClock({}); }

    // Moves the clock on in steps, letting the loop run after each.
    void Advance(double ms, double step) {
        for (double done = 0; done < ms; done += step) {
            now += step;
            Application->ProcessMessages();
        }
    }

    double now = 1000;
};

struct TimerCase {
    const char* name;
    unsigned interval;
    bool enabled;
    double runFor;  // milliseconds
    double step;    // how late the loop looks each time
    int ticks;
};

TEST_F(ManualClockTest, TimerTicksFollowTheirScheduleWithoutCatchingUp) {
    const TimerCase cases[] = {
        {"a stall gives one tick, not a burst", 10, true, 120, 120, 1},
        {"late looks keep the pace of the deadlines", 10, true, 2000, 3, 199},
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
        EXPECT_NEAR(ticks, c.ticks, 1);
    }
}

TEST_F(ManualClockTest, DisablingInsideTheHandlerStopsIt) {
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

TEST_F(ManualClockTest, AChangedIntervalRestartsTheCountdown) {
    TTimer timer(nullptr);
    std::vector<double> at;
    timer.OnTimer = [&](TObject*) { at.push_back(now); };
    timer.SetInterval(10);
    Advance(5, 1);
    timer.SetInterval(20);  // from 1005: next at 1025, 1045
    Advance(45, 1);
    EXPECT_EQ(at, (std::vector<double>{1025, 1045}));
}

TEST_F(ManualClockTest, OwnedTimersGoWithTheirOwner) {
    auto* owner = new TComponent(nullptr);
    auto* timer = new TTimer(owner);
    int ticks = 0;
    timer->OnTimer = [&](TObject*) { ++ticks; };
    timer->SetInterval(1);
    delete owner;  // destroys the timer, which must leave the loop
    Advance(5, 1);
    EXPECT_EQ(ticks, 0);
}

}  // namespace

namespace {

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

TEST_F(MessageLoopTest, AnExceptionInAHandlerIsShownAndTheLoopGoesOn) {
    std::vector<std::string> texts;
    SetMessageBoxHook([&](const std::string&, const std::string& text) { texts.push_back(text); });
    TThrowingForm form(nullptr);
    TMessage down, up;
    down.Msg = WM_KEYDOWN;
    up.Msg = WM_KEYUP;
    platform_testing::Post(form.Handle(), down);
    platform_testing::Post(form.Handle(), up);
    Application->ProcessMessages();
    SetMessageBoxHook({});
    EXPECT_EQ(texts, std::vector<std::string>{"zepsute"});
    EXPECT_EQ(form.keyUps, 1);
}

}  // namespace

namespace {

// A shown form that records the key and mouse messages it gets.
class TRecordingForm : public TForm {
public:
    using TForm::TForm;
    void WndProc(TMessage& Message) override {
        if ((Message.Msg >= WM_KEYDOWN && Message.Msg <= WM_SYSKEYUP) ||
            (Message.Msg >= WM_MOUSEMOVE && Message.Msg <= WM_MOUSEWHEEL))
            received.push_back(Message);
        TForm::WndProc(Message);
    }
    std::vector<TMessage> received;
};

TEST_F(MessageLoopTest, ABurstOfRealMouseEventsReachesTheFormCollapsed) {
    TRecordingForm form(nullptr);
    form.Show();
    Application->ProcessMessages();
    form.received.clear();
    const Uint32 window = platform_testing::WindowEventId(form.Handle());
    SDL_Event press = ButtonEvent(SDL_MOUSEBUTTONDOWN, window, SDL_BUTTON_LEFT, 10, 10);
    SDL_PushEvent(&press);
    for (int i = 0; i < 5000; ++i) {
        SDL_Event move = MotionEvent(window, 10 + i % 100, 20, SDL_BUTTON_LMASK);
        SDL_PushEvent(&move);
    }
    SDL_Event release = ButtonEvent(SDL_MOUSEBUTTONUP, window, SDL_BUTTON_LEFT, 50, 20);
    SDL_PushEvent(&release);
    Application->ProcessMessages();

    ASSERT_EQ(form.received.size(), 3u);
    EXPECT_EQ(form.received[0].Msg, WM_LBUTTONDOWN);
    EXPECT_EQ(form.received[0].WParam, MK_LBUTTON);
    EXPECT_EQ(form.received[1].Msg, WM_MOUSEMOVE);
    EXPECT_EQ(form.received[1].LParam, MAKELPARAM(10 + 4999 % 100, 20)) << "the newest move";
    EXPECT_EQ(form.received[2].Msg, WM_LBUTTONUP);
    EXPECT_EQ(form.received[2].WParam, 0u);
}

}  // namespace

namespace {

// A real box, in the application's loop: the timers go on ticking behind it,
// its owner is deaf to the mouse (a click, a move, the wheel), and a key typed
// into the owner is the box's, as for a disabled window: Enter there closes
// the box and reaches nothing else.
TEST_F(MessageLoopTest, ABoxKeepsTheLoopGoingAndItsOwnerDeaf) {
    TRecordingForm owner(nullptr);
    owner.Show();
    Application->ProcessMessages();
    owner.received.clear();
    const Uint32 ownerWindow = platform_testing::WindowEventId(owner.Handle());

    TTimer timer(nullptr);
    int ticks = 0;
    bool closedOnTheBoxItself = false;
    timer.SetInterval(1);
    timer.OnTimer = [&](TObject*) {
        ++ticks;
        std::vector<SDL_Event> events;
        if (ticks == 2) {
            SDL_Event wheel{};
            wheel.type = SDL_MOUSEWHEEL;
            wheel.wheel.windowID = ownerWindow;
            wheel.wheel.y = 1;
            wheel.wheel.preciseY = 1;
            events = {ButtonEvent(SDL_MOUSEBUTTONDOWN, ownerWindow, SDL_BUTTON_LEFT, 10, 10),
                      ButtonEvent(SDL_MOUSEBUTTONUP, ownerWindow, SDL_BUTTON_LEFT, 10, 10),
                      MotionEvent(ownerWindow, 30, 30, 0), wheel};
        } else if (ticks == 5) {
            events = {KeyEvent(SDL_KEYDOWN, ownerWindow, SDL_SCANCODE_RETURN, 0)};
        } else if (ticks == 500) {
            // Only so that the test ends when the owner's Enter was lost.
            closedOnTheBoxItself = true;
            events = {KeyEvent(SDL_KEYDOWN, platform_testing::OpenBoxEventId(), SDL_SCANCODE_RETURN, 0)};
        }
        for (SDL_Event& e : events) SDL_PushEvent(&e);
    };
    MessageBoxA(owner.Handle(), "Tekst", "Tytuł", MB_ICONINFORMATION);

    EXPECT_GE(ticks, 5);
    EXPECT_FALSE(closedOnTheBoxItself) << "Enter typed into the owner did not close the box";
    EXPECT_TRUE(owner.received.empty()) << owner.received.size() << " messages reached the owner, the first "
                                        << std::hex << owner.received.front().Msg;
    EXPECT_EQ(platform_testing::OpenBoxEventId(), 0u);
}

}  // namespace
