// JpegReader.h: JPEG files into RGBA pixels through libjpeg, at full scale with
// the floating-point inverse DCT and libjpeg's defaults otherwise.
//
// Fatal decoder errors are refused; warnings are not: data that ends early
// still gives a picture, completed the way libjpeg completes it. Grayscale
// files come out with R = G = B; CMYK and YCCK files are turned into RGB.
#pragma once

#include <cstdint>
#include <span>

#include "ByteSource.h"
#include "Picture.h"

namespace vexlor {
namespace texture {

// A progressive file with more scans than this is refused: each scan walks the
// whole coefficient buffer, so thousands of tiny scans cost minutes. libjpeg's
// own progressions use at most 10 scans and encoders that tune the progression
// stay far below 100; a file needing more than this cap is hostile.
inline constexpr int kMaxJpegScans = 100;

// libjpeg may hold up to twice the RGBA buffer (a progressive picture keeps
// every coefficient, 6 bytes a pixel at most for three full-size components),
// but never so much that it and the buffer together pass kMaxLoadBytes, and at
// least this much, which covers any picture a GL 1.1 texture could hold.
inline constexpr std::uint64_t kJpegMinMemory = std::uint64_t{64} << 20;

// What libjpeg may allocate for a picture of this many pixels.
std::uint64_t JpegMemoryAllowance(std::uint64_t pixels);

// Throw BadImage for a file that cannot be read or decoded.
Picture DecodeJpeg(ByteSource& source);
Picture DecodeJpeg(std::span<const std::uint8_t> bytes);

}  // namespace texture
}  // namespace vexlor
