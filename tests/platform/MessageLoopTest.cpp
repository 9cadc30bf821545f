// Real SDL events and a real message box through the message loop (offscreen
// video). The loop's own rules are tested on the null backend (LayerTest.cpp).
#include <gtest/gtest.h>

#include <SDL.h>

#include <string>
#include <vector>

#include "Dialogs.h"
#include "ExtCtrls.h"
#include "Forms.h"
#include "SdlTestEvents.h"

using namespace vexlor;

namespace {

class MessageLoopTest : public testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(Application->Initialize());
        Application->ProcessMessages();
    }
    TApplication application;
};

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
    form.SetCaption("mouse burst");
    form.Show();
    Application->ProcessMessages();
    form.received.clear();
    const Uint32 window = SdlWindowIdTitled("mouse burst");
    ASSERT_NE(window, 0u);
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
    owner.SetCaption("owner");
    owner.Show();
    Application->ProcessMessages();
    owner.received.clear();
    const Uint32 ownerWindow = SdlWindowIdTitled("owner");
    ASSERT_NE(ownerWindow, 0u);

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
            events = {KeyEvent(SDL_KEYDOWN, SdlWindowIdTitled("Tytuł"), SDL_SCANCODE_RETURN, 0)};
        }
        for (SDL_Event& e : events) SDL_PushEvent(&e);
    };
    MessageBoxA(owner.Handle(), "Tekst", "Tytuł", MB_ICONINFORMATION);

    EXPECT_GE(ticks, 5);
    EXPECT_FALSE(closedOnTheBoxItself) << "Enter typed into the owner did not close the box";
    EXPECT_TRUE(owner.received.empty()) << owner.received.size() << " messages reached the owner, the first "
                                        << std::hex << owner.received.front().Msg;
    EXPECT_EQ(SdlWindowIdTitled("Tytuł"), 0u) << "the box's window is gone";
}

}  // namespace
