// FuzzChecks.h: what every decoded picture must satisfy, whatever the input.
#pragma once

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <span>

#include "Picture.h"

using namespace vexlor;

namespace fuzzing {

// The buffer holds width x height opaque pixels, and no more than `maxPixels`.
inline void CheckPicture(const unsigned int* pixels, int width, int height, std::uint64_t maxPixels) {
    if (!pixels || width < 0 || height < 0) std::abort();
    const std::uint64_t count = std::uint64_t(width) * std::uint64_t(height);
    if (count > texture::kMaxPixels || count > maxPixels) std::abort();
    for (std::uint64_t i = 0; i < count; ++i) {
        std::uint8_t bytes[4];
        std::memcpy(bytes, pixels + i, 4);
        if (bytes[3] != 255) std::abort();
    }
}

// A JPEG of a few hundred bytes may declare a quarter of a billion pixels, which
// libjpeg fills in as it does for any file cut short: seconds in a release
// build, a minute with the sanitizers, so one such input is a timeout. Pictures
// above this size that the reader accepts from their header are left to the unit
// tests (libjpeg-turbo's own fuzzers draw the line at the same size); those it
// refuses from the header are cheap and still fuzzed.
inline constexpr std::uint64_t kMaxFuzzedJpegPixels = std::uint64_t{1} << 20;

// Whether a start-of-frame marker's pattern anywhere among the bytes declares a
// picture of that middle size: wherever the reader finds its frame, it is one
// of these.
inline bool DecodesAtLength(std::span<const std::uint8_t> jpeg) {
    for (std::size_t i = 0; i + 9 <= jpeg.size(); ++i) {
        const std::uint8_t marker = jpeg[i + 1];
        const bool frame = jpeg[i] == 0xFF && marker >= 0xC0 && marker <= 0xCF && marker != 0xC4 &&
                           marker != 0xC8 && marker != 0xCC;
        if (!frame) continue;
        const std::uint64_t height = std::uint64_t{jpeg[i + 5]} << 8 | jpeg[i + 6];
        const std::uint64_t width = std::uint64_t{jpeg[i + 7]} << 8 | jpeg[i + 8];
        const std::uint64_t pixels = width * height;
        if (pixels > kMaxFuzzedJpegPixels && pixels <= texture::kMaxPixels) return true;
    }
    return false;
}

}  // namespace fuzzing
