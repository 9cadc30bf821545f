// WebpReader.h: WebP files into RGBA pixels through libwebp.
//
// Lossy, lossless and either with alpha; of an animated file its first frame
// (found by libwebpdemux), placed on the canvas as the animation starts,
// black where it leaves the canvas bare. Alpha is dropped, as the BMP and PNG
// readers drop it: every pixel comes out opaque, with the colour libwebp
// decodes under it. EXIF and ICC chunks are left alone (the WebP container
// gives orientation no part in decoding).
//
// The picture's size is checked against every bound from the first 30 bytes
// before anything else is read, and again from libwebp's own reading of the
// headers before the buffer is allocated. libwebp decodes from the whole file
// in memory (its size counts towards what reading may hold), handed to it in
// steps so that an ending program stops it between two. A file cut short
// inside its image data gives what was decoded, the rest mid-grey, as a JPEG
// cut short gives a picture; one cut short before it is refused.
#pragma once

#include <cstdint>
#include <span>

#include "ByteSource.h"
#include "Picture.h"

namespace vexlor {
namespace texture {

// A larger file is refused before it is read: no encoder needs more than 5
// bytes a pixel for the largest picture we accept.
inline constexpr std::uint64_t kMaxWebpFileSize = kMaxPixels * 5 + (std::uint64_t{1} << 20);

// What libwebp holds beside the RGBA buffer and the file while decoding a
// picture of this size: a lossless one is decoded whole into its own 32-bit
// pixels with its transforms beside them (5 bytes a pixel in all), a lossy
// one with alpha keeps a plane of alpha (1 byte a pixel); both keep some
// rows and tables.
constexpr std::uint64_t WebpDecoderBytes(std::uint64_t width, std::uint64_t pixels, bool lossy, bool alpha) {
    std::uint64_t bytes = 64 * width + (std::uint64_t{1} << 20);
    if (!lossy) {
        bytes += 5 * pixels;
    } else if (alpha) {
        bytes += pixels;
    }
    return bytes;
}

// "RIFF", four bytes of size, "WEBP".
bool IsWebpSignature(std::span<const std::uint8_t> head);

// Throw BadImage for a file that cannot be read or decoded.
Picture DecodeWebp(ByteSource& source);
Picture DecodeWebp(std::span<const std::uint8_t> bytes);

}  // namespace texture
}  // namespace vexlor
