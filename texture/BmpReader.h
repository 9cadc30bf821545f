// BmpReader.h: our own decoder of Windows and OS/2 bitmaps into RGBA pixels.
//
// Accepted: 1, 2, 4 and 8 bits with a palette (short or oversized), 16 and 32
// bits with the default layout or any contiguous bit fields, 24 bits, RLE4 and
// RLE8, bottom-up and top-down, the 12-, 16- and 64-byte OS/2 headers and the
// 40-, 52-, 56-, 108- and 124-byte Windows headers. Alpha is dropped everywhere.
// Refused: embedded JPEG/PNG, CMYK, Huffman and RLE24, 64 bits per pixel, and
// colours that depend on an embedded or linked ICC profile, which we do not apply.
//
// Everything is validated before the pixel buffer is allocated, so a header can
// make us allocate only what the file's own bytes could fill.
#pragma once

#include <cstdint>
#include <span>

#include "ByteSource.h"
#include "Picture.h"

namespace vexlor {

namespace texture {

// No picture we accept needs a bigger file: 2^28 pixels of 4 bytes, plus room
// for headers, palette and a gap before the pixel data.
inline constexpr std::uint64_t kMaxBmpFileSize = kMaxPixels * 4 + (std::uint64_t{1} << 20);

// An RLE file may claim at most this many pixels per byte of compressed data
// (one two-byte run paints at most 255 pixels) ...
inline constexpr std::uint64_t kRlePixelsPerByte = 128;
// ... or this many in any case, so small pictures made mostly of skips still load.
inline constexpr std::uint64_t kRleMinPixelAllowance = std::uint64_t{1} << 20;

// Decodes the whole file. Pixels that RLE skips, and palette indices beyond a
// short palette, come out black. Throws BadImage for a file it refuses.
Picture DecodeBmp(ByteSource& source);
Picture DecodeBmp(std::span<const std::uint8_t> bytes);

}  // namespace texture

}  // namespace vexlor
