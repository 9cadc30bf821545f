// A real message box on SDL's offscreen driver, drawn with the system's font:
// what it shows, its pixels, and which events close it.
#include <gtest/gtest.h>

#include <SDL.h>
#include <dlfcn.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "SdlBoxWindow.h"
#include "SdlTestEvents.h"
#include "BoxTexts.h"

namespace {

using vexlor::TBoxContent;
using vexlor::TBoxIcon;
using vexlor::TBoxRect;
using vexlor::TSdlBoxWindow;

struct TRgb {
    int r, g, b;
};

TRgb Rgb(uint32_t rgba) { return {int(rgba >> 24), int((rgba >> 16) & 0xFF), int((rgba >> 8) & 0xFF)}; }
int Brightness(TRgb c) { return c.r + c.g + c.b; }
bool IsLight(TRgb c) { return Brightness(c) >= 3 * 0xE0; }
bool IsDark(TRgb c) { return Brightness(c) <= 3 * 0x60; }
bool IsBlue(TRgb c) { return c.b > 150 && c.b > c.r + 80 && c.b > c.g + 40; }
bool IsRed(TRgb c) { return c.r > 150 && c.r > c.g + 80 && c.r > c.b + 80; }
bool IsWhite(TRgb c) { return c.r > 240 && c.g > 240 && c.b > 240; }

std::string WithoutSpaces(std::string s) {
    std::erase(s, ' ');
    return s;
}

// The pixels of a box as it was shown, addressed from its top-left corner.
struct TShot {
    explicit TShot(const TSdlBoxWindow& box) : pixels(box.ReadPixels(width, height)) {}
    TRgb At(int x, int y) const { return Rgb(pixels[static_cast<size_t>(y) * width + x]); }
    int CountIn(const TBoxRect& r, const std::function<bool(TRgb)>& is) const {
        int n = 0;
        for (int y = r.Y; y < r.Y + r.H; ++y)
            for (int x = r.X; x < r.X + r.W; ++x) n += is(At(x, y));
        return n;
    }
    int width = 0, height = 0;
    std::vector<uint32_t> pixels;
};

class SdlBoxWindowTest : public testing::Test {
protected:
    static inline int boxesOpened = 0;  // in this run of the program
    static void SetUpTestSuite() {
        setenv("SDL_VIDEODRIVER", "offscreen", 1);
        ASSERT_EQ(SDL_Init(SDL_INIT_VIDEO), 0) << SDL_GetError();
    }
    static void TearDownTestSuite() { SDL_Quit(); }

    // Made and shown, as the layer shows a box.
    static std::unique_ptr<TSdlBoxWindow> OpenBox(const TBoxContent& content) {
        ++boxesOpened;
        vexlor::TPlatformError error;
        std::unique_ptr<TSdlBoxWindow> box = TSdlBoxWindow::Open(content, error);
        EXPECT_TRUE(box) << error.Message();
        if (!box) return box;
        box->Place(100, 80);
        box->Show();
        return box;
    }

