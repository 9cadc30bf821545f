// PngDecodeTest.cpp: the PNG reader on files made by libpng itself: every
// colour type, bit depth and interlacing, chunks it must leave alone, files
// cut short or damaged, and headers claiming more than any file may hold.
#include <chrono>
#include <cstdint>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "PhotoFixtures.h"
#include "PngReader.h"
#include "TestSupport.h"

using namespace vexlor;

namespace {

using fixtures::Bytes;
using fixtures::PngOptions;
using fixtures::Rgb;

texture::Picture Decode(const Bytes& png) { return texture::DecodePng(std::span<const std::uint8_t>(png)); }

std::string Refusal(const Bytes& png) {
    return support::RefusalOf([&] { Decode(png); });
}

std::vector<std::uint32_t> RgbOf(const texture::Picture& p) {
    return support::ViewRgb(p.pixels.get(), static_cast<std::size_t>(p.width) * p.height).rgb;
}

// A picture of at most `colours` colours, with alpha that varies.
Rgb FewColours(int width, int height, unsigned colours) {
    static const std::uint32_t kColours[] = {0x000000, 0xFFFFFF, 0xFF0000, 0x00FF00, 0x0000FF, 0x808080, 0x123456, 0xFEDCBA,
                                             0x0F0F0F, 0xF0F0F0, 0x336699, 0x996633, 0x10E0A0, 0xA0E010, 0x7F7F00, 0x007F7F};
    Rgb p{width, height, {}, {}};
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            const unsigned i = static_cast<unsigned>(x * 3 + y * 5) % colours;
            p.rgb.push_back(i < 16 ? kColours[i] : (i * 0x010203u) & 0xFFFFFF);
            p.alpha.push_back(static_cast<std::uint8_t>((x * 37 + y * 11) & 0xFF));
        }
    return p;
}

// What the reader gives for a sample v written at 16 bits as v * 257 + low:
// libpng's scaling, rounded (truncation would give v).
std::uint32_t Scaled16(std::uint32_t v, int low) {
    const std::uint32_t wide = std::min<std::uint32_t>(v * 257 + static_cast<std::uint32_t>(low), 0xFFFF);
    return (wide * 255 + 32895) >> 16;
}

std::uint32_t Expected(const Rgb& p, std::size_t i, const PngOptions& o) {
    const std::uint32_t c = p.rgb[i];
    if (!(o.colour & PNG_COLOR_MASK_COLOR)) {
        if (o.depth == 16) {
            const std::uint32_t g = Scaled16(c >> 8 & 0xFF, o.lowByte16);
            return g << 16 | g << 8 | g;
        }
        return fixtures::GrayAsRead(c, o.depth);
    }
    if (o.depth == 16) return Scaled16(c >> 16 & 0xFF, o.lowByte16) << 16 | Scaled16(c >> 8 & 0xFF, o.lowByte16) << 8 | Scaled16(c & 0xFF, o.lowByte16);
    return c;
}

TEST(PngDecode, EveryColourTypeDepthAndInterlacingGivesTheColoursOpaque) {
    const struct {
        const char* name;
        int colour;
        std::vector<int> depths;
    } types[] = {
        {"gray", PNG_COLOR_TYPE_GRAY, {1, 2, 4, 8, 16}},
        {"gray with alpha", PNG_COLOR_TYPE_GRAY_ALPHA, {8, 16}},
        {"palette", PNG_COLOR_TYPE_PALETTE, {1, 2, 4, 8}},
        {"RGB", PNG_COLOR_TYPE_RGB, {8, 16}},
        {"RGBA", PNG_COLOR_TYPE_RGBA, {8, 16}},
    };
    for (const auto& type : types) {
        for (int depth : type.depths) {
            for (bool interlaced : {false, true}) {
                for (bool transparency : {false, true}) {
                    if (transparency && (type.colour & PNG_COLOR_MASK_ALPHA)) continue;  // tRNS is for the others
                    SCOPED_TRACE(std::string(type.name) + ", " + std::to_string(depth) + " bits" + (interlaced ? ", interlaced" : "") +
                                 (transparency ? ", tRNS" : ""));
                    // Odd sides, so that Adam7's passes and sub-byte rows end mid-way.
                    const Rgb p = FewColours(13, 11, type.colour == PNG_COLOR_TYPE_PALETTE ? (1u << depth) : 256);
                    const PngOptions o{.colour = type.colour, .depth = depth, .interlaced = interlaced, .lowByte16 = 200,
                                       .transparency = transparency};
                    const auto picture = Decode(fixtures::EncodePng(p, o));
                    ASSERT_EQ(picture.width, 13);
                    ASSERT_EQ(picture.height, 11);
                    const auto view = support::ViewRgb(picture.pixels.get(), 13 * 11);
                    EXPECT_TRUE(view.opaque);
                    for (std::size_t i = 0; i < view.rgb.size(); ++i) ASSERT_EQ(view.rgb[i], Expected(p, i, o)) << "pixel " << i;
                }
            }
        }
    }
}

// 16-bit samples are scaled to 8 bits, rounded; a plain truncation would
// give the high byte.
TEST(PngDecode, SixteenBitSamplesAreRoundedToEight) {
    Rgb p{1, 1, {0x120000}, {}};
    const auto picture = Decode(fixtures::EncodePng(p, {.depth = 16, .lowByte16 = 200}));
    // Red 0x12DA gives 0x13 rounded (0x12 truncated); green and blue 0x00C8 give 1 (0).
    EXPECT_EQ(support::ViewRgb(picture.pixels.get(), 1).rgb[0], 0x130101u);
}

