// SdlBoxWindow.cpp: the message box window. The font is the system's
// sans-serif as fontconfig resolves it (asked to cover Polish), or the
// layer's own where fontconfig finds none, at 10 points on a 96-dpi screen,
// the size of a desktop dialog's text. Everything is drawn once into a canvas
// of our own; the window surface only receives copies of it, since the driver
// may replace that surface at any time.
//
// On a scaled output the box is drawn at the output's pixels: the font at
// the scale's dpi, the layout at the scale, the window sized in the desktop's
// units. SDL's window surface stays in units there, so such a box shows its
// canvas through a renderer of its own, whose output has the window's pixels.
//
// The window is made once and never replaced. SDL would replace it (a new
// window, a new X id) the first time its surface is asked for if it chose to
// draw window surfaces through a renderer of its own, which needs an OpenGL
// window: so on drivers that have surfaces of their own it is told not to,
// and everywhere the surface is asked for before the window is placed, made
// a dialog of its owner, shown and focused, so that all of that lands on the
// window that stays.
#include "SdlBoxWindow.h"


#include <algorithm>
#include <cmath>

#include "FallbackFont.h"
#include "Scaling.h"
#include "SdlAssumptions.h"
#include "SdlBoxLibraries.h"
#include "SdlVideoDriver.h"
#include "WaylandConnection.h"
#include "X11Connection.h"
#include "X11Dialog.h"

