// Real SDL events through the message loop (offscreen video); a real box in
// the loop is BoxLoopTest.cpp's, on a real X server, since boxes on a driver
// nobody sees go to standard error. The loop's own rules are tested on the
// null backend (LayerTest.cpp).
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
