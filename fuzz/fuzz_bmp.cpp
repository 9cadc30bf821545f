// fuzz_bmp.cpp: the BMP decoder on bytes in memory.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <span>

#include "BmpReader.h"
#include "FuzzChecks.h"

using namespace vexlor;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    try {
        const auto picture = texture::DecodeBmp(std::span<const std::uint8_t>(data, size));
        // A BMP's bytes bound its picture: nothing may claim more than they could fill.
        fuzzing::CheckPicture(picture.pixels.get(), picture.width, picture.height,
                              std::max<std::uint64_t>(texture::kRleMinPixelAllowance, size * texture::kRlePixelsPerByte), size);
    } catch (const texture::BadImage&) {
    }
    return 0;
}