namespace vexlor {

namespace {

constexpr int kFontPoints = 10;
constexpr int kScreenDpi = 96;
constexpr int kWrapCharacters = 60;  // a comfortable line for reading
constexpr int kMaxTextWidth = 420;
constexpr int kScreenEdge = 60;      // kept free either side on a narrow screen
// The size of the hidden window the scale is learnt from: large enough that
// the scale's rounding does not show.
constexpr int kScaleProbeUnits = 1000;

struct TRgb {
    Uint8 r, g, b;
};

constexpr TRgb kBackground{0xFF, 0xFF, 0xFF};
constexpr TRgb kBand{0xF0, 0xF0, 0xF0};
constexpr TRgb kTextColour{0x1E, 0x1E, 0x1E};
constexpr TRgb kButtonFace{0xE1, 0xE1, 0xE1};
constexpr TRgb kButtonPressedFace{0xCC, 0xE4, 0xF7};
constexpr TRgb kButtonFrame{0x00, 0x78, 0xD7};  // the default button's accent
constexpr TRgb kInformationDisc{0x1C, 0x6C, 0xD0};
constexpr TRgb kStopDisc{0xD3, 0x2F, 0x2F};
constexpr TRgb kGlyph{0xFF, 0xFF, 0xFF};

// The file of the sans-serif font that fontconfig picks, or "" with the reason.
// A configuration of our own is loaded and dropped again, so nothing of
// fontconfig stays behind the box.
std::string FindSansSerifFont(TPlatformError& error) {
    FcConfig* config = BoxLibraries().FcInitLoadConfigAndFonts();
    if (!config) {
        error = {TPlatformFailure::NoFontConfiguration, ""};
        return {};
    }
    std::string file;
    FcPattern* pattern = BoxLibraries().FcNameParse(reinterpret_cast<const FcChar8*>("sans-serif:lang=pl"));
    if (pattern) {
        BoxLibraries().FcConfigSubstitute(config, pattern, FcMatchPattern);
        BoxLibraries().FcDefaultSubstitute(pattern);
        FcResult result = FcResultNoMatch;
        if (FcPattern* match = BoxLibraries().FcFontMatch(config, pattern, &result)) {
            FcChar8* path = nullptr;
            if (BoxLibraries().FcPatternGetString(match, FC_FILE, 0, &path) == FcResultMatch && path)
                file = reinterpret_cast<const char*>(path);
            BoxLibraries().FcPatternDestroy(match);
        }
        BoxLibraries().FcPatternDestroy(pattern);
    }
    BoxLibraries().FcConfigDestroy(config);
    if (file.empty()) error = {TPlatformFailure::NoSansSerifFont, ""};
    return file;
}

int TextWidth(TTF_Font* font, std::string_view text) {
    if (text.empty()) return 0;
    int w = 0, h = 0;
    return BoxLibraries().TTF_SizeUTF8(font, std::string(text).c_str(), &w, &h) == 0 ? w : 0;
}

int AverageCharacterWidth(TTF_Font* font) {
    static constexpr std::string_view kSample = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ";
    return std::max(1, TextWidth(font, kSample) / static_cast<int>(kSample.size()));
}

// The screen the box's text is fitted to: the owner's display, as SDL
// describes it, cut to the screen's size as the window system has it now.
TBoxRect UsableScreen(SDL_Window* owner) {
    const int display = owner ? std::max(0, SDL_GetWindowDisplayIndex(owner)) : 0;
    SDL_Rect bounds{0, 0, 0, 0};
    if (SDL_GetDisplayUsableBounds(display, &bounds) != 0 || bounds.w <= 0 || bounds.h <= 0)
        SDL_GetDisplayBounds(display, &bounds);
    return ScreenNow({bounds.x, bounds.y, bounds.w, bounds.h}, x11::ScreenNow(owner));
}

// Drivers with window surfaces of their own draw the box without a renderer,
// which would make SDL replace the window. Elsewhere (Wayland) the renderer
// is the only way to a surface.
void AskForTheDriversOwnSurfaces() {
    const TVideoDriver driver = RunningDriver();
    if (driver == TVideoDriver::X11 || driver == TVideoDriver::Offscreen)
        SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
}

// The box's size is fixed (its least and its greatest are its own), which is
// what tiling window managers and compositors read as a window to float at
// its size, and kiosks as one to show at its size rather than stretched.
// X11 reads it before the window is shown (told again once the box was shown,
// it was seen to put the box partly off a screen made smaller). SDL makes the Wayland
// toplevel only when it shows the window, and drops what it was told before;
// the compositor takes the toplevel in with its first picture, drawn after
// that, so there the size is told again once it is shown.
void FixTheSize(SDL_Window* window, int width, int height) {
    SDL_SetWindowMinimumSize(window, width, height);
    SDL_SetWindowMaximumSize(window, width, height);
}

Uint32 Map(const SDL_Surface* s, TRgb c) { return SDL_MapRGB(s->format, c.r, c.g, c.b); }

// Drawing pixels per desktop unit of the windows made with these flags,
// learnt from a hidden window made only for that, which no window system
// ever sees: 1 where SDL is not known to have the scale before a window is
// shown, and on X11, where SDL 2.26 scales nothing. The box's own window is
// then made at its size from the start: a window manager or kiosk that
// takes a window's first size as its size for good (cage's X11 windows)
// shows the box as it is laid out.
double ScaleOfNewWindows(Uint32 flags) {
    if (RunningDriver() != TVideoDriver::Wayland || !SdlVouchesFor(TSdlAssumption::HiddenWindowKnowsItsScale))
        return 1;
    SDL_Window* probe =
        SDL_CreateWindow("", SDL_WINDOWPOS_UNDEFINED, SDL_WINDOWPOS_UNDEFINED, kScaleProbeUnits, kScaleProbeUnits, flags);
    if (!probe) return 1;
    int units = 0, unitsHigh = 0, pixels = 0, pixelsHigh = 0;
    SDL_GetWindowSize(probe, &units, &unitsHigh);
    SDL_GetWindowSizeInPixels(probe, &pixels, &pixelsHigh);
    SDL_DestroyWindow(probe);
    return ScaleOf(units, unitsHigh, pixels, pixelsHigh).x;
}

void Fill(SDL_Surface* s, const TBoxRect& r, TRgb c) {
    const SDL_Rect rect{r.X, r.Y, r.W, r.H};
    SDL_FillRect(s, &rect, Map(s, c));
}

Uint8 Mix(Uint8 from, Uint8 to, double amount) {
    return static_cast<Uint8>(std::lround(from + (to - from) * amount));
}

TRgb Mix(TRgb from, TRgb to, double amount) {
    return {Mix(from.r, to.r, amount), Mix(from.g, to.g, amount), Mix(from.b, to.b, amount)};
}

// The icons' shapes, in a 32-unit square with the origin at its centre.
bool InDisc(double x, double y) { return x * x + y * y <= 15.5 * 15.5; }

bool InInformationGlyph(double x, double y) {
    const bool dot = x * x + (y + 7.0) * (y + 7.0) <= 2.6 * 2.6;
    const bool bar = std::abs(x) <= 2.2 && y >= -2.5 && y <= 9.5;
    return dot || bar;
}

bool InStopGlyph(double x, double y) {
    const double along1 = std::abs(x + y) / std::sqrt(2.0), across1 = std::abs(x - y) / std::sqrt(2.0);
    const double along2 = std::abs(x - y) / std::sqrt(2.0), across2 = std::abs(x + y) / std::sqrt(2.0);
    return (along1 <= 8.0 && across1 <= 2.3) || (along2 <= 8.0 && across2 <= 2.3);
}

}  // namespace

struct TSdlBoxWindow::TSubsystems {
    bool video = false, ttf = false;
    ~TSubsystems() {
        if (ttf) BoxLibraries().TTF_Quit();
        if (video) SDL_QuitSubSystem(SDL_INIT_VIDEO);
    }
};

void TSdlBoxWindow::TSdlDeleter::operator()(SDL_Window* w) const { SDL_DestroyWindow(w); }
void TSdlBoxWindow::TSdlDeleter::operator()(SDL_Surface* s) const { SDL_FreeSurface(s); }
void TSdlBoxWindow::TSdlDeleter::operator()(TTF_Font* f) const { BoxLibraries().TTF_CloseFont(f); }
void TSdlBoxWindow::TSdlDeleter::operator()(SDL_Renderer* r) const { SDL_DestroyRenderer(r); }
void TSdlBoxWindow::TSdlDeleter::operator()(SDL_Texture* t) const { SDL_DestroyTexture(t); }

std::unique_ptr<TSdlBoxWindow> TSdlBoxWindow::Open(const TBoxContent& content, TPlatformError& error,
                                                   SDL_Window* owner) {
    if (!OpenBoxLibraries(error)) return nullptr;
    std::unique_ptr<TSdlBoxWindow> box(new TSdlBoxWindow);
    box->FContent = content;
    box->FSubsystems = std::make_unique<TSubsystems>();
    // Both calls count their users, so the box takes and gives back its own
    // share whatever the rest of the program holds.
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        error = {TPlatformFailure::NoDisplay, std::string("(for the message box): ") + SDL_GetError()};
        return nullptr;
    }
    box->FSubsystems->video = true;
    if (BoxLibraries().TTF_Init() != 0) {
        error = {TPlatformFailure::FontLibrary, std::string("(") + TTF_GetError() + ")"};
        return nullptr;
    }
    box->FSubsystems->ttf = true;

