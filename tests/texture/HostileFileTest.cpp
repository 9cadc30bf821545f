// HostileFileTest.cpp: files claiming the largest pictures we take, each read
// by a helper process under a 1.6 GiB address-space limit, which reports its
// peak resident size. Were the loader and libjpeg together to reach for more
// than the limit, the helper runs out of memory and the case fails; within it,
// each file is shown or refused by our rules, and a small file costs little.
#include <sys/wait.h>

#include <cstdio>
#include <string>

#include <gtest/gtest.h>

#include "BmpReader.h"
#include "Picture.h"
#include "TextureFixtures.h"

using namespace vexlor;

namespace {

using fixtures::BmpBuilder;
using fixtures::Bytes;
using fixtures::JpegOptions;

constexpr int kLimitMib = 1638;  // 1.6 GiB
constexpr int kCannotLimit = 77;

struct ProbeResult {
    int status = -1;
    std::string outcome;  // "shown W x H" or "refused REASON"
    long peakMib = -1;
};

ProbeResult Probe(const std::string& path) {
    const std::string command = std::string(VEXLOR_LOAD_PROBE) + " '" + path + "' " + std::to_string(kLimitMib);
    ProbeResult r;
    std::FILE* pipe = popen(command.c_str(), "r");
    if (!pipe) return r;
    char line[256];
    while (std::fgets(line, sizeof line, pipe)) {
        std::string text(line);
        if (!text.empty() && text.back() == '\n') text.pop_back();
        if (std::sscanf(line, "peak %ld MiB", &r.peakMib) != 1) r.outcome += text;
    }
    const int status = pclose(pipe);
    r.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return r;
}

// 16 x 16 of grey claiming a larger size, grown to `size` bytes with comments.
Bytes Claiming(JpegOptions options, unsigned width, unsigned height, std::size_t size) {
    options.width = 16;
    options.height = 16;
    options.flat = 0x80;
    return fixtures::PaddedWithComments(fixtures::WithFrameSize(fixtures::EncodeJpeg(options), width, height), size);
}

// A file large enough for the whole of kMaxLoadBytes.
constexpr std::size_t kCeilingFile = 13 << 20;
static_assert(texture::LoadAllowance(kCeilingFile) == texture::kMaxLoadBytes);

TEST(HostileFiles, TheLargestPicturesStayWithinTheMemoryBound) {
    const struct {
        std::string name;
        Bytes file;
        std::string outcome;
    } cases[] = {
        // Its coefficients alone would take 1.5 GiB.
        {"progressive colour, nothing subsampled", Claiming({.progressive = true, .fullChroma = true}, 16384, 16384, kCeilingFile),
         "refused JpegMemoryLimit"},
        {"progressive colour, chroma subsampled", Claiming({.progressive = true}, 16384, 16384, kCeilingFile), "refused JpegMemoryLimit"},
        {"progressive grayscale", Claiming({.components = 1, .progressive = true}, 16384, 16384, kCeilingFile),
         "refused JpegMemoryLimit"},
        // The largest progressive picture the bound lets through: 1.4 GiB in all.
        {"progressive grayscale, just within the bound", Claiming({.components = 1, .progressive = true}, 16384, 15000, kCeilingFile),
         "shown 16384 x 15000"},
        {"baseline", Claiming({.fullChroma = true}, 16384, 16384, kCeilingFile), "shown 16384 x 16384"},
        {"baseline, arithmetic-coded", Claiming({.arithmetic = true, .fullChroma = true}, 16384, 16384, kCeilingFile),
         "shown 16384 x 16384"},
        // 100 scans each walking 3.84 million blocks, 20 s of libjpeg's time:
        // past its budget after 9.
        {"1086 bytes of arithmetic-coded refinements of 16384 x 15000 grown to 13 MiB",
         fixtures::PaddedWithComments(fixtures::EmptyArithmeticScans(16384, 15000, fixtures::DcThenAcRefinements(99)), kCeilingFile),
         "refused JpegTooMuchWork"},
        // The same pictures from a small file: their buffers alone are past what it may hold.
        {"baseline from 64 KiB", Claiming({.fullChroma = true}, 16384, 16384, 64 * 1024), "refused JpegMemoryLimit"},
        {"progressive grayscale from 64 KiB", Claiming({.components = 1, .progressive = true}, 16384, 15000, 64 * 1024),
         "refused JpegMemoryLimit"},
    };
    fixtures::TempDir dir;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const ProbeResult r = Probe(dir.Write("hostile.jpg", c.file));
        if (r.status == kCannotLimit) GTEST_SKIP() << "a sanitizer holds the address space; no limit can be set";
        EXPECT_EQ(r.status, 0) << r.outcome;
        EXPECT_EQ(r.outcome, c.outcome);
    }
}

