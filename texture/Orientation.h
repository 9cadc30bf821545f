// Orientation.h: a camera's EXIF Orientation tag, and turning a picture's
// stored rows upright by it, as browsers and photo viewers show them.
//
// The tag (TIFF tag 274 in the first image directory) says how the stored
// rows are to be turned for display. With (x, y) a stored pixel of a W x H
// picture, the upright picture has it at:
//   1  (x, y)                  as stored
//   2  (W-1-x, y)              mirrored left to right
//   3  (W-1-x, H-1-y)          turned 180 degrees
//   4  (x, H-1-y)              mirrored top to bottom
//   5  (y, x)                  mirrored along the main diagonal (transposed)
//   6  (H-1-y, x)              turned 90 degrees clockwise
//   7  (H-1-y, W-1-x)          mirrored along the other diagonal
//   8  (y, W-1-x)              turned 90 degrees anticlockwise
// 5 to 8 swap the sides: the upright picture is H x W.
#pragma once

#include <cstdint>
#include <memory>
#include <span>

namespace vexlor {
namespace texture {

inline constexpr int kUpright = 1;

// Whether the upright picture's width is the stored height.
constexpr bool SwapsSides(int orientation) { return orientation >= 5 && orientation <= 8; }

// The Orientation of a TIFF-structured EXIF block (a PNG's eXIf chunk: "II*\0"
// or "MM\0*" and what follows). 1 when the block has no such tag, is damaged,
// or gives a value outside 1 to 8; nothing outside the span is ever read,
// whatever its offsets and counts claim.
int ExifOrientation(std::span<const std::uint8_t> tiff);

// The same for a JPEG's APP1 segment body ("Exif\0" and a pad byte, then the
// TIFF block); 1 for any other APP1 (XMP, say).
int JpegApp1Orientation(std::span<const std::uint8_t> app1);

// Writes the rows of a stored picture, as a decoder hands them out top first,
// into the buffer of the upright picture. For 5 to 8 a batch of rows becomes
// as many columns, so each upright row receives a run of adjacent pixels.
class UprightWriter {
public:
    // upright holds storedWidth x storedHeight pixels; orientation 1 to 8.
    UprightWriter(unsigned int* upright, int storedWidth, int storedHeight, int orientation)
        : FOut(upright), FWidth(storedWidth), FHeight(storedHeight), FOrientation(orientation) {}

    // `count` stored rows from row `first` on, each storedWidth pixels, one
    // after the other in `rows`.
    void Rows(const unsigned int* rows, int first, int count) const;
    // The same rows all of one colour (what a file cut short leaves out).
    void Fill(unsigned int pixel, int first, int count) const;

private:
    unsigned int* FOut;
    int FWidth;
    int FHeight;
    int FOrientation;
};

// Turns a whole stored picture upright in its own buffer; width and height
// become the upright picture's. Needs storedWidth x storedHeight / 8 bytes of
// its own for 5 to 8 (UprightInPlaceBytes); throws std::bad_alloc without
// them, leaving the buffer as it was.
void TurnUprightInPlace(unsigned int* pixels, int& width, int& height, int orientation);
constexpr std::uint64_t UprightInPlaceBytes(std::uint64_t pixels, int orientation) {
    return SwapsSides(orientation) ? pixels / 8 + 8 : 0;
}

}  // namespace texture
}  // namespace vexlor