    // Hidden until it has its place, so it never shows elsewhere first. A
    // dialog of its owner needs no place in a task bar of its own; a box
    // without an owner is all the program shows, and keeps it.
    AskForTheDriversOwnSurfaces();
    box->FOwner = owner;
    const Uint32 flags = SDL_WINDOW_HIDDEN | SDL_WINDOW_ALLOW_HIGHDPI | (owner ? SDL_WINDOW_SKIP_TASKBAR : 0);
    const double scale = box->FScale = ScaleOfNewWindows(flags);

    // Without a font from fontconfig the box still tells the user, in the
    // layer's own font.
    const int dpi = PixelsOf(kScreenDpi, scale);
    TPlatformError fontError;
    const std::string fontFile = FindSansSerifFont(fontError);
    if (!fontFile.empty()) box->FFont.reset(BoxLibraries().TTF_OpenFontDPI(fontFile.c_str(), kFontPoints, dpi, dpi));
    if (!box->FFont) {
        SDL_RWops* data = SDL_RWFromConstMem(FallbackFontData(), static_cast<int>(FallbackFontSize()));
        box->FFont.reset(BoxLibraries().TTF_OpenFontDPIRW(data, 1, kFontPoints, dpi, dpi));
    }
    if (!box->FFont) {
        const std::string tried = fontFile.empty() ? fontError.Message() : fontFile;
        error = {TPlatformFailure::FontUnreadable, "(" + tried + ", nor the built-in one): " + TTF_GetError()};
        return nullptr;
    }

    TTF_Font* font = box->FFont.get();
    const TBoxRect screen = UsableScreen(owner);
    const int maxTextWidth =
        std::clamp(kWrapCharacters * AverageCharacterWidth(font), 1,
                   PixelsOf(std::min(kMaxTextWidth, std::max(1, screen.W - 2 * kScreenEdge)), scale));
    box->FLayout = LayOutBox(
        content, [font](std::string_view text) { return TextWidth(font, text); }, BoxLibraries().TTF_FontLineSkip(font),
        maxTextWidth, scale);
    const int width = box->FWidth = UnitsCovering(box->FLayout.Width, scale);
    const int height = box->FHeight = UnitsCovering(box->FLayout.Height, scale);

    box->FCanvas.reset(SDL_CreateRGBSurfaceWithFormat(0, box->FLayout.Width, box->FLayout.Height, 32,
                                                      SDL_PIXELFORMAT_RGB888));
    if (!box->FCanvas) {
        error = {TPlatformFailure::BoxMemory, std::string("(") + SDL_GetError() + ")"};
        return nullptr;
    }
    box->Paint();

