// PngReader.h: PNG files into RGBA pixels through libpng.
//
// Every colour type (gray, gray with alpha, palette, RGB, RGBA), every bit
// depth (1, 2, 4, 8, 16: 16 scaled down to 8, 1 to 4 up) and Adam7
// interlacing. Alpha is dropped, as the BMP reader drops it (tRNS included):
// every pixel comes out opaque, with the colour the file stores under it.
// Gamma, colour-space and profile chunks are left alone, as the JPEG reader
// leaves ICC profiles alone; text, time and other ancillary chunks are
// skipped unread. An eXIf chunk before the image data turns the picture
// upright (Orientation.h); one after it is not read (PNG files place it
// before the image data).
//
// The picture's size is checked against every bound from the header (IHDR,
// the file's first 33 bytes) before libpng is even started. A file cut short
// inside its image data gives what was read, the rest mid-grey, as a JPEG cut
// short gives a picture; one cut short before its image data is refused.
// Any other error libpng reports is refused with libpng's words.
#pragma once

#include <cstdint>
#include <span>

#include "ByteSource.h"
#include "Picture.h"

namespace vexlor {
namespace texture {

// A larger file is refused before it is read: the largest picture's rows,
// 16-bit RGBA stored uncompressed, take 8 bytes a pixel and little more.
inline constexpr std::uint64_t kMaxPngFileSize = kMaxPixels * 8 + (std::uint64_t{16} << 20);

// What libpng holds beside the RGBA buffer while reading a picture this many
// pixels wide: its rows (up to 8 bytes a pixel, three of them), zlib's
// window and the eXIf chunk it may keep (1 MiB at most).
constexpr std::uint64_t PngDecoderBytes(std::uint64_t width) { return 32 * width + (std::uint64_t{2} << 20); }

// The eight-byte signature every PNG starts with.
bool IsPngSignature(std::span<const std::uint8_t> head);

// Throw BadImage for a file that cannot be read or decoded.
Picture DecodePng(ByteSource& source);
Picture DecodePng(std::span<const std::uint8_t> bytes);

}  // namespace texture
}  // namespace vexlor
