// FuzzChecks.h: what every decoded picture must satisfy, whatever the input.
#pragma once

#include <cstdint>
#include <cstdlib>
#include <cstring>

#include "Picture.h"

using namespace vexlor;

namespace fuzzing {

// The buffer holds width x height opaque pixels, each side from 1 to the
// longest accepted, and no more than `maxPixels` nor than a file of
// `fileBytes` may hold.
inline void CheckPicture(const unsigned int* pixels, int width, int height, std::uint64_t maxPixels, std::uint64_t fileBytes) {
    if (!pixels || width < 1 || height < 1 || width > texture::kMaxSide || height > texture::kMaxSide) std::abort();
    const std::uint64_t count = std::uint64_t(width) * std::uint64_t(height);
    if (count > texture::kMaxPixels || count > maxPixels || 4 * count > texture::LoadAllowance(fileBytes)) std::abort();
    for (std::uint64_t i = 0; i < count; ++i) {
        std::uint8_t bytes[4];
        std::memcpy(bytes, pixels + i, 4);
        if (bytes[3] != 255) std::abort();
    }
}

}  // namespace fuzzing
