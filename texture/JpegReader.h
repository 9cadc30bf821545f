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

// What libjpeg may allocate beside the RGBA buffer of a picture of this many
// pixels from a file of this many bytes, the two together within
// LoadAllowance; 0 when the buffer alone is past it. (libjpeg's whole-image
// buffers, the coefficients of a progressive picture, are what this limits:
// everything else it holds grows with a row, 65500 pixels at most.)
std::uint64_t JpegMemoryAllowance(std::uint64_t pixels, std::uint64_t fileBytes);

// Throw BadImage for a file that cannot be read or decoded.
Picture DecodeJpeg(ByteSource& source);
Picture DecodeJpeg(std::span<const std::uint8_t> bytes);

}  // namespace texture
}  // namespace vexlor
