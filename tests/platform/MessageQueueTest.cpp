// The queue's load rules: how moves, sizes and paints collapse.
#include <gtest/gtest.h>

#include <vector>

#include "MessageQueue.h"

using namespace vexlor;

namespace {

// Posts small series of messages to a TMessageQueue and compares what comes out, in content and
// order. Msg builds an entry, Post and RequestPaint put work in, and Drain empties the queue for
// the checks. The two handles are just distinct numbers, never dereferenced here, and LParam often
// serves as a serial number that shows which post survived a merge.
HWND const kA = reinterpret_cast<HWND>(0x10);
HWND const kB = reinterpret_cast<HWND>(0x20);

TQueuedMessage Msg(HWND w, UINT msg, WPARAM wParam = 0, LPARAM lParam = 0) {
    TQueuedMessage m;
    m.window = w;
    m.msg.Msg = msg;
    m.msg.WParam = wParam;
    m.msg.LParam = lParam;
    return m;
}

// Drain consumes the queue: it takes messages until Next gives none, so pending paints come out as
// well.
std::vector<TQueuedMessage> Drain(TMessageQueue& q) {
    std::vector<TQueuedMessage> out;
    while (auto m = q.Next()) out.push_back(*m);
    return out;
}

TEST(MessageQueue, ABurstOfMovesLeavesOnlyTheNewest) {
    TMessageQueue q;
    // The last pass has i = 4999 and i / 2 = 2499, so both halves of the surviving position must
    // come from the newest move.
    for (int i = 0; i < 5000; ++i) q.Post(Msg(kA, WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(i, i / 2)));
    auto out = Drain(q);
    ASSERT_EQ(out.size(), 1u);
    EXPECT_EQ(out[0].msg.LParam, MAKELPARAM(4999, 2499));
}

TEST(MessageQueue, MovesCollapseOnlyWhenConsecutiveWithTheSameKeyState) {
    TMessageQueue q;
    q.Post(Msg(kA, WM_MOUSEMOVE, MK_LBUTTON, 1));
    q.Post(Msg(kA, WM_MOUSEMOVE, MK_LBUTTON | MK_SHIFT, 2));  // Shift pressed: kept apart
    q.Post(Msg(kA, WM_MOUSEMOVE, MK_LBUTTON | MK_SHIFT, 3));
    q.Post(Msg(kA, WM_LBUTTONUP, 0, 4));                      // a release between moves
    q.Post(Msg(kA, WM_MOUSEMOVE, 0, 5));
    q.Post(Msg(kB, WM_MOUSEMOVE, 0, 6));                      // another window
    auto out = Drain(q);
    // Six posts leave five: 2 and 3 share window and keys, so 3 replaces 2, while 5 and 6 differ
    // in window alone.
    ASSERT_EQ(out.size(), 5u);
    EXPECT_EQ(out[0].msg.LParam, 1);
    EXPECT_EQ(out[1].msg.LParam, 3);
    EXPECT_EQ(out[2].msg.Msg, WM_LBUTTONUP);
    EXPECT_EQ(out[3].msg.LParam, 5);
    EXPECT_EQ(out[4].window, kB);
}

// A quick release and re-press during a drag: the first drag's last move must
// stay before the release, not take the second drag's position.
TEST(MessageQueue, AMoveNeverMergesAcrossARelease) {
    TMessageQueue q;
    q.Post(Msg(kA, WM_MOUSEMOVE, MK_LBUTTON, 1));
    q.Post(Msg(kA, WM_LBUTTONUP, 0, 2));
    q.Post(Msg(kA, WM_LBUTTONDOWN, MK_LBUTTON, 3));
    // Same window and key state as the first move, so just the release and press between them keep
    // the two apart.
    q.Post(Msg(kA, WM_MOUSEMOVE, MK_LBUTTON, 4));
    auto out = Drain(q);
    ASSERT_EQ(out.size(), 4u);
    const UINT order[] = {WM_MOUSEMOVE, WM_LBUTTONUP, WM_LBUTTONDOWN, WM_MOUSEMOVE};
    for (size_t i = 0; i < 4; ++i) {
        EXPECT_EQ(out[i].msg.Msg, order[i]);
        EXPECT_EQ(out[i].msg.LParam, static_cast<LPARAM>(i + 1));
    }
}

TEST(MessageQueue, PaintsAreOneFlagPerWindowServedAfterEverythingElse) {
    TMessageQueue q;
    q.Post(Msg(kA, WM_PAINT));
    q.Post(Msg(kA, WM_KEYDOWN, 'N'));
    q.Post(Msg(kA, WM_PAINT));
    q.RequestPaint(kB);
    q.Post(Msg(kA, WM_SIZE, 0, MAKELPARAM(10, 10)));
    q.Post(Msg(kA, WM_SIZE, 0, MAKELPARAM(20, 20)));
    auto out = Drain(q);
    // Six requests leave four: the posted paints for kA become one, and the 20 by 20 size replaces
    // the 10 by 10 one.
    ASSERT_EQ(out.size(), 4u);
    EXPECT_EQ(out[0].msg.Msg, WM_KEYDOWN);
    EXPECT_EQ(out[1].msg.Msg, WM_SIZE);
    EXPECT_EQ(out[1].msg.LParam, MAKELPARAM(20, 20));
    EXPECT_EQ(out[2].msg.Msg, WM_PAINT);
    EXPECT_EQ(out[2].window, kA);
    EXPECT_EQ(out[3].window, kB);
    EXPECT_TRUE(q.Empty());
}

TEST(MessageQueue, ForgetDropsAWindowsMessages) {
    TMessageQueue q;
    q.Post(Msg(kA, WM_KEYDOWN));
    q.Post(Msg(kB, WM_KEYDOWN));
    // Forget has to clear the paint flag as well as the queued key, or a second message would come
    // out.
    q.RequestPaint(kA);
    q.Forget(kA);
    auto out = Drain(q);
    ASSERT_EQ(out.size(), 1u);
    EXPECT_EQ(out[0].window, kB);
}

}  // namespace
