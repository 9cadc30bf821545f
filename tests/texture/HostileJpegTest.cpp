// HostileJpegTest.cpp: small JPEG files claiming the largest picture we take,
// each read by a helper process under a 1.6 GiB address-space limit. Were the
// loader and libjpeg together to reach for more, the helper runs out of memory
// and the case fails; within it, each file is shown or refused by our rules.
#include <sys/wait.h>

#include <cstdio>
#include <string>

#include <gtest/gtest.h>

#include "TextureFixtures.h"

namespace {

using fixtures::Bytes;
using fixtures::JpegOptions;

constexpr int kLimitMib = 1638;  // 1.6 GiB
constexpr int kCannotLimit = 77;

struct ProbeResult {
    int status = -1;
    std::string output;
};

ProbeResult Probe(const std::string& path) {
    const std::string command = std::string(VEXLOR_LOAD_PROBE) + " '" + path + "' " + std::to_string(kLimitMib);
    ProbeResult r;
    std::FILE* pipe = popen(command.c_str(), "r");
    if (!pipe) return r;
    char line[256];
    while (std::fgets(line, sizeof line, pipe)) r.output += line;
    const int status = pclose(pipe);
    r.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    if (!r.output.empty() && r.output.back() == '\n') r.output.pop_back();
    return r;
}

// 16 x 16 of grey, claiming a larger size, grown to 64 KiB with comments.
Bytes Claiming(JpegOptions options, unsigned width, unsigned height) {
    options.width = 16;
    options.height = 16;
    options.flat = 0x80;
    return fixtures::PaddedWithComments(fixtures::WithFrameSize(fixtures::EncodeJpeg(options), width, height), 64 * 1024);
}

TEST(HostileJpeg, SmallFileClaimingAHugePictureStaysWithinTheMemoryBound) {
    const struct {
        std::string name;
        Bytes file;
        std::string outcome;
    } cases[] = {
        // Its coefficients alone would take 1.5 GiB.
        {"progressive colour, nothing subsampled", Claiming({.progressive = true, .fullChroma = true}, 16384, 16384),
         "refused JpegMemoryLimit"},
        {"progressive colour, chroma subsampled", Claiming({.progressive = true}, 16384, 16384), "refused JpegMemoryLimit"},
        {"progressive grayscale", Claiming({.components = 1, .progressive = true}, 16384, 16384), "refused JpegMemoryLimit"},
        // The largest progressive picture the bound lets through: 1.4 GiB in all.
        {"progressive grayscale, just within the bound", Claiming({.components = 1, .progressive = true}, 16384, 15000),
         "shown 16384 x 15000"},
        {"baseline", Claiming({.fullChroma = true}, 16384, 16384), "shown 16384 x 16384"},
        {"baseline, arithmetic-coded", Claiming({.arithmetic = true, .fullChroma = true}, 16384, 16384), "shown 16384 x 16384"},
    };
    fixtures::TempDir dir;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_EQ(c.file.size(), 64u * 1024);
        const ProbeResult r = Probe(dir.Write("hostile.jpg", c.file));
        if (r.status == kCannotLimit) GTEST_SKIP() << "a sanitizer holds the address space; no limit can be set";
        EXPECT_EQ(r.status, 0) << r.output;
        EXPECT_EQ(r.output, c.outcome);
    }
}

}  // namespace
