// fuzz_load_texture.cpp: LoadTexture end to end, through a file on disk. The
// first byte picks the name, and with it the reader; the rest is the file.
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>

#include "Dialogs.h"
#include "FuzzChecks.h"
#include "JpegReader.h"
#include "Teksturowanie.h"

using namespace vexlor;

namespace {

int gMessages = 0;
char gFolder[] = "/tmp/vexlor-fuzz-XXXXXX";  // a plain array: still valid in atexit handlers

const char* Folder() {
    static const bool made = [] {
        if (!mkdtemp(gFolder)) std::abort();
        SetMessageBoxHook([](const std::string&, const std::string&) { ++gMessages; });
        std::atexit([] { rmdir(gFolder); });  // each input's file is already gone
        return true;
    }();
    (void)made;
    return gFolder;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0) return 0;
    if (fuzzing::DecodesAtLength({data + 1, size - 1})) return -1;  // the odd BMP with the pattern too
    static const char* const kNames[] = {"t.bmp", "t.jpg", "t.jpeg", "t.jpe", "t.JPG", "t"};
    const std::string path = std::string(Folder()) + "/" + kNames[data[0] % 6];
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
        fuzzing::CheckPicture(pixels.get(), width, height, texture::kMaxPixels);
    } else if (gMessages != 1 || width != -1 || height != -1) {
        std::abort();
    }
    return 0;
}
