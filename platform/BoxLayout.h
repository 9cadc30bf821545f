// BoxLayout.h (internal to the layer): the geometry of a message box the layer
// draws itself, computed from the text and a way to measure it, so that it can
// be checked without a window or a font.
//
// A box reads, from the top: the icon on the left with the wrapped text beside
// it, then a band along the bottom with the button at its right end. All
// coordinates are pixels in the box's client area, origin top-left: the
// pixels it draws, which on a scaled desktop are more than its units.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace vexlor {

// None is for boxes that show only text (a plain message).
enum class TBoxIcon { Information, Stop, None };

struct TBoxContent {
    std::string Title;
    std::string Text;  // UTF-8; "\n" breaks a line
    TBoxIcon Icon = TBoxIcon::None;
    std::string Button = "OK";
};

struct TBoxRect {
    int X = 0, Y = 0, W = 0, H = 0;
    bool Contains(int px, int py) const { return px >= X && px < X + W && py >= Y && py < Y + H; }
    bool operator==(const TBoxRect& o) const { return X == o.X && Y == o.Y && W == o.W && H == o.H; }
    bool operator!=(const TBoxRect& o) const { return !(*this == o); }
};

struct TBoxLayout {
    int Width = 0, Height = 0;       // the client size
    TBoxRect IconRect;               // empty (W == H == 0) without an icon
    std::vector<std::string> Lines;  // the text as shown, one entry a line
    std::vector<TBoxRect> LineRects; // each line's measured extent; an empty line has W == 0
    TBoxRect ButtonBand;             // the strip along the bottom that holds the button
    TBoxRect ButtonRect;
};

// More lines than this are cut (the last shown line becomes "…"), so that no
// text, however long, makes a box taller than a screen.
constexpr int kBoxMaxLines = 40;

// Splits text into the lines a box shows: at each line feed (an empty line
// stays), and within a line at spaces so that no line is wider than
// maxTextWidth; a word wider than that on its own is broken between two UTF-8
// characters.
std::vector<std::string> WrapBoxText(std::string_view text, const std::function<int(std::string_view)>& textWidth,
                                     int maxTextWidth);

// The whole box for its content, in a font whose text widths textWidth gives
// and whose lines are lineHeight apart, drawn at scale drawing pixels per
// desktop unit: the icon, the margins and the button's least size grow with
// it (the font is the caller's, at the same scale), and the box's width and
// height are whole units.
TBoxLayout LayOutBox(const TBoxContent& content, const std::function<int(std::string_view)>& textWidth,
                     int lineHeight, int maxTextWidth, double scale = 1);

// Where the box goes: centred on its owner's rectangle, or on the screen when
// there is none, then moved as little as needed to lie on the screen (its
// top-left corner kept on it when the box is larger than the screen).
TBoxRect PlaceBox(int width, int height, std::optional<TBoxRect> owner, TBoxRect screen);

// The screen a box is kept on: the display as the window system described it
// (which may be out of date once the screen has changed size) cut to the
// screen as it is now, when that is known; the screen as it is now when the
// two do not meet.
TBoxRect ScreenNow(TBoxRect display, std::optional<TBoxRect> current);

}  // namespace vexlor
