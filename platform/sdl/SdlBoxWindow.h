// SdlBoxWindow.h (internal to the layer): a message box drawn by the layer in a
// window of its own: icon, wrapped text in a real font, one button. It draws
// into SDL's window surface, so it works on any video driver, offscreen
// included. With an owner it is a modal dialog of the owner's window: on top
// of it, taking the keyboard; where it goes is the layer's choice. It runs
// no loop: whoever opens it hands it the events addressed to its window
// until one of them closes it.
#pragma once

#include <SDL.h>

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "Backend.h"
#include "BoxLayout.h"
#include "Failure.h"
#include "X11Frame.h"

typedef struct _TTF_Font TTF_Font;

namespace vexlor {

class TSdlBoxWindow {
public:
    // Makes the box's window at the size its content lays out to, hidden,
    // and draws it; nullptr and the reason in `error` when no video, window
    // or font can be had. Where fontconfig finds no font the layer's own is
    // used. With an owner window the box is made a modal dialog of it as far
    // as the window system knows that.
    static std::unique_ptr<TSdlBoxWindow> Open(const TBoxContent& content, TPlatformError& error,
                                               SDL_Window* owner = nullptr);
    ~TSdlBoxWindow();  // closes the window
    // Whether a closed box's window is to be hidden and kept until another
    // window has the keyboard, and only then destroyed (Wayland's).
    static bool OutlivesItsClosing();
    void Hide();
    // Lets go of the window without closing it, for a display that has gone
    // away: nothing of it may be touched then.
    void Abandon();
    TSdlBoxWindow(const TSdlBoxWindow&) = delete;
    TSdlBoxWindow& operator=(const TSdlBoxWindow&) = delete;

    uint32_t WindowId() const;  // SDL window id, to route events

    // The window's size, in desktop units.
    void Size(int& width, int& height) const;
    // The frame an X11 window manager draws around the box, as for a window
    // (TBackend::FrameBeforeShowing, WaitForFrame); elsewhere none.
    bool FrameBeforeShowing(int waitMs, TFrameExtents& frame);
    bool WaitForFrame(int waitMs, TFrameExtents& frame);
    // Puts the top-left corner of the box's frame at left, top, shown or not.
    void Place(int left, int top);
    // Shows the box and gives it the keyboard.
    void Show();

    // One event; those for other windows are ignored. True when it closes the
    // box: Enter, keypad Enter, Space or Esc pressed, a left click pressed and
    // released on the button, or the window's close request. Exposes redraw.
    bool HandleEvent(const SDL_Event& event);
    void Redraw();  // after an expose, or any time
    // Brings the box back if it was minimised, raises it and gives it the
    // keyboard: what a click into its owner, or the owner's activation, does.
    void Activate();

    const TBoxLayout& Layout() const { return FLayout; }
    std::string Title() const;

    // The box as shown: width * height pixels (the pixels it draws), rows from
    // the top, each pixel 0xRRGGBBAA.
    std::vector<uint32_t> ReadPixels(int& width, int& height) const;

private:
    struct TSubsystems;  // SDL video and SDL_ttf, held for the box's life
    struct TSdlDeleter {
        void operator()(SDL_Window* w) const;
        void operator()(SDL_Surface* s) const;
        void operator()(TTF_Font* f) const;
        void operator()(SDL_Renderer* r) const;
        void operator()(SDL_Texture* t) const;
    };

    TSdlBoxWindow() = default;
    void Paint();  // renders the whole box into FCanvas
    void PaintIcon();
    void PaintButton();
    void PaintText(const std::string& text, int x, int y);
    void SetButtonPressed(bool pressed);
    bool OnTheButton(const SDL_MouseButtonEvent& button) const;
    // Gets the window ready to take the canvas; false and the reason when it cannot.
    bool PrepareSurface(TPlatformError& error);

    std::unique_ptr<TSubsystems> FSubsystems;  // declared first: released last
    std::unique_ptr<TTF_Font, TSdlDeleter> FFont;
    std::unique_ptr<SDL_Window, TSdlDeleter> FWindow;
    // Where the window's pixels are more than its units: what shows the canvas.
    std::unique_ptr<SDL_Renderer, TSdlDeleter> FRenderer;
    std::unique_ptr<SDL_Texture, TSdlDeleter> FTexture;
    std::unique_ptr<SDL_Surface, TSdlDeleter> FCanvas;
    double FScale = 1;  // drawing pixels per desktop unit
    SDL_Window* FOwner = nullptr;
    TBoxContent FContent;
    TBoxLayout FLayout;
    bool FButtonPressed = false;
    int FWidth = 0, FHeight = 0;  // the window's size, in desktop units
    TFrameExtents FFrame;          // as the window manager told it
    TX11FrameSource FFrameSource = TX11FrameSource::Never;
};

}  // namespace vexlor
