// What the SDL backend relies on in SDL on X11 (platform/sdl/SdlAssumptions.h),
// checked on SDL itself, with a window manager, against what the X server
// says over a connection of the test's own. Each test fails when SDL stops
// doing what the backend assumes.
#include <gtest/gtest.h>

#include <SDL.h>
#include <SDL_syswm.h>
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/keysym.h>

#include <memory>
#include <utility>

namespace {

// SDL's video on X11 and one shown window, for one test.
class SdlAssumptions : public testing::Test {
protected:
    void SetUp() override {
        ASSERT_NE(std::getenv("DISPLAY"), nullptr) << "run under scripts/with-x.sh";
        ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_VIDEO), 0) << SDL_GetError();
        ASSERT_STREQ(SDL_GetCurrentVideoDriver(), "x11");
        window = SDL_CreateWindow("SdlAssumptions", 100, 100, 320, 240, SDL_WINDOW_HIDDEN | SDL_WINDOW_RESIZABLE);
        ASSERT_NE(window, nullptr) << SDL_GetError();
        SDL_SysWMinfo info;
        SDL_VERSION(&info.version);
        ASSERT_TRUE(SDL_GetWindowWMInfo(window, &info));
        xwindow = info.info.x11.window;
        ASSERT_NE(server, nullptr);
    }
    void TearDown() override {
        if (window) SDL_DestroyWindow(window);
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        if (server) XCloseDisplay(server);
    }

    // The window's size as the server has it now.
    std::pair<int, int> ServerSize() const {
        Window root = 0;
        int x = 0, y = 0;
        unsigned width = 0, height = 0, border = 0, depth = 0;
        XGetGeometry(server, xwindow, &root, &x, &y, &width, &height, &border, &depth);
        return {int(width), int(height)};
    }

    SDL_Window* window = nullptr;
    Window xwindow = 0;
    Display* server = XOpenDisplay(nullptr);
};

// ShowWaitsForTheMap: the window is on the screen when SDL_ShowWindow
// returns, so its place and size can be read from the server at once.
TEST_F(SdlAssumptions, SdlShowsAWindowByWaitingForItsMap) {
    SDL_ShowWindow(window);
    XWindowAttributes attributes{};
    ASSERT_TRUE(XGetWindowAttributes(server, xwindow, &attributes));
    EXPECT_EQ(attributes.map_state, IsViewable);
}

// PlacementWaits: a shown window's new size is the server's when
// SDL_SetWindowSize returns: SDL waited for the window manager to act on the
// request it redirected.
TEST_F(SdlAssumptions, SdlPlacesAShownWindowByWaitingForTheWindowManager) {
    SDL_ShowWindow(window);
    SDL_SetWindowSize(window, 400, 300);
    EXPECT_EQ(ServerSize(), std::make_pair(400, 300));
}

// StampsUserTime: a key press in a window stamps it with the press's time, so
// a box opened by that press can claim it.
TEST_F(SdlAssumptions, SdlStampsAWindowWithTheTimeOfAKeyPressInIt) {
    SDL_ShowWindow(window);
    constexpr Time kPressedAt = 123456;
    XEvent press{};
    press.xkey.type = KeyPress;
    press.xkey.window = xwindow;
    press.xkey.root = DefaultRootWindow(server);
    press.xkey.time = kPressedAt;
    press.xkey.keycode = XKeysymToKeycode(server, XK_a);
    press.xkey.same_screen = True;
    ASSERT_TRUE(XSendEvent(server, xwindow, False, KeyPressMask, &press));
    XSync(server, False);

    bool pressed = false;
    for (int i = 0; i < 200 && !pressed; ++i) {
        SDL_Event e;
        while (SDL_PollEvent(&e)) pressed = pressed || e.type == SDL_KEYDOWN;
        if (!pressed) SDL_Delay(5);
    }
    ASSERT_TRUE(pressed) << "SDL took the key press";
    Atom type = None;
    int format = 0;
    unsigned long items = 0, after = 0;
    unsigned char* data = nullptr;
    const Atom userTime = XInternAtom(server, "_NET_WM_USER_TIME", False);
    ASSERT_EQ(XGetWindowProperty(server, xwindow, userTime, 0, 1, False, XA_CARDINAL, &type, &format, &items, &after,
                                 &data),
              Success);
    std::unique_ptr<unsigned char, int (*)(void*)> owned(data, XFree);
    ASSERT_TRUE(data && items == 1 && format == 32) << "the window has a user time";
    EXPECT_EQ(static_cast<Time>(*reinterpret_cast<const long*>(data)), kPressedAt);
}

}  // namespace