// The side of a square at `bytesPerPixel` that this file may hold.
unsigned SideFor(const Bytes& file, unsigned bytesPerPixel) {
    unsigned side = 1;
    while (std::uint64_t{side + 1} * (side + 1) * bytesPerPixel <= texture::LoadAllowance(file.size())) ++side;
    return side;
}

// A JPEG of `size` bytes claiming a square as large as the file may hold at
// `bytesPerPixel`, or `extraRows` rows more.
Bytes JpegClaimingAllItMay(JpegOptions options, std::size_t size, unsigned bytesPerPixel, unsigned extraRows = 0) {
    const Bytes file = Claiming(options, 16, 16, size);
    const unsigned side = SideFor(file, bytesPerPixel);
    return fixtures::WithFrameSize(file, side, side + extraRows);
}

// An RLE8 BMP of about `size` bytes, 8192 pixels wide, every row painted, as
// tall as the file may hold, or `extraRows` rows more; or, with `rleBound`, as
// tall as its compressed bytes could paint (128 pixels a byte).
Bytes RleClaimingAllItMay(std::size_t size, unsigned extraRows = 0, bool rleBound = false) {
    constexpr int kWidth = 8192;
    Bytes data;
    while (data.size() + 70 < size - 128) {
        const Bytes row = fixtures::Rle8Row(kWidth);
        data.insert(data.end(), row.begin(), row.end() - 2);
        data.insert(data.end(), {0, 0});  // end of line
    }
    Bytes file = BmpBuilder(kWidth, 1, 8).Compression(1).Palette({0, 0xFF0000}).RawData(data).Build();
    const std::uint64_t pixels = rleBound ? data.size() * texture::kRlePixelsPerByte : texture::LoadAllowance(file.size()) / 4;
    fixtures::PutU32(file, fixtures::kHeightAt, static_cast<std::uint32_t>(pixels / kWidth + extraRows));
    return file;
}

// No file under 1 MiB, however it is made, takes a process past 200 MiB: each
// here claims all that its size allows, or a row more.
TEST(HostileFiles, NoFileUnderAMebibyteTakesMoreThan200MiB) {
    constexpr std::size_t kSize = (1 << 20) - 64;
    const struct {
        std::string name;
        std::string fileName;
        Bytes file;
        std::string outcome;  // empty: shown
    } cases[] = {
        {"JPEG, baseline", "a.jpg", JpegClaimingAllItMay({}, kSize, 4), ""},
        // Grayscale: 2 bytes of coefficients a pixel beside the buffer, and
        // libjpeg's rows beside them.
        {"JPEG, progressive grayscale", "b.jpg", JpegClaimingAllItMay({.components = 1, .progressive = true}, kSize, 4 + 2 + 1), ""},
        {"JPEG, baseline, a row past", "c.jpg", JpegClaimingAllItMay({}, kSize, 4, 1), "refused JpegMemoryLimit"},
        {"JPEG, progressive grayscale, past", "d.jpg", JpegClaimingAllItMay({.components = 1, .progressive = true}, kSize, 4 + 2, 64),
         "refused JpegMemoryLimit"},
        {"arithmetic progressive JPEG of 1086 bytes, 16384 x 15000, 100 empty refinements", "e.jpg",
         fixtures::EmptyArithmeticScans(16384, 15000, fixtures::DcThenAcRefinements(99)), "refused JpegMemoryLimit"},
        {"BMP, RLE8", "f.bmp", RleClaimingAllItMay(kSize), ""},
        {"BMP, RLE8, a row past", "g.bmp", RleClaimingAllItMay(kSize, 1), "refused BmpMemoryLimit"},
        {"BMP, RLE8, as much as its runs could paint", "i.bmp", RleClaimingAllItMay(kSize, 0, true), "refused BmpMemoryLimit"},
        {"BMP, RLE8 of 67108864 x 1", "h.bmp",
         BmpBuilder(1 << 26, 1, 8).Compression(1).Palette({0, 0xFF0000}).RawData(fixtures::Rle8Row(1 << 26)).Build(),
         "refused BmpSideTooLong"},
    };
    fixtures::TempDir dir;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_LT(c.file.size(), std::size_t{1} << 20);
        const ProbeResult r = Probe(dir.Write(c.fileName, c.file));
        if (r.status == kCannotLimit) GTEST_SKIP() << "a sanitizer holds the address space; no limit can be set";
        EXPECT_EQ(r.status, 0) << r.outcome;
        if (c.outcome.empty()) {
            EXPECT_EQ(r.outcome.rfind("shown ", 0), 0u) << r.outcome;
        } else {
            EXPECT_EQ(r.outcome, c.outcome);
        }
        EXPECT_LE(r.peakMib, 200);
    }
}

}  // namespace