    // Sends the events through SDL's queue, as the application's loop gets
    // them, and hands the box everything that comes out (its own window
    // events too). True when one of them closed it.
    static bool Deliver(TSdlBoxWindow& box, const std::vector<SDL_Event>& events) {
        SDL_PumpEvents();
        bool closed = false;
        SDL_Event e;
        while (SDL_PollEvent(&e)) closed |= box.HandleEvent(e);  // what opening it queued
        EXPECT_FALSE(closed) << "closed by its own window events";
        for (SDL_Event event : events) SDL_PushEvent(&event);
        while (SDL_PollEvent(&e)) closed |= box.HandleEvent(e);
        return closed;
    }
};

bool Loaded(const char* library) {
    void* handle = dlopen(library, RTLD_NOW | RTLD_NOLOAD);
    if (handle) dlclose(handle);
    return handle != nullptr;
}

// A program that shows no box does not load the box's font libraries; the
// first box does.
TEST_F(SdlBoxWindowTest, TheFontLibrariesComeWithTheFirstBox) {
    const char* const libraries[] = {"libSDL2_ttf-2.0.so.0", "libfontconfig.so.1", "libfreetype.so.6"};
    // Run alone, as ctest runs each test, the program has shown no box yet.
    if (boxesOpened > 0) GTEST_SKIP() << "an earlier test of this run opened a box";
    for (const char* library : libraries) EXPECT_FALSE(Loaded(library)) << library << " before any box";
    auto box = OpenBox({"TVexlor", "Tekst", TBoxIcon::Information});
    ASSERT_TRUE(box);
    for (const char* library : libraries) EXPECT_TRUE(Loaded(library)) << library;
}

TEST_F(SdlBoxWindowTest, ShowsTitleLinesAndButtonOfTheHelpBox) {
    auto box = OpenBox({"TVexlor", kHelpText, TBoxIcon::Information});
    ASSERT_TRUE(box);
    EXPECT_EQ(box->Title(), "TVexlor");
    const vexlor::TBoxLayout& layout = box->Layout();
    EXPECT_EQ(layout.Lines, SplitAtLineFeeds(kHelpText));
    // Line spacing comes from a font of about 13 pixels.
    EXPECT_GE(layout.LineRects[0].H, 13);
    EXPECT_LE(layout.LineRects[0].H, 22);
    EXPECT_GT(layout.LineRects[0].W, 0);

    SDL_Window* window = SDL_GetWindowFromID(box->WindowId());
    ASSERT_NE(window, nullptr);
    int w = 0, h = 0;
    SDL_GetWindowSize(window, &w, &h);
    EXPECT_EQ(w, layout.Width);
    EXPECT_EQ(h, layout.Height);
    EXPECT_TRUE(SDL_GetWindowFlags(window) & SDL_WINDOW_SHOWN);
    EXPECT_GT(layout.ButtonRect.W, 0);
    EXPECT_LE(layout.ButtonRect.X + layout.ButtonRect.W, layout.Width);
    EXPECT_GE(layout.ButtonRect.Y, layout.LineRects.back().Y + layout.LineRects.back().H);
}

TEST_F(SdlBoxWindowTest, WrapsALongPathWithinASensibleWidth) {
    auto box = OpenBox({"Vexlor", kMissingTexture, TBoxIcon::Stop});
    ASSERT_TRUE(box);
    const vexlor::TBoxLayout& layout = box->Layout();
    ASSERT_GE(layout.Lines.size(), 3u);
    EXPECT_EQ(layout.Lines[0].rfind("Brak pliku tekstury ", 0), 0u);
    std::string joined;
    for (const std::string& line : layout.Lines) joined += line;
    EXPECT_EQ(WithoutSpaces(joined), WithoutSpaces(kMissingTexture));
    for (const TBoxRect& r : layout.LineRects) {
        EXPECT_LE(r.W, 420);
        EXPECT_LE(r.X + r.W, layout.Width);
    }
    EXPECT_LE(layout.Width, 540);
}

TEST_F(SdlBoxWindowTest, TextThatIsNotUtf8StillGivesABox) {
    // A message may carry bytes of another code page; the font shows them as
    // replacement characters and the text still wraps by its width.
    const std::string bytes = "Brak pliku tekstury C:\\Pliki\\\xb9\xe6\xea\xb3 " + std::string(200, '\xf1');
    auto box = OpenBox({"T\xb3", bytes, TBoxIcon::Stop});
    ASSERT_TRUE(box);
    EXPECT_GE(box->Layout().Lines.size(), 2u);
    for (const TBoxRect& r : box->Layout().LineRects) EXPECT_LE(r.W, 420);
    EXPECT_GT(TShot(*box).CountIn(box->Layout().LineRects[0], IsDark), 20);
}

struct IconCase {
    TBoxIcon icon;
    std::function<bool(TRgb)> isDisc;
    const char* name;
};

TEST_F(SdlBoxWindowTest, DrawsIconTextAndButtonOnALightBackground) {
    const IconCase cases[] = {{TBoxIcon::Information, IsBlue, "information"}, {TBoxIcon::Stop, IsRed, "stop"}};
    for (const IconCase& c : cases) {
        SCOPED_TRACE(c.name);
        auto box = OpenBox({"TVexlor", "Zażółć gęślą jaźń\n\nBrak pliku tekstury tekstura.bmp", c.icon});
        ASSERT_TRUE(box);
        const vexlor::TBoxLayout& layout = box->Layout();
        const TShot shot(*box);
        ASSERT_EQ(shot.width, layout.Width);
        ASSERT_EQ(shot.height, layout.Height);

        // The disc in its colour, the white sign at the centre (the i's bar,
        // the cross's crossing).
        const TBoxRect& icon = layout.IconRect;
        const int cx = icon.X + icon.W / 2, cy = icon.Y + icon.H / 2;
        EXPECT_TRUE(c.isDisc(shot.At(cx, cy - 11))) << "above the sign";
        EXPECT_TRUE(c.isDisc(shot.At(cx - 10, cy))) << "left of the sign";
        EXPECT_TRUE(IsWhite(shot.At(cx, cy)));
        EXPECT_TRUE(IsLight(shot.At(icon.X, icon.Y))) << "the disc's corner is background";

        EXPECT_GT(shot.CountIn(layout.LineRects[0], IsDark), 20) << "text of the first line";
        EXPECT_EQ(shot.CountIn(layout.LineRects[1], IsDark), 0) << "the blank line";
        EXPECT_GT(shot.CountIn(layout.LineRects[2], IsDark), 20) << "text of the third line";

        const TBoxRect& b = layout.ButtonRect;
        EXPECT_TRUE(IsBlue(shot.At(b.X, b.Y + b.H / 2))) << "the button's frame";
        EXPECT_TRUE(IsBlue(shot.At(b.X + b.W / 2, b.Y + b.H - 1)));
        EXPECT_GT(shot.CountIn({b.X + 2, b.Y + 2, b.W - 4, b.H - 4}, IsDark), 10) << "the label";

        // Nothing is drawn outside the icon, the lines and the button.
        int strayDark = 0;
        for (int y = 0; y < shot.height; ++y) {
            for (int x = 0; x < shot.width; ++x) {
                bool inPart = icon.Contains(x, y) || b.Contains(x, y);
                for (const TBoxRect& r : layout.LineRects) inPart |= r.Contains(x, y);
                if (!inPart) strayDark += !IsLight(shot.At(x, y));
            }
        }
        EXPECT_EQ(strayDark, 0);
    }
}

struct CloseCase {
    const char* name;
    std::function<std::vector<SDL_Event>(uint32_t window, const vexlor::TBoxLayout&)> events;
    bool closes;
};

SDL_Event KeyDown(uint32_t window, SDL_Keycode key) {
    SDL_Event e{};
    e.type = SDL_KEYDOWN;
    e.key.windowID = window;
    e.key.state = SDL_PRESSED;
    e.key.keysym.sym = key;
    e.key.keysym.scancode = SDL_GetScancodeFromKey(key);
    return e;
}

SDL_Event WindowEvent(uint32_t window, SDL_WindowEventID what) {
    SDL_Event e{};
    e.type = SDL_WINDOWEVENT;
    e.window.windowID = window;
    e.window.event = what;
    return e;
}

std::vector<SDL_Event> Click(uint32_t window, int x, int y, Uint8 button = SDL_BUTTON_LEFT) {
    return {ButtonEvent(SDL_MOUSEBUTTONDOWN, window, button, x, y), ButtonEvent(SDL_MOUSEBUTTONUP, window, button, x, y)};
}

int MiddleX(const TBoxRect& r) { return r.X + r.W / 2; }
int MiddleY(const TBoxRect& r) { return r.Y + r.H / 2; }

TEST_F(SdlBoxWindowTest, ClosesOnItsKeysAButtonClickOrACloseRequestOnly) {
    const CloseCase cases[] = {
        {"Enter", [](uint32_t w, auto&) { return std::vector{KeyDown(w, SDLK_RETURN)}; }, true},
        {"keypad Enter", [](uint32_t w, auto&) { return std::vector{KeyDown(w, SDLK_KP_ENTER)}; }, true},
        {"Space", [](uint32_t w, auto&) { return std::vector{KeyDown(w, SDLK_SPACE)}; }, true},
        {"Esc", [](uint32_t w, auto&) { return std::vector{KeyDown(w, SDLK_ESCAPE)}; }, true},
        {"click on the button",
         [](uint32_t w, auto& l) { return Click(w, MiddleX(l.ButtonRect), MiddleY(l.ButtonRect)); }, true},
        {"close request", [](uint32_t w, auto&) { return std::vector{WindowEvent(w, SDL_WINDOWEVENT_CLOSE)}; }, true},
        {"another key", [](uint32_t w, auto&) { return std::vector{KeyDown(w, SDLK_a)}; }, false},
        {"click on the text",
         [](uint32_t w, auto& l) { return Click(w, MiddleX(l.LineRects[0]), MiddleY(l.LineRects[0])); }, false},
        {"click just left of the button",
         [](uint32_t w, auto& l) { return Click(w, l.ButtonRect.X - 1, MiddleY(l.ButtonRect)); }, false},
        {"right click on the button",
         [](uint32_t w, auto& l) {
             return Click(w, MiddleX(l.ButtonRect), MiddleY(l.ButtonRect), SDL_BUTTON_RIGHT);
         },
         false},
        {"pressed beside the button, released on it",
         [](uint32_t w, auto& l) {
             return std::vector{ButtonEvent(SDL_MOUSEBUTTONDOWN, w, SDL_BUTTON_LEFT, 5, 5),
                                ButtonEvent(SDL_MOUSEBUTTONUP, w, SDL_BUTTON_LEFT, MiddleX(l.ButtonRect),
                                            MiddleY(l.ButtonRect))};
         },
         false},
        {"pressed on the button, released beside it",
         [](uint32_t w, auto& l) {
             return std::vector{ButtonEvent(SDL_MOUSEBUTTONDOWN, w, SDL_BUTTON_LEFT, MiddleX(l.ButtonRect),
                                            MiddleY(l.ButtonRect)),
                                ButtonEvent(SDL_MOUSEBUTTONUP, w, SDL_BUTTON_LEFT, 5, 5)};
         },
         false},
        {"Enter and a click for another window",
         [](uint32_t w, auto& l) {
             std::vector<SDL_Event> events = Click(w + 1, MiddleX(l.ButtonRect), MiddleY(l.ButtonRect));
             events.push_back(KeyDown(w + 1, SDLK_RETURN));
             events.push_back(WindowEvent(w + 1, SDL_WINDOWEVENT_CLOSE));
             return events;
         },
         false},
        {"an expose", [](uint32_t w, auto&) { return std::vector{WindowEvent(w, SDL_WINDOWEVENT_EXPOSED)}; }, false},
    };
    for (const CloseCase& c : cases) {
        auto box = OpenBox({"TVexlor", "Brak pliku tekstury tekstura.bmp", TBoxIcon::Information});
        ASSERT_TRUE(box);
        EXPECT_EQ(Deliver(*box, c.events(box->WindowId(), box->Layout())), c.closes) << c.name;
    }
}

TEST_F(SdlBoxWindowTest, APressedButtonLooksPressedUntilReleased) {
    auto box = OpenBox({"TVexlor", "Brak", TBoxIcon::None});
    ASSERT_TRUE(box);
    const TBoxRect b = box->Layout().ButtonRect;
    const TRgb before = TShot(*box).At(b.X + 3, b.Y + 3);
    Deliver(*box, {ButtonEvent(SDL_MOUSEBUTTONDOWN, box->WindowId(), SDL_BUTTON_LEFT, MiddleX(b), MiddleY(b))});
    const TRgb pressed = TShot(*box).At(b.X + 3, b.Y + 3);
    EXPECT_NE(Brightness(pressed) * 1000 + pressed.b, Brightness(before) * 1000 + before.b);
    Deliver(*box, {ButtonEvent(SDL_MOUSEBUTTONUP, box->WindowId(), SDL_BUTTON_LEFT, 2, 2)});
    const TRgb released = TShot(*box).At(b.X + 3, b.Y + 3);
    EXPECT_EQ(Brightness(released), Brightness(before));
}

// The extent of the pixels that pass `is` within r; empty when none does.
TBoxRect ExtentIn(const TShot& shot, const TBoxRect& r, const std::function<bool(TRgb)>& is) {
    int left = r.X + r.W, right = r.X - 1, top = r.Y + r.H, bottom = r.Y - 1;
    for (int y = r.Y; y < r.Y + r.H; ++y) {
        for (int x = r.X; x < r.X + r.W; ++x) {
            if (!is(shot.At(x, y))) continue;
            left = std::min(left, x);
            right = std::max(right, x);
            top = std::min(top, y);
            bottom = std::max(bottom, y);
        }
    }
    if (right < left) return {};
    return {left, top, right - left + 1, bottom - top + 1};
}

// The label's ink, not its advance or the font's line box, in the middle of
// the button: as far from the left edge as from the right, and from the top
// as from the bottom, within a pixel (a glyph's edge falls on a whole pixel).
TEST_F(SdlBoxWindowTest, TheButtonsLabelIsCentredOnIt) {
    auto box = OpenBox({"TVexlor", "Brak", TBoxIcon::None});
    ASSERT_TRUE(box);
    const TBoxRect b = box->Layout().ButtonRect;
    const TBoxRect face{b.X + 1, b.Y + 1, b.W - 2, b.H - 2};
    const TBoxRect label = ExtentIn(TShot(*box), face, IsDark);
    ASSERT_GT(label.W, 0) << "no label drawn";
    const double leftGap = label.X - b.X, rightGap = b.X + b.W - (label.X + label.W);
    const double topGap = label.Y - b.Y, bottomGap = b.Y + b.H - (label.Y + label.H);
    EXPECT_NEAR(leftGap, rightGap, 1) << "left and right of the label";
    EXPECT_NEAR(topGap, bottomGap, 1) << "above and below the label";
}

// A window manager or kiosk may take a window's first size as its size for
// good (cage's X11 windows stay as they were made): the box's window is made
// at its laid-out size, never resized after, and goes where it is placed.
TEST_F(SdlBoxWindowTest, IsMadeAtItsSizeAndGoesWhereItIsPlaced) {
    SDL_PumpEvents();
    SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);
    ++boxesOpened;
    vexlor::TPlatformError error;
    auto box = TSdlBoxWindow::Open({"TVexlor", "Brak pliku tekstury tekstura.bmp", TBoxIcon::Stop}, error);
    ASSERT_TRUE(box) << error.Message();
    SDL_Window* window = SDL_GetWindowFromID(box->WindowId());
    int w = 0, h = 0;
    SDL_GetWindowSize(window, &w, &h);
    EXPECT_EQ(w, box->Layout().Width);
    EXPECT_EQ(h, box->Layout().Height);
    int units = 0, unitsHigh = 0;
    box->Size(units, unitsHigh);
    EXPECT_EQ(units, w);
    EXPECT_EQ(unitsHigh, h);
    SDL_PumpEvents();
    SDL_Event e;
    while (SDL_PollEvent(&e)) {
        const bool resized = e.type == SDL_WINDOWEVENT && e.window.windowID == box->WindowId() &&
                             (e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED || e.window.event == SDL_WINDOWEVENT_RESIZED);
        EXPECT_FALSE(resized) << "resized to " << e.window.data1 << "x" << e.window.data2 << " after it was made";
    }
    box->Place(140, 90);
    int x = 0, y = 0;
    SDL_GetWindowPosition(window, &x, &y);
    EXPECT_EQ(x, 140);
    EXPECT_EQ(y, 90);
}

