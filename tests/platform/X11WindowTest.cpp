// Forms' windows on a real X server with a window manager (run in a virtual
// session: scripts/with-x.sh): what a form says of its place and size the
// moment it has been shown, before the loop has read a single event, against
// what the server says; which of the window system's OpenGL interfaces a
// window's context comes from; and a refusal of the server's that is read
// only as the video stops.
#include <SDL.h>
#include <gtest/gtest.h>

#include <EGL/egl.h>
#include <SDL_syswm.h>
#include <GL/gl.h>
#include <GL/glx.h>
#include <X11/Xatom.h>
#include <X11/Xlib.h>

#include <dlfcn.h>
#include <locale.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <memory>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "Forms.h"
#include "Wgl.h"

// SDL's D-Bus connection stays for the life of the process; sanitized runs'
// leak checker is told, so that it does not hide ours.
extern "C" const char* __lsan_default_suppressions() { return "leak:libdbus-1.so\n"; }

// What the environment said of the locale each time a library took the
// environment's locale (setlocale with ""), as SDL's X11 start does to open
// its input method; calls pass on to the C library's setlocale.
std::vector<std::string> gLocaleAskedFor;

extern "C" char* setlocale(int category, const char* locale) {
    using TSetLocale = char* (*)(int, const char*);
    static const auto real = reinterpret_cast<TSetLocale>(dlsym(RTLD_NEXT, "setlocale"));
    if (locale && !*locale) {
        const char* all = std::getenv("LC_ALL");
        gLocaleAskedFor.emplace_back(all ? all : "");
    }
    return real(category, locale);
}

namespace {

using vexlor::Application;
using vexlor::TApplication;
using vexlor::TForm;
using vexlor::TFormResource;
using vexlor::TMessage;

struct TGeometry {
    int left = 0, top = 0, width = 0, height = 0;
    bool operator==(const TGeometry&) const = default;
};

std::ostream& operator<<(std::ostream& out, const TGeometry& g) {
    return out << g.left << "," << g.top << " " << g.width << "x" << g.height;
}

// The server's side, over a connection of the test's own.
class TServer {
public:
    TServer() : FDisplay(XOpenDisplay(nullptr), XCloseDisplay) {}
    bool Open() const { return FDisplay != nullptr; }

    // The top-level client window of that title (below the window manager's frame).
    std::optional<Window> Find(const std::string& title) const {
        return Find(XDefaultRootWindow(FDisplay.get()), title);
    }

    TGeometry Client(Window w) const {
        Window root = 0, child = 0;
        int x = 0, y = 0;
        unsigned width = 0, height = 0, border = 0, depth = 0;
        XGetGeometry(FDisplay.get(), w, &root, &x, &y, &width, &height, &border, &depth);
        XTranslateCoordinates(FDisplay.get(), w, root, 0, 0, &x, &y, &child);
        return {x, y, int(width), int(height)};
    }

    // The outer frame: the client widened by _NET_FRAME_EXTENTS.
    TGeometry Frame(Window w) const {
        const TGeometry c = Client(w);
        long e[4] = {};  // left, right, top, bottom
        Atom type = 0;
        int format = 0;
        unsigned long items = 0, after = 0;
        unsigned char* data = nullptr;
        const Atom extents = XInternAtom(FDisplay.get(), "_NET_FRAME_EXTENTS", False);
        if (XGetWindowProperty(FDisplay.get(), w, extents, 0, 4, False, XA_CARDINAL, &type, &format, &items, &after,
                               &data) == Success &&
            data && items == 4)
            std::copy_n(reinterpret_cast<long*>(data), 4, e);
        if (data) XFree(data);
        return {c.left - int(e[0]), c.top - int(e[2]), c.width + int(e[0] + e[1]), c.height + int(e[2] + e[3])};
    }

private:
    std::optional<Window> Find(Window w, const std::string& title) const {
        char* name = nullptr;
        const bool match = XFetchName(FDisplay.get(), w, &name) && name && title == name;
        if (name) XFree(name);
        if (match) return w;
        Window root = 0, parent = 0, *children = nullptr;
        unsigned n = 0;
        if (!XQueryTree(FDisplay.get(), w, &root, &parent, &children, &n)) return std::nullopt;
        std::vector<Window> list(children, children + n);
        if (children) XFree(children);
        for (Window c : list)
            if (auto found = Find(c, title)) return found;
        return std::nullopt;
    }