    box->FWindow.reset(SDL_CreateWindow(content.Title.c_str(), SDL_WINDOWPOS_UNDEFINED, SDL_WINDOWPOS_UNDEFINED,
                                        width, height, flags));
    if (!box->FWindow) {
        error = {TPlatformFailure::BoxWindow, std::string("(") + SDL_GetError() + ")"};
        return nullptr;
    }
    SDL_Window* window = box->FWindow.get();
    FixTheSize(window, width, height);
    // The surface first: whatever SDL does to the window for it is done now.
    if (!box->PrepareSurface(error)) return nullptr;
    box->Redraw();
    // X11 reads the modal link before the window is shown; Wayland can only
    // link a window that is shown. Where neither knows it, it fails harmlessly.
    if (owner) SDL_SetWindowModalFor(window, owner);
    x11::MarkAsDialog(window, owner);
    // Asked once the window manager can tell a dialog's frame from it.
    if (TX11Connection* x11 = TX11Connection::Current()) box->FFrameSource = AskForX11Frame(*x11, window);
    x11::WatchTheScreen(window);
    return box;
}

void TSdlBoxWindow::Size(int& width, int& height) const {
    width = FWidth;
    height = FHeight;
}

bool TSdlBoxWindow::FrameBeforeShowing(int waitMs, TFrameExtents& frame) {
    frame = {};
    TX11Connection* x11 = TX11Connection::Current();
    switch (FFrameSource) {
    case TX11FrameSource::Asked:
        if (!x11 || !WaitForX11Frame(*x11, FWindow.get(), waitMs, FFrame)) return false;
        frame = FFrame;
        return true;
    case TX11FrameSource::OnceMapped: return false;
    case TX11FrameSource::NoWindowManager:
    case TX11FrameSource::Never: return true;
    }
    return true;
}

bool TSdlBoxWindow::WaitForFrame(int waitMs, TFrameExtents& frame) {
    frame = {};
    TX11Connection* x11 = TX11Connection::Current();
    if (!x11 || !WaitForX11Frame(*x11, FWindow.get(), waitMs, FFrame)) return false;
    frame = FFrame;
    return frame.top || frame.left || frame.bottom || frame.right;
}

// An X11 window manager takes the place a client asks for as its frame's:
// the request goes to the X server itself (SDL would subtract the frame it
// knows of, none before the window is shown). Elsewhere SDL places the
// client area.
void TSdlBoxWindow::Place(int left, int top) {
    SDL_Window* window = FWindow.get();
    TX11Connection* x11 = TX11Connection::Current();
    if (x11 && x11->WindowOf(window)) {
        MoveResizeX11Window(*x11, window, true, left, top, FWidth, FHeight);
        return;
    }
    SDL_SetWindowPosition(window, left + FFrame.left, top + FFrame.top);
}

void TSdlBoxWindow::Show() {
    SDL_Window* window = FWindow.get();
    SDL_ShowWindow(window);
    if (FOwner) SDL_SetWindowModalFor(window, FOwner);
    if (RunningDriver() == TVideoDriver::Wayland) FixTheSize(window, FWidth, FHeight);
    // The box takes the keyboard at once, so Enter, Space and Esc answer it.
    Activate();
    Redraw();
}

void TSdlBoxWindow::Activate() {
    SDL_Window* window = FWindow.get();
    if (x11::Activate(window, FOwner)) return;
    // Not every window system lets a program do this; where it does not,
    // nothing changes.
    if (SDL_GetWindowFlags(window) & SDL_WINDOW_MINIMIZED) SDL_RestoreWindow(window);
    SDL_RaiseWindow(window);
    SDL_SetWindowInputFocus(window);
}

// SDL 2.26 on Wayland with libdecor never lets go of a window's libdecor
// frame: destroying the window destroys its wl_surface and frees what the
// frame's handlers are given, while the frame and its xdg_toplevel stay. A
// configure of that toplevel that comes later reaches freed memory. weston
// sends one when it activates another window, the box's toplevel being the
// active one still, hidden or not; so a closed box is only hidden at first
// (TOpenBoxes keeps it until another window has the keyboard), and its
// window destroyed once the compositor has answered all it was sent.
bool TSdlBoxWindow::OutlivesItsClosing() { return RunningDriver() == TVideoDriver::Wayland; }