// Gamma, chromaticities and text change nothing: the stored colours come out.
TEST(PngDecode, GammaColourAndTextChunksAreLeftAlone) {
    const Rgb p = fixtures::Pattern(20, 10);
    const auto plain = Decode(fixtures::EncodePng(p));
    const auto withChunks = Decode(fixtures::EncodePng(p, {.withTextAndGamma = true}));
    EXPECT_EQ(RgbOf(plain), p.rgb);
    EXPECT_EQ(RgbOf(withChunks), p.rgb);
}

TEST(PngDecode, BigPicturesOfEveryKindDecode) {
    const Rgb p = fixtures::Photo(700, 300);
    for (bool interlaced : {false, true}) {
        SCOPED_TRACE(interlaced ? "interlaced" : "not interlaced");
        const auto picture = Decode(fixtures::EncodePng(p, {.interlaced = interlaced}));
        EXPECT_EQ(RgbOf(picture), p.rgb);
    }
}

// Cut inside the image data: the rows read, the rest mid-grey, as a JPEG cut
// short gives a picture. Cut before it: refused.
TEST(PngDecode, CutShortGivesWhatWasReadOrIsRefusedBeforeTheImageData) {
    const Rgb p = fixtures::Pattern(64, 64);
    const Bytes whole = fixtures::EncodePng(p, {.compression = 0});  // stored: the cut falls where its bytes say
    Bytes half(whole.begin(), whole.begin() + static_cast<std::ptrdiff_t>(whole.size() / 2));
    const auto picture = Decode(half);
    ASSERT_EQ(picture.width, 64);
    ASSERT_EQ(picture.height, 64);
    const auto rgb = RgbOf(picture);
    for (int x = 0; x < 64; ++x) {
        EXPECT_EQ(rgb[static_cast<std::size_t>(x)], p.rgb[static_cast<std::size_t>(x)]) << "top row, " << x;
        EXPECT_EQ(rgb[63 * 64 + static_cast<std::size_t>(x)], 0x808080u) << "bottom row, " << x;
    }

    const Bytes interlaced = fixtures::EncodePng(p, {.interlaced = true, .compression = 0});
    const auto cutInterlaced = Decode(Bytes(interlaced.begin(), interlaced.begin() + static_cast<std::ptrdiff_t>(interlaced.size() * 3 / 4)));
    EXPECT_EQ(cutInterlaced.width, 64);
    EXPECT_EQ(RgbOf(cutInterlaced)[0], p.rgb[0]) << "the first pass's pixel";

    // Before the first IDAT: inside the header, the palette, or any chunk.
    for (std::size_t length : {std::size_t{8}, std::size_t{20}, std::size_t{33}, std::size_t{40}}) {
        SCOPED_TRACE(length);
        EXPECT_EQ(Refusal(Bytes(whole.begin(), whole.begin() + static_cast<std::ptrdiff_t>(length))), "PngCutShort");
    }
}

TEST(PngDecode, DamageIsRefusedWithLibpngsWords) {
    const Bytes good = fixtures::EncodePng(fixtures::Pattern(16, 16));
    Bytes badCrc = good;
    badCrc[30] ^= 0x55;  // the header's CRC
    try {
        Decode(badCrc);
        FAIL() << "accepted";
    } catch (const texture::BadImage& e) {
        EXPECT_EQ(e.Reason(), texture::Refusal::PngCorrupt);
        EXPECT_NE(e.Detail().find("CRC"), std::string::npos) << e.Detail();
        EXPECT_EQ(std::string(e.Message()), "damaged PNG (" + e.Detail() + ")");
    }
    Bytes badDepth = good;
    badDepth[24] = 3;  // a depth no RGB picture has, the CRC made to match
    EXPECT_EQ(Refusal(fixtures::PngClaiming(badDepth, 16, 16)), "PngCorrupt");
    Bytes notPng = good;
    notPng[1] = 'Q';
    EXPECT_EQ(Refusal(notPng), "PngCorrupt");
}

// Every bound is checked from the header: a few hundred bytes claiming a
// huge picture are refused at once, before libpng starts.
TEST(PngDecode, HeadersClaimingTooMuchAreRefusedAtOnce) {
    const Bytes small = fixtures::EncodePng(fixtures::Pattern(8, 8));
    ASSERT_LT(small.size(), 1024u);
    const struct {
        std::uint32_t width, height;
        const char* reason;
    } cases[] = {
        {30000, 30000, "PngTooLarge"},
        {16384, 16385, "PngTooLarge"},
        {70000, 1, "PngSideTooLong"},
        {1, 0x7FFFFFFF, "PngSideTooLong"},
        {0, 8, "PngNoPixels"},
        {8, 0, "PngNoPixels"},
        // Within the pixel bound, but past what a small file may hold.
        {8192, 8192, "PngMemoryLimit"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.width) + " x " + std::to_string(c.height));
        support::AllocationPeak peak;
        const auto start = std::chrono::steady_clock::now();
        EXPECT_EQ(Refusal(fixtures::PngClaiming(small, c.width, c.height)), c.reason);
        EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(50));
        EXPECT_LT(peak.Bytes(), 64u * 1024);
    }
    // Just within: a 2048 x 2048 picture from a small file gets as far as
    // libpng, which finds the data too short for it.
    EXPECT_EQ(Refusal(fixtures::PngClaiming(small, 2048, 2048)), "PngCorrupt");
}

}  // namespace