    std::unique_ptr<Display, int (*)(Display*)> FDisplay;
};

// Notes the size each WM_SIZE carries.
class TSizeForm : public TForm {
public:
    using TForm::TForm;
    std::vector<TGeometry> sizes;

protected:
    void WndProc(TMessage& m) override {
        if (m.Msg == vexlor::WM_SIZE) sizes.push_back({0, 0, vexlor::LOWORD(m.LParam), vexlor::HIWORD(m.LParam)});
        TForm::WndProc(m);
    }
};

TEST(X11Window, AFormJustShownSaysWhatTheServerHas) {
    ASSERT_NE(std::getenv("DISPLAY"), nullptr) << "run under scripts/with-x.sh";
    TApplication application;
    ASSERT_TRUE(Application->Initialize()) << Application->Failure().Message();
    TFormResource resource;
    resource.Left = 193;
    resource.Top = 169;
    resource.Width = 870;
    resource.Height = 500;
    resource.Caption = "X11WindowTest";
    TSizeForm form(nullptr, &resource);
    form.Show();

    TServer server;
    ASSERT_TRUE(server.Open());
    const std::optional<Window> w = server.Find("X11WindowTest");
    ASSERT_TRUE(w);
    EXPECT_EQ(server.Frame(*w), (TGeometry{193, 169, 870, 500}));
    const TGeometry client = server.Client(*w);
    EXPECT_EQ((TGeometry{0, 0, form.ClientWidth(), form.ClientHeight()}), (TGeometry{0, 0, client.width, client.height}));
    EXPECT_EQ((TGeometry{form.Left(), form.Top(), form.Width(), form.Height()}), server.Frame(*w));

    // The size the first frame is set up with, and what the loop reports later.
    Application->ProcessMessages();
    ASSERT_FALSE(form.sizes.empty());
    for (const TGeometry& s : form.sizes) EXPECT_EQ(s, (TGeometry{0, 0, client.width, client.height}));
}

using vexlor::HDC;
using vexlor::HGLRC;

// A form with an OpenGL context current on its window, made the way TVexlor makes one.
struct TGlForm {
    TGlForm() : form(nullptr) {
        dc = vexlor::GetDC(form.Handle());
        vexlor::PIXELFORMATDESCRIPTOR pfd{};
        pfd.nSize = sizeof pfd;
        pfd.nVersion = 1;
        pfd.dwFlags = vexlor::PFD_DRAW_TO_WINDOW | vexlor::PFD_SUPPORT_OPENGL | vexlor::PFD_DOUBLEBUFFER;
        pfd.iPixelType = vexlor::PFD_TYPE_RGBA;
        pfd.cColorBits = 24;
        pfd.cDepthBits = 16;
        made = vexlor::SetPixelFormat(dc, vexlor::ChoosePixelFormat(dc, &pfd), &pfd) &&
               (context = vexlor::wglCreateContext(dc)) && vexlor::wglMakeCurrent(dc, context);
    }
    ~TGlForm() {
        vexlor::wglMakeCurrent(nullptr, nullptr);
        if (context) vexlor::wglDeleteContext(context);
        vexlor::ReleaseDC(form.Handle(), dc);
    }
    TForm form;
    HDC dc = nullptr;
    HGLRC context = nullptr;
    bool made = false;
};

}  // namespace

// Which OpenGL a window gets. Here the server is Xvfb, with no DRI3 and no
// GPU: Mesa's EGL would send every frame through the X socket, so the
// window's context is GLX's (shared memory) unless the user asks for EGL.
// Where EGL is asked for but cannot be loaded, GLX again.
TEST(X11Window, AnOpenGLWindowsContextIsGLXsWhereEGLWouldCopyUnlessTheUserAsks) {
    const struct {
        const char* variable;
        const char* value;
        bool egl;
    } cases[] = {
        {nullptr, nullptr, false},
        {"SDL_VIDEO_X11_FORCE_EGL", "1", true},
        {"SDL_VIDEO_X11_FORCE_EGL", "0", false},
        {"LIBGL_ALWAYS_SOFTWARE", "1", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.variable ? std::string(c.variable) + "=" + c.value : std::string("nothing asked"));
        if (c.variable) setenv(c.variable, c.value, 1);
        TApplication application;
        ASSERT_TRUE(Application->Initialize()) << Application->Failure().Message();
        TGlForm gl;
        if (c.variable) unsetenv(c.variable);
        ASSERT_TRUE(gl.made);
        EXPECT_EQ(eglGetCurrentContext() != EGL_NO_CONTEXT, c.egl);
        EXPECT_EQ(glXGetCurrentContext() != nullptr, !c.egl);
        EXPECT_NE(glGetString(GL_VERSION), nullptr);
    }
}

TEST(X11Window, WhereEGLIsAskedForButCannotBeLoadedTheContextIsGLXs) {
    setenv("SDL_VIDEO_X11_FORCE_EGL", "1", 1);
    setenv("SDL_VIDEO_EGL_DRIVER", "/nonexistent/libEGL.so.1", 1);
    TApplication application;
    ASSERT_TRUE(Application->Initialize()) << Application->Failure().Message();
    TGlForm gl;
    unsetenv("SDL_VIDEO_X11_FORCE_EGL");
    unsetenv("SDL_VIDEO_EGL_DRIVER");
    ASSERT_TRUE(gl.made);
    EXPECT_NE(glXGetCurrentContext(), nullptr);
    EXPECT_NE(glGetString(GL_VERSION), nullptr);
}

