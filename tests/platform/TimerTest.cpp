// Timers ticking through the message loop (offscreen video, no window needed).
#include <gtest/gtest.h>

#include <SDL.h>

#include <thread>

#include "ExtCtrls.h"
#include "Forms.h"
#include "TestSeams.h"

namespace {

// Runs timers against the real clock: a test sets an interval, sleeps past it and calls
// ProcessMessages, which is where OnTimer fires. The fixture resets the application's shared state
// and initializes it before each test, so nothing carries over from one to the next.
class TimerTest : public testing::Test {
protected:
    void SetUp() override {
        platform_testing::ResetApplicationState();
        Application->Initialize();
        Application->ProcessMessages();
    }
};

TEST_F(TimerTest, AStallGivesOneTickNotABurst) {
    TTimer timer(nullptr);
    int ticks = 0;
    timer.OnTimer = [&](TObject* sender) {
        EXPECT_EQ(sender, &timer);
        ++ticks;
    };
    timer.SetInterval(10);
    // Twelve intervals pass while no messages are processed, yet the handler must run once, not
    // twelve times.
    std::this_thread::sleep_for(std::chrono::milliseconds(120));
    Application->ProcessMessages();
    EXPECT_EQ(ticks, 1);
}

TEST_F(TimerTest, DisabledOrZeroIntervalTimersNeverTick) {
    TTimer disabled(nullptr);
    TTimer zero(nullptr);
    int ticks = 0;
    // One counter serves both timers, so a tick from either fails the test.
    disabled.OnTimer = zero.OnTimer = [&](TObject*) { ++ticks; };
    disabled.SetInterval(5);
    disabled.SetEnabled(false);
    zero.SetInterval(0);
    std::this_thread::sleep_for(std::chrono::milliseconds(30));
    Application->ProcessMessages();
    EXPECT_EQ(ticks, 0);
}

TEST_F(TimerTest, DisablingInsideTheHandlerStopsIt) {
    TTimer timer(nullptr);
    int ticks = 0;
    timer.SetInterval(1);
    timer.OnTimer = [&](TObject*) {
        ++ticks;
        timer.SetEnabled(false);
    };
    // Five rounds give the timer several chances to fire again after its first tick disabled it.
    for (int i = 0; i < 5; ++i) {
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
        Application->ProcessMessages();
    }
    EXPECT_EQ(ticks, 1);
}

TEST_F(TimerTest, OwnedTimersGoWithTheirOwner) {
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
