// fuzz_bmp.cpp: the BMP decoder on bytes in memory.
#include <cstddef>
#include <cstdint>
#include <span>

#include "BmpReader.h"
#include "FuzzChecks.h"

using namespace vexlor;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    try {
        const auto picture = texture::DecodeBmp(std::span<const std::uint8_t>(data, size));
        fuzzing::CheckPicture(picture.pixels.get(), picture.width, picture.height, size, texture::kRlePixelsPerByte,
                              texture::kRleMinPixelAllowance);
    } catch (const texture::BadImage&) {
    }
    return 0;
}
