// A window's show on X11 against a window manager that is held: what the
// backend sends, and when it waits (run in a virtual session:
// scripts/with-x.sh, which names the window manager's process).
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "Backend.h"

// After the layer's headers: Xlib's macros (None, Status) would clash.
#include <X11/Xlib.h>

namespace {

// Where the window manager has said what frame it will draw, showing an
// OpenGL window sends the map and comes back at once; the window manager maps
// it while the first frame is drawn, and the first swap waits for that. Here
// the window manager is held (stopped) from the show on: the show still
// returns, the window is shown to the program but not mapped yet, and the
// swap waits until the window manager goes on and maps it.
TEST(X11Window, AShowSendsTheMapAndTheFirstSwapWaitsForIt) {
    const char* wmPid = std::getenv("WM_PID");
    ASSERT_NE(wmPid, nullptr) << "run under scripts/with-x.sh";
    const pid_t wm = std::atoi(wmPid);
    std::unique_ptr<vexlor::TBackend> backend = vexlor::CreateSdlBackend();
    ASSERT_FALSE(backend->StartVideo("x11_tests"));
    vexlor::TWindowRequest request;
    request.caption = "map early";
    request.left = 100;
    request.top = 120;
    request.width = 300;
    request.height = 200;
    request.opengl = true;
    backend->RequestSurface({});
    vexlor::TBackendWindow* window = backend->CreateWindow(request);
    ASSERT_NE(window, nullptr);
    vexlor::TBackendContext* context = backend->CreateContext(window);
    ASSERT_NE(context, nullptr);
    ASSERT_TRUE(backend->MakeCurrent(window, context));
    vexlor::TFrameExtents frame;
    ASSERT_TRUE(backend->FrameBeforeShowing(window, 2000, frame)) << "openbox answers the frame request";
    backend->PlaceWindow(window, 100, 120, 300, 200);

    Display* own = XOpenDisplay(nullptr);
    ASSERT_NE(own, nullptr);
    // The X window behind the backend's: the one whose name is the caption.
    auto mapState = [&] {
        Window root = 0, parent = 0, *children = nullptr;
        unsigned count = 0;
        int state = -1;
        std::vector<Window> stack{DefaultRootWindow(own)};
        while (!stack.empty() && state < 0) {
            const Window w = stack.back();
            stack.pop_back();
            char* name = nullptr;
            if (XFetchName(own, w, &name) && name) {
                if (std::string(name) == "map early") {
                    XWindowAttributes a;
                    if (XGetWindowAttributes(own, w, &a)) state = a.map_state;
                }
                XFree(name);
            }
            if (XQueryTree(own, w, &root, &parent, &children, &count)) {
                for (unsigned i = 0; i < count; ++i) stack.push_back(children[i]);
                if (children) XFree(children);
            }
        }
        return state;
    };

    // Should the show wait for the held window manager, the alarm ends the
    // test instead of leaving it hanging.
    signal(SIGALRM, [](int) {
        static const char line[] = "the show waited for the window manager's map\n";
        [[maybe_unused]] const ssize_t written = write(STDERR_FILENO, line, sizeof line - 1);
        _exit(1);
    });
    ASSERT_EQ(kill(wm, SIGSTOP), 0);
    alarm(5);
    backend->ShowWindow(window);
    alarm(0);
    EXPECT_TRUE(backend->IsShown(window));
    EXPECT_EQ(mapState(), IsUnmapped) << "the held window manager cannot have mapped it";
    int left = 0, top = 0;
    backend->ClientPosition(window, left, top);
    EXPECT_EQ(left, 100 + frame.left) << "until mapped, the window is where it was placed";
    EXPECT_EQ(top, 120 + frame.top);

    // The window manager goes on only a while into the swap: a swap that did
    // not wait for the map would be over long before.
    const pid_t waker = fork();
    ASSERT_GE(waker, 0);
    if (waker == 0) {
        usleep(300000);
        kill(wm, SIGCONT);
        _exit(0);
    }
    backend->SwapBuffers(window);
    const int stateAfterTheSwap = mapState();
    kill(wm, SIGCONT);
    waitpid(waker, nullptr, 0);
    EXPECT_EQ(stateAfterTheSwap, IsViewable) << "the first swap went to a window not mapped yet";
    XCloseDisplay(own);
    backend->MakeCurrent(window, nullptr);
    backend->DeleteContext(context);
    backend->DestroyWindow(window);
    backend->StopVideo();
}

}  // namespace
