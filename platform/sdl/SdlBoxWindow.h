// SdlBoxWindow.h (internal to the layer): a message box drawn by the layer in a
// window of its own: icon, wrapped text in a real font, one button. It draws
// into SDL's window surface, so it works on any video driver, offscreen
// included. With an owner it is a modal dialog of the owner's window: on top
// of it, centred on it, taking the keyboard. It runs no loop: whoever opens
// it hands it the events addressed to its window until one of them closes
// it.
#pragma once

#include <SDL.h>

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "BoxLayout.h"
#include "Failure.h"

typedef struct _TTF_Font TTF_Font;

namespace vexlor {

class TSdlBoxWindow {
public:
    // Opens and draws the box, centred on ownerBounds (screen coordinates) or
    // on the screen without them, and gives it the keyboard; nullptr and the
    // reason in `error` when no video, window or font can be had. Where
    // fontconfig finds no font the layer's own is used. With an owner window
    // the box is made a modal dialog of it as far as the window system knows
    // that.
    static std::unique_ptr<TSdlBoxWindow> Open(const TBoxContent& content, std::optional<TBoxRect> ownerBounds,
                                               TPlatformError& error, SDL_Window* owner = nullptr);
    ~TSdlBoxWindow();  // closes the window
    // Lets go of the window without closing it, for a display that has gone
    // away: nothing of it may be touched then.
    void Abandon();
    TSdlBoxWindow(const TSdlBoxWindow&) = delete;
    TSdlBoxWindow& operator=(const TSdlBoxWindow&) = delete;

    uint32_t WindowId() const;  // SDL window id, to route events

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
};

}  // namespace vexlor
