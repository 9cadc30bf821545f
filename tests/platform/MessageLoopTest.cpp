// Timers and messages through the message loop (offscreen video).
#include <gtest/gtest.h>

#include <SDL.h>

#include <string>
#include <thread>
#include <vector>

#include "ExtCtrls.h"
#include "Forms.h"
#include "MessageLoop.h"
#include "PlatformWindow.h"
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

TEST_F(MessageLoopTest, AStallGivesOneTickNotABurst) {
    TTimer timer(nullptr);
    int ticks = 0;
    timer.OnTimer = [&](TObject* sender) {
        EXPECT_EQ(sender, &timer);
        ++ticks;
    };
    timer.SetInterval(10);
    std::this_thread::sleep_for(std::chrono::milliseconds(120));
    Application->ProcessMessages();
    EXPECT_EQ(ticks, 1);
}

TEST_F(MessageLoopTest, DisabledOrZeroIntervalTimersNeverTick) {
    TTimer disabled(nullptr);
    TTimer zero(nullptr);
    int ticks = 0;
    disabled.OnTimer = zero.OnTimer = [&](TObject*) { ++ticks; };
    disabled.SetInterval(5);
    disabled.SetEnabled(false);
    zero.SetInterval(0);
    std::this_thread::sleep_for(std::chrono::milliseconds(30));
    Application->ProcessMessages();
    EXPECT_EQ(ticks, 0);
}

TEST_F(MessageLoopTest, DisablingInsideTheHandlerStopsIt) {
    TTimer timer(nullptr);
    int ticks = 0;
    timer.SetInterval(1);
    timer.OnTimer = [&](TObject*) {
        ++ticks;
        timer.SetEnabled(false);
    };
    for (int i = 0; i < 5; ++i) {
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
        Application->ProcessMessages();
    }
    EXPECT_EQ(ticks, 1);
}

TEST_F(MessageLoopTest, OwnedTimersGoWithTheirOwner) {
    auto* owner = new TComponent(nullptr);
    auto* timer = new TTimer(owner);
    int ticks = 0;
    timer->OnTimer = [&](TObject*) { ++ticks; };
    timer->SetInterval(1);
    delete owner;  // destroys the timer, which must leave the loop
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
    Application->ProcessMessages();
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
    message_loop::Post(form.Handle(), down);
    message_loop::Post(form.Handle(), up);
    Application->ProcessMessages();
    SetMessageBoxHook({});
    EXPECT_EQ(texts, std::vector<std::string>{"zepsute"});
    EXPECT_EQ(form.keyUps, 1);
}

}  // namespace

namespace {

// A shown form that records the messages it gets.
class TRecordingForm : public TForm {
public:
    using TForm::TForm;
    void WndProc(TMessage& Message) override {
        if (Message.Msg >= WM_MOUSEMOVE && Message.Msg <= WM_MOUSEWHEEL) received.push_back(Message);
        TForm::WndProc(Message);
    }
    std::vector<TMessage> received;
};

TEST_F(MessageLoopTest, ABurstOfRealMouseEventsReachesTheFormCollapsed) {
    TRecordingForm form(nullptr);
    form.Show();
    Application->ProcessMessages();
    form.received.clear();
    const Uint32 window = SDL_GetWindowID(form.Handle()->sdl);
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