void TSdlBoxWindow::Hide() { SDL_HideWindow(FWindow.get()); }

TSdlBoxWindow::~TSdlBoxWindow() {
    SDL_Window* window = FWindow.get();
    if (!window || RunningDriver() != TVideoDriver::Wayland) return;
    FTexture.reset();
    FRenderer.reset();
    SDL_HideWindow(window);
    WaylandSettle(window);
}

void TSdlBoxWindow::Abandon() {
    (void)FTexture.release();
    (void)FRenderer.release();
    (void)FWindow.release();
    FSubsystems->video = false;
}

uint32_t TSdlBoxWindow::WindowId() const { return SDL_GetWindowID(FWindow.get()); }

std::string TSdlBoxWindow::Title() const { return SDL_GetWindowTitle(FWindow.get()); }

bool TSdlBoxWindow::HandleEvent(const SDL_Event& event) {
    const uint32_t id = WindowId();
    switch (event.type) {
    case SDL_KEYDOWN:
        if (event.key.windowID != id) return false;
        switch (event.key.keysym.sym) {
        case SDLK_RETURN:
        case SDLK_KP_ENTER:
        case SDLK_SPACE:
        case SDLK_ESCAPE: return true;
        default: return false;
        }
    case SDL_MOUSEBUTTONDOWN:
        if (event.button.windowID == id && event.button.button == SDL_BUTTON_LEFT && OnTheButton(event.button))
            SetButtonPressed(true);
        return false;
    case SDL_MOUSEBUTTONUP: {
        if (event.button.windowID != id || event.button.button != SDL_BUTTON_LEFT) return false;
        // As with any push button, the click counts only when it began on it.
        const bool wasPressed = FButtonPressed;
        SetButtonPressed(false);
        return wasPressed && OnTheButton(event.button);
    }
    case SDL_WINDOWEVENT:
        if (event.window.windowID != id) return false;
        switch (event.window.event) {
        case SDL_WINDOWEVENT_CLOSE: return true;
        case SDL_WINDOWEVENT_EXPOSED:
        case SDL_WINDOWEVENT_SHOWN:
        case SDL_WINDOWEVENT_RESTORED:
        case SDL_WINDOWEVENT_SIZE_CHANGED: Redraw(); return false;
        default: return false;
        }
    default: return false;
    }
}

// SDL reports the pointer in the desktop's units, the layout is in pixels.
bool TSdlBoxWindow::OnTheButton(const SDL_MouseButtonEvent& button) const {
    return FLayout.ButtonRect.Contains(PositionInPixels(button.x, FScale), PositionInPixels(button.y, FScale));
}

// Where a unit is a pixel the window surface takes the canvas; elsewhere it
// would take it in units, so a renderer does, in pixels.
bool TSdlBoxWindow::PrepareSurface(TPlatformError& error) {
    SDL_Window* window = FWindow.get();
    if (FScale == 1) {
        if (SDL_GetWindowSurface(window)) return true;
        error = {TPlatformFailure::BoxWindow, std::string("(no surface: ") + SDL_GetError() + ")"};
        return false;
    }
    FRenderer.reset(SDL_CreateRenderer(window, -1, 0));
    if (FRenderer)
        FTexture.reset(SDL_CreateTexture(FRenderer.get(), FCanvas->format->format, SDL_TEXTUREACCESS_STREAMING,
                                         FCanvas->w, FCanvas->h));
    if (FTexture) return true;
    error = {TPlatformFailure::BoxWindow, std::string("(no renderer: ") + SDL_GetError() + ")"};
    return false;
}

void TSdlBoxWindow::Redraw() {
    if (FRenderer) {
        SDL_UpdateTexture(FTexture.get(), nullptr, FCanvas->pixels, FCanvas->pitch);
        SDL_RenderCopy(FRenderer.get(), FTexture.get(), nullptr, nullptr);
        SDL_RenderPresent(FRenderer.get());
        return;
    }
    SDL_Surface* surface = SDL_GetWindowSurface(FWindow.get());
    if (!surface) return;  // the driver has none right now; the next expose brings one
    SDL_SetSurfaceBlendMode(FCanvas.get(), SDL_BLENDMODE_NONE);
    SDL_BlitSurface(FCanvas.get(), nullptr, surface, nullptr);
    SDL_UpdateWindowSurface(FWindow.get());
}

