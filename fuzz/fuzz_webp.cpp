// fuzz_webp.cpp: the WebP reader on bytes in memory.
#include <cstddef>
#include <cstdint>
#include <span>

#include "FuzzChecks.h"
#include "WebpReader.h"

using namespace vexlor;

// Decodes the input straight from memory: a BadImage refusal counts as a normal outcome, while a
// picture that is returned must pass CheckPicture or the process aborts.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    try {
        const auto picture = texture::DecodeWebp(std::span<const std::uint8_t>(data, size));
        fuzzing::CheckPicture(picture.pixels.get(), picture.width, picture.height, texture::kMaxPixels, size);
    } catch (const texture::BadImage&) {
    }
    return 0;
}
