// RescaleTest.cpp: the box filter against its definition, worked out the
// slow way in doubles: each result pixel the mean of the source rectangle it
// covers, source pixels weighed by their share of it.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <vector>

#include "Rescale.h"

using namespace vexlor;

namespace {

using Pixels = std::vector<unsigned int>;

Pixels Noise(int width, int height, std::uint32_t seed) {
    Pixels p(static_cast<std::size_t>(width) * height);
    for (unsigned int& v : p) {
        seed = seed * 1664525u + 1013904223u;
        v = seed;
    }
    return p;
}

Pixels Scaled(const Pixels& from, int fromWidth, int fromHeight, int toWidth, int toHeight, unsigned threads = 0) {
    Pixels to(static_cast<std::size_t>(toWidth) * toHeight);
    demo::ScalePicture(from.data(), fromWidth, fromHeight, to.data(), toWidth, toHeight, threads);
    return to;
}

// How much of source pixel s lies under result pixel j, as a share of j.
double Share(int j, int s, int from, int to) {
    const double lo = double(j) * from / to, hi = double(j + 1) * from / to;
    const double overlap = std::min(hi, s + 1.0) - std::max(lo, double(s));
    return overlap > 0 ? overlap / (hi - lo) : 0;
}

double Byte(unsigned int pixel, int c) { return (pixel >> (8 * c)) & 0xFF; }

// The largest difference of any byte from the definition's, in 255ths.
double WorstError(const Pixels& from, int fromWidth, int fromHeight, const Pixels& to, int toWidth, int toHeight) {
    double worst = 0;
    for (int y = 0; y < toHeight; ++y)
        for (int x = 0; x < toWidth; ++x)
            for (int c = 0; c < 4; ++c) {
                double sum = 0;
                for (int sy = 0; sy < fromHeight; ++sy) {
                    const double wy = Share(y, sy, fromHeight, toHeight);
                    if (wy == 0) continue;
                    for (int sx = 0; sx < fromWidth; ++sx)
                        sum += wy * Share(x, sx, fromWidth, toWidth) *
                               Byte(from[static_cast<std::size_t>(sy) * fromWidth + sx], c);
                }
                worst = std::max(worst, std::abs(sum - Byte(to[static_cast<std::size_t>(y) * toWidth + x], c)));
            }
    return worst;
}

TEST(ScalePicture, EveryPixelIsTheMeanOfWhatItCovers) {
    const struct {
        int fromWidth, fromHeight, toWidth, toHeight;
    } cases[] = {
        {3, 1, 2, 1},    {1, 3, 1, 2},    {2, 1, 3, 1},   {5, 7, 4, 8},   {7, 5, 8, 4},   {17, 13, 16, 16},
        {13, 17, 16, 8}, {100, 3, 7, 2},  {1, 1, 4, 4},   {9, 9, 1, 1},   {64, 48, 32, 32}, {45, 31, 64, 32},
        {300, 200, 256, 256},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.fromWidth << " x " << c.fromHeight << " to " << c.toWidth << " x "
                                        << c.toHeight);
        const Pixels from = Noise(c.fromWidth, c.fromHeight, 99);
        const Pixels to = Scaled(from, c.fromWidth, c.fromHeight, c.toWidth, c.toHeight);
        // Rounded to the nearest, with float sums: at most half a step off
        // and a little more.
        EXPECT_LE(WorstError(from, c.fromWidth, c.fromHeight, to, c.toWidth, c.toHeight), 0.502);
    }
}

TEST(ScalePicture, ThreeToTwoWeighsTheMiddlePixelHalf) {
    // 3 -> 2: the first result pixel is (a + b / 2) / 1.5, the second (b / 2 + c) / 1.5.
    const Pixels from = {0xFF000000u | 30, 0xFF000000u | 90, 0xFF000000u | 210};
    const Pixels to = Scaled(from, 3, 1, 2, 1);
    EXPECT_EQ(to[0] & 0xFF, 50u);   // (30 + 45) / 1.5
    EXPECT_EQ(to[1] & 0xFF, 170u);  // (45 + 210) / 1.5
    EXPECT_EQ(to[0] >> 24, 255u);
}

TEST(ScalePicture, AFlatColourStaysFlatAndAKeptSizeIsACopy) {
    for (unsigned int colour : {0xFFFFFFFFu, 0xFF000000u, 0xFF808081u, 0x01FE7F80u}) {
        const Pixels flat(37 * 23, colour);
        for (auto [w, h] : {std::pair{64, 16}, std::pair{16, 64}, std::pair{1, 1}, std::pair{100, 1}}) {
            SCOPED_TRACE(testing::Message() << std::hex << colour << std::dec << " to " << w << " x " << h);
            for (unsigned int p : Scaled(flat, 37, 23, w, h)) ASSERT_EQ(p, colour);
        }
    }
    const Pixels noise = Noise(37, 23, 5);
    EXPECT_EQ(Scaled(noise, 37, 23, 37, 23), noise);
}

TEST(ScalePicture, TheThreadsMakeTheSamePicture) {
    const Pixels from = Noise(1500, 1100, 7);
    const Pixels one = Scaled(from, 1500, 1100, 1024, 1024, 1);
    for (unsigned threads : {2u, 7u, 64u, 0u}) {
        SCOPED_TRACE(testing::Message() << threads << " threads");
        EXPECT_EQ(Scaled(from, 1500, 1100, 1024, 1024, threads), one);
    }
}

}  // namespace
