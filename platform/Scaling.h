// Scaling.h (internal to the layer): desktop units and drawing pixels.
//
// On a scaled output (a Wayland compositor at scale 2 or 1.5) the window
// system places and sizes windows in the desktop's units, while a window
// draws in pixels of its own: two for each unit at scale 2. The layer gives
// the forms their client area and the mouse in drawing pixels, the pixels
// OpenGL draws on: a drag across half a window is half its client width, and
// the same stretch of the screen turns the scene as far at any scale. Places,
// frames and the form resource's sizes stay in desktop units, so that a frame
// of 870 x 500 looks as large at any scale. Where the desktop is not scaled
// the two are the same.
//
// Plain arithmetic, so that tables test it.
#pragma once

namespace vexlor {

// Drawing pixels per desktop unit along each axis.
struct TPixelScale {
    double x = 1, y = 1;
    bool operator==(const TPixelScale& o) const { return x == o.x && y == o.y; }
};

// The scale of a client area unitsWidth x unitsHeight desktop units large
// that draws pixelsWidth x pixelsHeight pixels; 1 along an axis without
// extent, where nothing tells.
TPixelScale ScaleOf(int unitsWidth, int unitsHeight, int pixelsWidth, int pixelsHeight);

// A length in desktop units as drawing pixels, halves away from zero: how a
// compositor's scale sizes a window's buffer.
int PixelsOf(int units, double scale);

// A length in drawing pixels as the nearest whole number of desktop units.
int UnitsOf(int pixels, double scale);

// The fewest whole desktop units whose drawing pixels hold pixels.
int UnitsCovering(int pixels, double scale);

// The drawing pixel that a position in whole desktop units falls in (its
// first, where a unit covers several): the pointer's place in the client
// area, which the window system reports in units.
int PositionInPixels(int units, double scale);

}  // namespace vexlor
