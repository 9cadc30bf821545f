// fuzz_load_texture.cpp: LoadTexture end to end, through a file on disk. The
// first byte picks the name, and with it the reader; the rest is the file.
// A refusal gives one box and one line on standard error, a picture neither.
#include <unistd.h>

#include <cerrno>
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
    static const char* const kNames[] = {"t.bmp", "t.jpg", "t.jpeg", "t.jpe", "t.JPG", "t", "t.png", "t.webp"};
    const std::string path = std::string(Folder()) + "/" + kNames[data[0] % 8];
    std::FILE* f = std::fopen(path.c_str(), "wb");
    if (!f) std::abort();
    std::fwrite(data + 1, 1, size - 1, f);
    std::fclose(f);

    int width = -1;
    int height = -1;
    gMessages = 0;
    // LoadTexture's line goes through stdio's stderr, pointed at memory for the
    // call; the sanitizers and libFuzzer write to descriptor 2 by their own
    // means, so their reports still reach the terminal.
    char* said = nullptr;
    std::size_t saidSize = 0;
    std::FILE* const terminal = stderr;
    stderr = open_memstream(&said, &saidSize);
    std::unique_ptr<unsigned int[]> pixels(LoadTexture(path, width, height));
    std::fclose(stderr);
    stderr = terminal;
    const std::string line(said, saidSize);
    std::free(said);
    std::remove(path.c_str());
    if (pixels) {
        if (gMessages != 0 || !line.empty()) std::abort();
        fuzzing::CheckPicture(pixels.get(), width, height, texture::kMaxPixels, size - 1);
    } else if (gMessages != 1 || width != -1 || height != -1 || line.rfind(std::string(program_invocation_short_name) + ": " + path + ": ", 0) != 0 ||
               line.find('\n') != line.size() - 1) {
        std::abort();
    }
    return 0;
}
