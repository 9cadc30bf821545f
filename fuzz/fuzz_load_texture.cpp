// fuzz_load_texture.cpp: LoadTexture end to end, through a file on disk. The
// first byte picks the name, and with it the reader; the rest is the file.
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>

#include "BmpReader.h"
#include "Dialogs.h"
#include "FuzzChecks.h"
#include "JpegReader.h"
#include "Teksturowanie.h"

namespace {

int gMessages = 0;

const std::string& Folder() {
    static const std::string folder = [] {
        char pattern[] = "/tmp/vexlor-fuzz-XXXXXX";
        if (!mkdtemp(pattern)) std::abort();
        SetMessageBoxHook([](const std::string&, const std::string&) { ++gMessages; });
        return std::string(pattern);
    }();
    return folder;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0) return 0;
    static const char* const kNames[] = {"t.bmp", "t.jpg", "t.jpeg", "t.jpe", "t.JPG", "t"};
    const std::string path = Folder() + "/" + kNames[data[0] % 6];
    std::FILE* f = std::fopen(path.c_str(), "wb");
    if (!f) std::abort();
    std::fwrite(data + 1, 1, size - 1, f);
    std::fclose(f);

    int width = -1;
    int height = -1;
    gMessages = 0;
    std::unique_ptr<unsigned int[]> pixels(LoadTexture(path, width, height));
    std::remove(path.c_str());
    if (pixels) {
        if (gMessages != 0) std::abort();
        // The JPEG allowance is the larger of the two readers'.
        fuzzing::CheckPicture(pixels.get(), width, height, size, texture::kJpegPixelsPerByte, texture::kJpegMinPixelAllowance);
    } else if (gMessages != 1 || width != -1 || height != -1) {
        std::abort();
    }
    return 0;
}