// SDL replaces a window by a new one (on X11, a new X window that has lost
// its place, its owner and the focus) the first time its surface is asked for
// if it draws surfaces through a renderer of its own, which takes an OpenGL
// window. The box's window is never such a window.
TEST_F(SdlBoxWindowTest, KeepsTheWindowItWasMadeWith) {
    auto box = OpenBox({"TVexlor", "Brak pliku tekstury tekstura.bmp", TBoxIcon::Information});
    ASSERT_TRUE(box);
    SDL_Window* window = SDL_GetWindowFromID(box->WindowId());
    ASSERT_NE(window, nullptr);
    EXPECT_FALSE(SDL_GetWindowFlags(window) & SDL_WINDOW_OPENGL) << "drawn through SDL's renderer";
    EXPECT_FALSE(SDL_GetWindowFlags(window) & SDL_WINDOW_RESIZABLE);
    EXPECT_GT(TShot(*box).CountIn(box->Layout().LineRects[0], IsDark), 20) << "and drawn";
}

TEST_F(SdlBoxWindowTest, WithoutAFontOfTheSystemsTheBoxDrawsInItsOwn) {
    // A fontconfig configuration that knows no font directory at all.
    const std::filesystem::path dir = std::filesystem::temp_directory_path() / "vexlor-box-no-fonts";
    std::filesystem::create_directories(dir);
    std::ofstream(dir / "fonts.conf") << "<?xml version=\"1.0\"?>\n<fontconfig><cachedir>" << dir.string()
                                      << "</cachedir></fontconfig>\n";
    const char* previous = std::getenv("FONTCONFIG_FILE");
    const std::string saved = previous ? previous : "";
    setenv("FONTCONFIG_FILE", (dir / "fonts.conf").c_str(), 1);

    vexlor::TPlatformError error;
    auto box = TSdlBoxWindow::Open({"TVexlor", "Brak pliku tekstury żółć.bmp", TBoxIcon::Stop}, error);

    if (previous) setenv("FONTCONFIG_FILE", saved.c_str(), 1);
    else unsetenv("FONTCONFIG_FILE");
    std::filesystem::remove_all(dir);
    ASSERT_TRUE(box) << error.Message();
    const vexlor::TBoxLayout& layout = box->Layout();
    ASSERT_EQ(layout.Lines.size(), 1u);
    // Some 27 characters of a 10-point sans-serif font.
    EXPECT_GT(layout.LineRects[0].W, 120);
    EXPECT_LT(layout.LineRects[0].W, 260);
    EXPECT_GT(TShot(*box).CountIn(layout.LineRects[0], IsDark), 100) << "the text is drawn";
}

}  // namespace