std::vector<uint32_t> TSdlBoxWindow::ReadPixels(int& width, int& height) const {
    SDL_Surface* shown = FRenderer ? nullptr : SDL_GetWindowSurface(FWindow.get());
    if (!shown) shown = FCanvas.get();
    width = height = 0;
    std::unique_ptr<SDL_Surface, TSdlDeleter> rgba(SDL_ConvertSurfaceFormat(shown, SDL_PIXELFORMAT_RGBA8888, 0));
    if (!rgba) return {};
    width = rgba->w;
    height = rgba->h;
    std::vector<uint32_t> pixels(static_cast<size_t>(width) * height);
    for (int y = 0; y < height; ++y) {
        const auto* row = reinterpret_cast<const uint32_t*>(static_cast<const Uint8*>(rgba->pixels) + y * rgba->pitch);
        std::copy(row, row + width, pixels.begin() + static_cast<size_t>(y) * width);
    }
    return pixels;
}

void TSdlBoxWindow::Paint() {
    SDL_Surface* canvas = FCanvas.get();
    Fill(canvas, {0, 0, FLayout.Width, FLayout.Height}, kBackground);
    Fill(canvas, FLayout.ButtonBand, kBand);
    PaintIcon();
    for (size_t i = 0; i < FLayout.Lines.size(); ++i)
        PaintText(FLayout.Lines[i], FLayout.LineRects[i].X, FLayout.LineRects[i].Y);
    PaintButton();
}

// Drawn rather than taken from an image, so the box needs no files but the
// font. Each pixel is sampled 4 x 4 times for smooth edges.
void TSdlBoxWindow::PaintIcon() {
    if (FContent.Icon == TBoxIcon::None) return;
    const TRgb disc = FContent.Icon == TBoxIcon::Stop ? kStopDisc : kInformationDisc;
    const auto inGlyph = FContent.Icon == TBoxIcon::Stop ? InStopGlyph : InInformationGlyph;
    SDL_Surface* canvas = FCanvas.get();
    const TBoxRect& r = FLayout.IconRect;
    const double scale = 32.0 / r.W;
    for (int py = 0; py < r.H; ++py) {
        for (int px = 0; px < r.W; ++px) {
            int discSamples = 0, glyphSamples = 0;
            for (int sy = 0; sy < 4; ++sy) {
                for (int sx = 0; sx < 4; ++sx) {
                    const double x = (px + (sx + 0.5) / 4.0) * scale - 16.0;
                    const double y = (py + (sy + 0.5) / 4.0) * scale - 16.0;
                    if (!InDisc(x, y)) continue;
                    ++discSamples;
                    glyphSamples += inGlyph(x, y);
                }
            }
            if (discSamples == 0) continue;
            const TRgb c = Mix(Mix(kBackground, disc, discSamples / 16.0), kGlyph, glyphSamples / 16.0);
            auto* row = reinterpret_cast<Uint32*>(static_cast<Uint8*>(canvas->pixels) + (r.Y + py) * canvas->pitch);
            row[r.X + px] = Map(canvas, c);
        }
    }
}

void TSdlBoxWindow::PaintButton() {
    const TBoxRect& b = FLayout.ButtonRect;
    const int frame = std::max(1, PixelsOf(1, FScale));
    Fill(FCanvas.get(), b, kButtonFrame);
    Fill(FCanvas.get(), {b.X + frame, b.Y + frame, b.W - 2 * frame, b.H - 2 * frame},
         FButtonPressed ? kButtonPressedFace : kButtonFace);
    const int labelWidth = TextWidth(FFont.get(), FContent.Button);
    PaintText(FContent.Button, b.X + (b.W - labelWidth) / 2, b.Y + (b.H - BoxLibraries().TTF_FontHeight(FFont.get())) / 2);
}

void TSdlBoxWindow::PaintText(const std::string& text, int x, int y) {
    if (text.empty()) return;  // SDL_ttf refuses to render nothing
    const SDL_Color colour{kTextColour.r, kTextColour.g, kTextColour.b, 0xFF};
    std::unique_ptr<SDL_Surface, TSdlDeleter> rendered(BoxLibraries().TTF_RenderUTF8_Blended(FFont.get(), text.c_str(), colour));
    if (!rendered) return;
    SDL_Rect at{x, y, rendered->w, rendered->h};
    SDL_BlitSurface(rendered.get(), nullptr, FCanvas.get(), &at);
}

void TSdlBoxWindow::SetButtonPressed(bool pressed) {
    if (pressed == FButtonPressed) return;
    FButtonPressed = pressed;
    PaintButton();
    Redraw();
}

}  // namespace vexlor
