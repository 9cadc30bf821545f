// A real message box in the application's loop, over SDL on a real X server
// (a box on the offscreen driver, which nobody sees, goes to standard error):
// the timers go on behind it and its owner is deaf.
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

class BoxLoopTest : public testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(Application->Initialize());
        ASSERT_TRUE(Application->ScreenSeen());
        Application->ProcessMessages();
    }
    TApplication application;
};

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

}  // namespace

namespace {

// A real box, in the application's loop: the timers go on ticking behind it,
// its owner is deaf to the mouse (a click, a move, the wheel), and a key typed
// into the owner is the box's, as for a disabled window: Enter there closes
// the box and reaches nothing else.
TEST_F(BoxLoopTest, ABoxKeepsTheLoopGoingAndItsOwnerDeaf) {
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