// SDL's start opens its input method in the plain locale, so that Xlib
// parses only the plain locale's small Compose table, whatever the user's
// locale; the program's own locale and environment are as they were, here
// a UTF-8 one the program chose itself.
TEST(X11Window, SdlsStartTakesThePlainLocaleAndLeavesTheProgramsOwn) {
    setenv("LC_ALL", "C.UTF-8", 1);
    ASSERT_NE(::setlocale(LC_ALL, ""), nullptr);
    char** environment = environ;
    gLocaleAskedFor.clear();
    {
        TApplication application;
        ASSERT_TRUE(Application->Initialize()) << Application->Failure().Message();
        EXPECT_STREQ(::setlocale(LC_CTYPE, nullptr), "C.UTF-8");
        EXPECT_EQ(environ, environment);
        EXPECT_STREQ(std::getenv("LC_ALL"), "C.UTF-8");
    }
    ASSERT_FALSE(gLocaleAskedFor.empty());
    for (const std::string& asked : gLocaleAskedFor) EXPECT_EQ(asked, "C");
    unsetenv("LC_ALL");
    ::setlocale(LC_ALL, "C");
}

// SDL wakes its wait for events with a message to its newest window, sent on
// a second connection of its own (SdlAssumptions.h, WakeUpsGoToTheNewestWindow).
// When that window is gone by the time the server reads the message, the
// server's refusal comes back on that connection, where it may be read only
// when SDL closes it as the video stops; the program must end as it would
// have all the same. Here SDL's newest window is one of the test's, which SDL
// adopts and the test destroys behind its back while SDL waits, so that the
// wake-up is refused; nothing reads SDL's second connection after the wait
// but the video's end.
TEST(X11Connection, AWakeUpRefusedAsTheVideoStopsDoesNotEndTheProgram) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(
        {
            {
                TApplication application;
                if (!Application->Initialize()) std::_Exit(2);
                TForm form(nullptr);
                form.Show();
                Display* own = XOpenDisplay(nullptr);
                const Window doomed = XCreateSimpleWindow(own, XDefaultRootWindow(own), 0, 0, 1, 1, 0, 0, 0);
                XSync(own, False);
                SDL_Window* adopted = SDL_CreateWindowFrom(reinterpret_cast<const void*>(doomed));
                SDL_SysWMinfo info;
                SDL_VERSION(&info.version);
                if (!adopted || !SDL_GetWindowWMInfo(adopted, &info)) std::_Exit(3);
                SDL_Event e;
                while (SDL_PollEvent(&e)) {
                }
                XSync(info.info.x11.display, False);  // all SDL asked of the window while it was there
                // The window goes while SDL waits; an event from another
                // thread then brings SDL's wake-up to it.
                std::thread other([&] {
                    SDL_Delay(100);
                    XDestroyWindow(own, doomed);
                    XSync(own, False);
                    SDL_Event user{};
                    user.type = SDL_USEREVENT;
                    SDL_PushEvent(&user);
                });
                const Uint32 until = SDL_GetTicks() + 1000;
                while (SDL_WaitEventTimeout(&e, 400) && e.type != SDL_USEREVENT && SDL_GetTicks() < until) {
                }
                other.join();
                XCloseDisplay(own);
                SDL_DestroyWindow(adopted);  // adopted windows are let go, not destroyed
            }
            std::exit(0);
        },
        ::testing::ExitedWithCode(0), "");
}

// A refused request never ends the program, as Xlib's default answer would:
// one about a window that is gone (a race with the window manager, or with
// the program's own teardown) passes in silence, any other is said in one
// line with its request. Both are asked here on SDL's own connection.
TEST(X11Connection, ARefusalIsSaidOrPassesButNeverEndsTheProgram) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(
        {
            {
                TApplication application;
                if (!Application->Initialize()) std::_Exit(2);
                SDL_Window* window = SDL_CreateWindow("refusals", 0, 0, 10, 10, SDL_WINDOW_HIDDEN);
                SDL_SysWMinfo info;
                SDL_VERSION(&info.version);
                if (!window || !SDL_GetWindowWMInfo(window, &info)) std::_Exit(3);
                Display* display = info.info.x11.display;
                const Window gone = XCreateSimpleWindow(display, XDefaultRootWindow(display), 0, 0, 1, 1, 0, 0, 0);
                XDestroyWindow(display, gone);
                XMapWindow(display, gone);               // BadWindow: passes
                XFree(XGetAtomName(display, 0x7FFFFF));  // BadAtom: said
                XSync(display, False);
                SDL_DestroyWindow(window);
            }
            // Not exit(): the sanitized build's leak checker would add its
            // own report to standard error, which is what is read here.
            std::_Exit(0);
        },
        ::testing::ExitedWithCode(0),
        "^x11_tests: the X server refused a request: BadAtom \\(invalid Atom parameter\\) \\(request 17 "
        "X_GetAtomName\\)\n$");
}
