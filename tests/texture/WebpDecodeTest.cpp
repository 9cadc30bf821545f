// WebpDecodeTest.cpp: the WebP reader on files made by libwebp itself: lossy,
// lossless, with alpha, animated; files cut short or damaged, and headers
// claiming more than any file may hold.
#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "PhotoFixtures.h"
#include "TestSupport.h"
#include "WebpReader.h"

using namespace vexlor;

namespace {

using fixtures::Bytes;
using fixtures::Rgb;

texture::Picture Decode(const Bytes& webp) { return texture::DecodeWebp(std::span<const std::uint8_t>(webp)); }

// Runs the decoder only for its failure: the picture, if one is made, is dropped, and the tests
// compare the returned text with a reason name such as "WebpCutShort".
std::string Refusal(const Bytes& webp) {
    return support::RefusalOf([&] { Decode(webp); });
}

std::vector<std::uint32_t> RgbOf(const texture::Picture& p) {
    return support::ViewRgb(p.pixels.get(), static_cast<std::size_t>(p.width) * p.height).rgb;
}

// The empty last member leaves the picture without alpha; a test that wants some fills in one
// value per pixel afterwards.
Rgb Flat(int width, int height, std::uint32_t colour) {
    return Rgb{width, height, std::vector<std::uint32_t>(static_cast<std::size_t>(width) * height, colour), {}};
}

// Each component within `tolerance` of the other's.
bool Near(std::uint32_t a, std::uint32_t b, int tolerance) {
    // The casts to int let a difference go negative before abs, and bits 24 to 31 are not
    // compared. With a tolerance of 4, 0x3070B0 matches 0x3074B0 but not 0x3075B0.
    for (int shift : {0, 8, 16})
        if (std::abs(int(a >> shift & 0xFF) - int(b >> shift & 0xFF)) > tolerance) return false;
    return true;
}

TEST(WebpDecode, LosslessGivesTheColoursExactly) {
    const Rgb p = fixtures::Pattern(37, 23);
    const auto picture = Decode(fixtures::EncodeWebp(p, {.lossless = true}));
    ASSERT_EQ(picture.width, 37);
    ASSERT_EQ(picture.height, 23);
    const auto view = support::ViewRgb(picture.pixels.get(), 37 * 23);
    EXPECT_TRUE(view.opaque);
    EXPECT_EQ(view.rgb, p.rgb);
}

TEST(WebpDecode, LossyGivesTheColoursNearly) {
    const Rgb p = fixtures::Photo(160, 96);
    const auto picture = Decode(fixtures::EncodeWebp(p, {.quality = 95}));
    ASSERT_EQ(picture.width, 160);
    ASSERT_EQ(picture.height, 96);
    const auto view = support::ViewRgb(picture.pixels.get(), 160 * 96);
    EXPECT_TRUE(view.opaque);
    double error = 0;
    // Sums the absolute differences over all three components; the check below divides by 3 times
    // the pixel count, so the average component may be off by less than 6 of 255, while a single
    // pixel may be off by more.
    for (std::size_t i = 0; i < view.rgb.size(); ++i)
        for (int shift : {0, 8, 16}) error += std::abs(int(view.rgb[i] >> shift & 0xFF) - int(p.rgb[i] >> shift & 0xFF));
    EXPECT_LT(error / (3.0 * view.rgb.size()), 6.0);
    // One flat colour leaves no detail to lose, so here every pixel is held to a narrow tolerance
    // instead of an average.
    const auto flat = Decode(fixtures::EncodeWebp(Flat(64, 64, 0x3070B0)));
    for (std::uint32_t c : RgbOf(flat)) ASSERT_TRUE(Near(c, 0x3070B0, 4)) << std::hex << c;
}

// Alpha is dropped, as the other readers drop it: opaque, the colour kept.
TEST(WebpDecode, AlphaIsDroppedInLossyAndLossless) {
    Rgb p = fixtures::Pattern(32, 16);
    // The cast wraps the product at 256, and as 7 is odd the 512 pixels go through all 256 alpha
    // values twice. Pixel 0 has alpha 0, so the comparison below also demands that a fully
    // transparent pixel keeps its colour.
    for (std::size_t i = 0; i < p.rgb.size(); ++i) p.alpha.push_back(static_cast<std::uint8_t>(i * 7));
    const auto lossless = Decode(fixtures::EncodeWebp(p, {.lossless = true, .alpha = true}));
    const auto view = support::ViewRgb(lossless.pixels.get(), 32 * 16);
    EXPECT_TRUE(view.opaque);
    EXPECT_EQ(view.rgb, p.rgb);
    Rgb flat = Flat(32, 32, 0xC04020);
    // An even alpha of 100 would expose colours multiplied by it: 0xC0 is 192 and would fall to
    // about 75, far outside the tolerance of 6.
    flat.alpha.assign(flat.rgb.size(), 100);
    const auto lossy = Decode(fixtures::EncodeWebp(flat, {.quality = 95, .alpha = true}));
    const auto lossyView = support::ViewRgb(lossy.pixels.get(), 32 * 32);
    EXPECT_TRUE(lossyView.opaque);
    for (std::uint32_t c : lossyView.rgb) ASSERT_TRUE(Near(c, 0xC04020, 6)) << std::hex << c;
}

// A lossless picture's header only hints at alpha: one that says "none" but
// has it still comes out opaque (a fuzzing find).
TEST(WebpDecode, ALosslessPictureHidingItsAlphaComesOutOpaque) {
    Rgb p = fixtures::Pattern(16, 8);
    p.alpha.assign(p.rgb.size(), 7);
    Bytes webp = fixtures::EncodeWebp(p, {.lossless = true, .alpha = true});
    // The patch below relies on this layout: 12 bytes of RIFF header, 8 of chunk header, a
    // signature byte at 20, then the header's little-endian word in bytes 21 to 24. Bit 28 is thus
    // bit 4 of byte 24. With another chunk in front, byte 24 would mean something else.
    ASSERT_EQ(std::string(webp.begin() + 12, webp.begin() + 16), "VP8L");
    webp[24] &= static_cast<std::uint8_t>(~0x10);  // alpha_is_used, bit 28 of the header's word
    const auto picture = Decode(webp);
    const auto view = support::ViewRgb(picture.pixels.get(), 16 * 8);
    EXPECT_TRUE(view.opaque);
    EXPECT_EQ(view.rgb, p.rgb);
}

// Of an animation the first frame, on its canvas: where it leaves the canvas
// bare, black.
TEST(WebpDecode, AnAnimationShowsItsFirstFrame) {
    // The two frames differ in colour, so a decoder that went on to the second would give blue
    // instead of red.
    const Bytes full = fixtures::EncodeAnimatedWebp(
        40, 30, {{Flat(40, 30, 0xFF0000), 0, 0, {.lossless = true}}, {Flat(40, 30, 0x0000FF), 0, 0, {.lossless = true}}});
    const auto first = Decode(full);
    ASSERT_EQ(first.width, 40);
    ASSERT_EQ(first.height, 30);
    for (std::uint32_t c : RgbOf(first)) ASSERT_EQ(c, 0xFF0000u);

    // The first frame covers columns 20 to 29 and rows 10 to 17. The probes below sit inside it at
    // column 25 of row 12, just outside at column 19, and just under it in row 18. The second
    // frame is white over the whole canvas, so drawing it would spoil every probe.
    const Bytes placed = fixtures::EncodeAnimatedWebp(
        40, 30, {{Flat(10, 8, 0x00FF00), 20, 10, {.lossless = true}}, {Flat(40, 30, 0xFFFFFF), 0, 0, {.lossless = true}}});
    const auto frame = Decode(placed);
    ASSERT_EQ(frame.width, 40);
    const auto rgb = RgbOf(frame);
    const auto view = support::ViewRgb(frame.pixels.get(), 40 * 30);
    EXPECT_TRUE(view.opaque);
    EXPECT_EQ(rgb[0], 0u) << "bare canvas";
    EXPECT_EQ(rgb[12 * 40 + 25], 0x00FF00u) << "inside the frame";
    EXPECT_EQ(rgb[12 * 40 + 19], 0u) << "left of the frame";
    EXPECT_EQ(rgb[18 * 40 + 25], 0u) << "below the frame";

    const Bytes lossyFrames = fixtures::EncodeAnimatedWebp(64, 48, {{Flat(64, 48, 0x2080E0), 0, 0, {}}, {Flat(64, 48, 0x000000), 0, 0, {}}});
    for (std::uint32_t c : RgbOf(Decode(lossyFrames))) ASSERT_TRUE(Near(c, 0x2080E0, 6)) << std::hex << c;
}

TEST(WebpDecode, CutShortGivesWhatWasDecodedOrIsRefusedBeforeIt) {
    const Rgb p = fixtures::Photo(256, 256);
    for (bool lossless : {false, true}) {
        SCOPED_TRACE(lossless ? "lossless" : "lossy");
        const Bytes whole = fixtures::EncodeWebp(p, {.lossless = lossless, .quality = 90});
        // The headers survive this cut, so the size is known and a full-sized picture is expected
        // even though a third of the data is gone.
        const auto picture = Decode(Bytes(whole.begin(), whole.begin() + static_cast<std::ptrdiff_t>(whole.size() * 2 / 3)));
        ASSERT_EQ(picture.width, 256);
        ASSERT_EQ(picture.height, 256);
        const auto rgb = RgbOf(picture);
        // Both probes are in column 5, one in the first row and one in the last. Rows the data
        // never reached are expected in mid-grey, not black.
        EXPECT_TRUE(Near(rgb[5], p.rgb[5], 24)) << "the top was decoded";
        EXPECT_EQ(rgb[255 * 256 + 5], 0x808080u) << "the bottom was not";
        // In the RIFF header, the chunk's, the picture's own header.
        for (std::size_t length : {std::size_t{11}, std::size_t{20}, std::size_t{24}}) {
            // 11 is one byte short of the RIFF header, 20 ends right after the chunk's header, and
            // 24 is four bytes into the picture's header, which takes 5 bytes in a lossless file
            // and 10 in a lossy one.
            SCOPED_TRACE(length);
            EXPECT_EQ(Refusal(Bytes(whole.begin(), whole.begin() + static_cast<std::ptrdiff_t>(length))), "WebpCutShort");
        }
    }
    const Bytes animation = fixtures::EncodeAnimatedWebp(64, 64, {{Flat(64, 64, 0xFF00FF), 0, 0, {}}});
    EXPECT_EQ(Refusal(Bytes(animation.begin(), animation.begin() + 40)), "WebpCutShort") << "no frame yet";
}

TEST(WebpDecode, DamageIsRefused) {
    Bytes bad = fixtures::EncodeWebp(fixtures::Pattern(16, 16));
    // In a plain lossy file the picture starts at byte 20 with a 3-byte frame tag, which puts the
    // start code at bytes 23 to 25.
    ASSERT_EQ(std::string(bad.begin() + 12, bad.begin() + 16), "VP8 ");
    bad[23] = 0;  // the frame's start code
    EXPECT_EQ(Refusal(bad), "WebpCorrupt");
    Bytes notWebp = fixtures::EncodeWebp(fixtures::Pattern(16, 16));
    // Byte 8 begins the "WEBP" form type, so the file is still RIFF but of another kind.
    notWebp[8] = 'X';
    EXPECT_EQ(Refusal(notWebp), "WebpCorrupt");
}

TEST(WebpDecode, HeadersClaimingTooMuchAreRefusedAtOnce) {
    // Each case passes the limits that the others break: 16384 x 16385 is a single row over 2^28
    // pixels, 70000 x 1 has few pixels but too long a side, and 8192 x 8192 keeps within both and
    // is stopped by memory alone, as it would need 256 MiB of RGBA.
    const struct {
        std::uint32_t width, height;
        const char* reason;
    } cases[] = {
        {30000, 30000, "WebpTooLarge"},
        {16384, 16385, "WebpTooLarge"},
        {70000, 1, "WebpSideTooLong"},
        {1, 1 << 24, "WebpSideTooLong"},
        {8192, 8192, "WebpMemoryLimit"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.width) + " x " + std::to_string(c.height));
        const Bytes bomb = fixtures::WebpClaiming(c.width, c.height);
        ASSERT_LT(bomb.size(), 1024u);
        // Created after the file has been built, so that the peak checked below is about the
        // refusal and not about making the test's input.
        support::AllocationPeak peak;
        const auto start = std::chrono::steady_clock::now();
        EXPECT_EQ(Refusal(bomb), c.reason);
        EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(50));
        EXPECT_LT(peak.Bytes(), 64u * 1024);
    }
}

}  // namespace
