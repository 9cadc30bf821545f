// JpegReader.h: JPEG files into RGBA pixels through libjpeg, at full scale with
// the floating-point inverse DCT and libjpeg's defaults otherwise.
//
// Fatal decoder errors are refused; warnings are not: data that ends early
// still gives a picture, completed the way libjpeg completes it. Grayscale
// files come out with R = G = B.
#pragma once

#include <cstdint>
#include <span>
#include <string>

#include "Picture.h"

namespace vexlor {

namespace texture {

// A progressive file with more scans than this is refused: each scan walks the
// whole coefficient buffer, so thousands of tiny scans cost minutes. libjpeg's
// own progressions use at most 10 scans and encoders that tune the progression
// stay far below 100; a file needing more than this cap is hostile.
inline constexpr int kMaxJpegScans = 100;

// A complete Huffman-coded picture needs at least one bit per 8 x 8 block (its
// DC code), so 512 pixels per byte. A file may claim eight times that, which
// still lets a file cut far short of its end give a picture; a tiny header
// claiming a huge picture is refused before libjpeg allocates anything.
inline constexpr std::uint64_t kJpegPixelsPerByte = 4096;
// Pictures up to this size are accepted from any file.
inline constexpr std::uint64_t kJpegMinPixelAllowance = std::uint64_t{1} << 20;

// Throw BadImage for a file that cannot be read or decoded.
Picture DecodeJpegFile(const std::string& path);
Picture DecodeJpeg(std::span<const std::uint8_t> bytes);

}  // namespace texture

}  // namespace vexlor
