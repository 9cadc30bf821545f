// LoadProbe.cpp: reads one picture file under a limit on its address space, so
// a test sees the loader's whole peak, libjpeg's own memory included, which
// the tests' counting operator new cannot.
//
//   texture_load_probe FILE LIMIT_MIB
//
// Prints "shown WIDTH x HEIGHT" or "refused REASON", then "peak N MiB": the
// process's largest resident size, rounded up. Exit status: 0 when the
// file was shown or refused by the loader's own rules, 1 when memory ran out
// under the limit, 2 on bad arguments, 77 when no limit can be set because a
// sanitizer reserves the address space for itself.
#include <sys/resource.h>
#include <sys/time.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <variant>

#include "PictureFile.h"

#if defined(__SANITIZE_ADDRESS__)
#define VEXLOR_PROBE_UNLIMITABLE 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define VEXLOR_PROBE_UNLIMITABLE 1
#endif
#endif

using namespace vexlor;

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: %s FILE LIMIT_MIB\n", argv[0]);
        return 2;
    }
#ifdef VEXLOR_PROBE_UNLIMITABLE
    return 77;
#else
    const rlim_t limit = static_cast<rlim_t>(std::strtoull(argv[2], nullptr, 10)) << 20;
    const rlimit space{limit, limit};
    if (setrlimit(RLIMIT_AS, &space) != 0) return 2;

    const auto result = texture::ReadPictureFile(argv[1]);
    bool ranOut = false;
    if (const auto* picture = std::get_if<texture::Picture>(&result)) {
        std::printf("shown %d x %d\n", picture->width, picture->height);
    } else {
        const texture::Refusal reason = std::get<texture::Refusal>(result);
        std::printf("refused %s\n", texture::RefusalName(reason));
        ranOut = reason == texture::Refusal::OutOfMemory || reason == texture::Refusal::JpegOutOfMemory;
    }
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    std::printf("peak %ld MiB\n", (usage.ru_maxrss + 1023) / 1024);
    return ranOut ? 1 : 0;
#endif
}
