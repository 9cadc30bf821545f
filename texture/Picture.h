// Picture.h: what the BMP, JPEG, PNG and WebP readers hand back to
// LoadTexture, and the limits and pixel layout they share.
#pragma once

#include <sys/mman.h>
#include <unistd.h>

#include <atomic>
#include <bit>
#include <cstdint>
#include <memory>
#include <string>

#include "Forms.h"
#include "Refusal.h"
#include "SysUtils.h"

namespace vexlor {

namespace texture {

// No reader accepts more than 16384 x 16384 pixels: the RGBA buffer alone
// would then pass 1 GiB, and no texture of that size fits a GL 1.1 context.
inline constexpr std::uint64_t kMaxPixels = std::uint64_t{1} << 28;

// Nor a side longer than this, whatever the pixel count. gluBuild2DMipmaps
// rounds each side to a power of two (65500 to 65536) and asks the driver
// whether half of that fits, halving until one does; no driver holds more
// than 32768, so a longer side is only scaled away. Mesa's llvmpipe (22.3,
// GLU 9.0.2) smashes its stack in that probe once a side rounds to 2^26
// (from 50331648 on), and took a 67108864 x 1 picture down with it. 65500 is
// libjpeg's own limit (JPEG_MAX_DIMENSION), so one bound serves every format;
// the texture GL tests build the mipmaps of 65500 x 1 and 1 x 65500.
inline constexpr int kMaxSide = 65500;

// Reading one picture holds at most this much, whatever the file claims: the
// largest RGBA buffer (1 GiB) and half as much again for the decoder's own
// buffers. A file needing more is refused before its buffer is allocated.
inline constexpr std::uint64_t kMaxLoadBytes = std::uint64_t{3} << 29;

// Below that, what a picture may hold grows with its file, so that a few bytes
// cannot declare a gigabyte. Any file may hold this much: a 2048 x 2048
// picture, which flat colours make a few hundred bytes of JPEG, takes 16 MiB
// of RGBA and 24 MiB of libjpeg's coefficients for three full-size components.
inline constexpr std::uint64_t kMinLoadBytes = std::uint64_t{48} << 20;
// ... and this much more for each byte of the file. A 4096 x 4096 progressive
// photo with nothing subsampled (64 MiB of RGBA, 96 MiB of coefficients) then
// loads from 0.9 MB on, under half a bit a pixel, a baseline one from any
// size; and no file under 1 MiB holds more than 176 MiB.
inline constexpr std::uint64_t kLoadBytesPerFileByte = 128;

// What reading a picture from a file of this size may hold in all: its RGBA
// buffer and, for a JPEG, libjpeg's own memory.
constexpr std::uint64_t LoadAllowance(std::uint64_t fileBytes) {
    constexpr std::uint64_t kCeilingFrom = (kMaxLoadBytes - kMinLoadBytes) / kLoadBytesPerFileByte;
    return fileBytes >= kCeilingFrom ? kMaxLoadBytes : kMinLoadBytes + fileBytes * kLoadBytesPerFileByte;
}

// A decoded picture: width x height pixels, rows top first, no gap between rows.
struct Picture {
    std::unique_ptr<unsigned int[]> pixels;
    int width = 0;
    int height = 0;
};

// One pixel as the texture buffer holds it: bytes R, G, B, 255 in memory order,
// so the buffer can go to GL as GL_RGBA / GL_UNSIGNED_BYTE.
constexpr unsigned int PackRGBA(std::uint8_t r, std::uint8_t g, std::uint8_t b) {
    if constexpr (std::endian::native == std::endian::little) {
        return 0xFF000000u | unsigned{b} << 16 | unsigned{g} << 8 | r;
    } else {
        return unsigned{r} << 24 | unsigned{g} << 16 | unsigned{b} << 8 | 0xFFu;
    }
}

// Where a file cut short leaves no pixels (a PNG or WebP read up to its end):
// mid-grey, as libjpeg completes a JPEG cut short.
inline constexpr unsigned int kMissingPixel = PackRGBA(128, 128, 128);

// The reason's text, and after it in parentheses what the library said, if
// it said anything: "damaged PNG (IDAT: CRC error)".
inline std::string RefusalTextWith(Refusal reason, const std::string& detail) {
    std::string text = RefusalText(reason);
    if (!detail.empty()) text += " (" + detail + ")";
    return text;
}

// Raised by the readers for every file they cannot or will not decode, with
// the reason and, where libpng or libwebp said more, its words.
class BadImage : public Exception {
public:
    explicit BadImage(Refusal reason, std::string detail = {})
        : Exception(RefusalTextWith(reason, detail)), FReason(reason), FDetail(std::move(detail)) {}
    Refusal Reason() const { return FReason; }
    const std::string& Detail() const { return FDetail; }

private:
    Refusal FReason;
    std::string FDetail;
};

// Set on a thread that reads a picture ahead of its use: true once nobody
// wants that picture any more (a newer reading replaced it, or the program
// ends).
inline thread_local const std::atomic<bool>* tReadingDropped = nullptr;

// Once the program is asked to end, or the reading was dropped, nobody wants
// the picture any more: both readers ask between rows, runs and reads, often
// enough that the biggest file is let go within a few milliseconds, and give
// up.
inline bool Abandoning() { return EndingSignalReceived() || (tReadingDropped && *tReadingDropped); }
inline void GiveUpIfAbandoned() {
    if (Abandoning()) throw BadImage(Refusal::Abandoned);
}

// A big buffer is written once, front to back, right after it is allocated,
// and every first touch of a page is a fault: in 2 MiB pages the kernel takes
// one where 4 KiB pages take 512. So its page-aligned middle is offered huge
// pages (where the system gives them on request). The buffer is array new's
// all the same, released with delete[]. Buffers from 32 MiB up are the C
// library's own mappings, which delete[] unmaps, so the advice goes with them.
inline void AdviseHugePages(void* buffer, std::uint64_t bytes) {
    constexpr std::uint64_t kFrom = std::uint64_t{32} << 20;
    if (bytes < kFrom) return;
    const auto page = static_cast<std::uintptr_t>(sysconf(_SC_PAGESIZE));
    const auto start = reinterpret_cast<std::uintptr_t>(buffer);
    const std::uintptr_t begin = (start + page - 1) & ~(page - 1);
    const std::uintptr_t end = (start + bytes) & ~(page - 1);
    if (end > begin) madvise(reinterpret_cast<void*>(begin), end - begin, MADV_HUGEPAGE);
}

// A buffer of n pixels from array new, as the loader's callers release it.
inline std::unique_ptr<unsigned int[]> AllocatePixels(std::uint64_t n) {
    auto pixels = std::unique_ptr<unsigned int[]>(new unsigned int[n]);
    AdviseHugePages(pixels.get(), 4 * n);
    return pixels;
}

}  // namespace texture

}  // namespace vexlor
