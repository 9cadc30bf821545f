// BmpDecodeTest.cpp: the BMP decoder on bitmaps written by the test itself,
// checked against the colours the test put in.
#include <cstdint>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "BmpReader.h"
#include "TestSupport.h"
#include "TextureFixtures.h"

using namespace vexlor;

namespace {

using fixtures::BmpBuilder;
using fixtures::Bytes;

// Colours are written 0xRRGGBB throughout, so one constant can serve as a palette entry, as a
// 24-bit pixel value given to the builder and as an expected result.
constexpr std::uint32_t kBlack = 0x000000;
constexpr std::uint32_t kRed = 0xFF0000;
constexpr std::uint32_t kGreen = 0x00FF00;
constexpr std::uint32_t kBlue = 0x0000FF;
constexpr std::uint32_t kWhite = 0xFFFFFF;
constexpr std::uint32_t kGray = 0x111111;

// Index 0 is a dark gray, so pixels left black by RLE skips stand out.
const std::vector<std::uint32_t> kRgbPalette = {kGray, kRed, kGreen, kBlue};

// Red rises with the index, green falls and blue steps by 7 modulo 256, so each index has its own
// colour and a mixed-up channel shows. Entry 128 is 0x807F80: red 128, green 255 - 128 = 127, blue
// 896 & 0xFF = 128.
std::vector<std::uint32_t> Palette256() {
    std::vector<std::uint32_t> p;
    for (std::uint32_t i = 0; i < 256; ++i) p.push_back(i << 16 | (255 - i) << 8 | (i * 7 & 0xFF));
    return p;
}

// One file and the picture it must decode to. The expected list holds width times height colours
// and stays top row first even where the file stores its rows bottom-up.
struct Variant {
    std::string name;
    Bytes file;
    int width;
    int height;
    std::vector<std::uint32_t> expected;  // 0xRRGGBB, top row first
};

// Pixels() takes its values top row first: palette indices up to 8 bits a pixel, whole pixel
// values above that. RawData() takes the compressed bytes as they lie in the file, so those cases
// start with the bottom row.
std::vector<Variant> Variants() {
    const auto p256 = Palette256();
    std::vector<Variant> v;
    // Three pixels fill three bits of a row that takes four bytes in the file. A decoder that ran
    // the rows together would read the second row from the padding.
    v.push_back({"1 bit, rows padded", BmpBuilder(3, 2, 1).Palette({0x102030, 0xF0E0D0}).Pixels({1, 0, 1, 0, 0, 1}).Build(),
                 3, 2, {0xF0E0D0, 0x102030, 0xF0E0D0, 0x102030, 0x102030, 0xF0E0D0}});
    // The first four indices pack into one byte from the high bits down, 11 10 01 00 or 0xE4; the
    // fifth begins the next byte.
    v.push_back({"2 bits", BmpBuilder(5, 1, 2).Palette(kRgbPalette).Pixels({3, 2, 1, 0, 3}).Build(), 5, 1,
                 {kBlue, kGreen, kRed, kGray, kBlue}});
    // Indices 5 and 15 lie past the three entries given and must read as black, not as whatever
    // follows the palette in the file.
    v.push_back({"4 bits, short palette: missing entries are black",
                 BmpBuilder(3, 1, 4).Palette({kRed, kGreen, kBlue}).Pixels({2, 5, 15}).Build(), 3, 1, {kBlue, kBlack, kBlack}});
    v.push_back({"8 bits, colour count 0 means 256", BmpBuilder(3, 1, 8).Palette(p256).ColorsUsed(0).Pixels({0, 128, 255}).Build(), 3,
                 1, {p256[0], p256[128], p256[255]}});
    v.push_back({"8 bits, short palette", BmpBuilder(2, 1, 8).Palette({kRed, kGreen}).Pixels({1, 200}).Build(), 2, 1, {kGreen, kBlack}});
    {
        // 256 + 44 entries make 300. An 8-bit index cannot reach the last 44, but they still take
        // up room before the pixels, so the pixel data must not be looked for right after entry
        // 255.
        auto big = p256;
        for (int i = 0; i < 44; ++i) big.push_back(kWhite);
        v.push_back({"8 bits, 300 colours", BmpBuilder(2, 1, 8).Palette(big).Pixels({255, 3}).Build(), 2, 1, {p256[255], p256[3]}});
    }
    // The pixels have to be found through the header's data offset; 37 bytes of gap also leave
    // them at no multiple of four from the palette's end.
    v.push_back({"8 bits, gap before the pixels", BmpBuilder(2, 1, 8).Palette(kRgbPalette).GapBeforePixels(37).Pixels({1, 3}).Build(),
                 2, 1, {kRed, kBlue}});
    // 5-bit fields scale to full range: 16/31 is 131.6, so 132; the top bit is unused.
    v.push_back({"16 bits, default 5-5-5", BmpBuilder(5, 1, 16).Pixels({0x7FFF, 0x7C00, 0x0001, 0x4210, 0x8000}).Build(), 5, 1,
                 {kWhite, kRed, 0x000008, 0x848484, kBlack}});
    // Green has six bits here, so its lowest bit, 0x0020, is 1/63 of full range: 255 / 63 is 4.05,
    // which gives 0x000400. Scaling it as a five-bit field would give 8.
    v.push_back({"16 bits, 5-6-5 bit fields",
                 BmpBuilder(4, 1, 16).Compression(3).Masks(0xF800, 0x07E0, 0x001F).Pixels({0xFFFF, 0x07E0, 0x0020, 0xF800}).Build(), 4, 1,
                 {kWhite, kGreen, 0x000400, kRed}});
    // An empty mask has no width to scale by, so the field must read 0 without a division. The
    // other two masks are whole bytes: 0x12FF splits into red 0x12 and green 0xFF.
    v.push_back({"16 bits, no blue field reads 0",
                 BmpBuilder(2, 1, 16).Compression(3).Masks(0xFF00, 0x00FF, 0).Pixels({0x12FF, 0xFF34}).Build(), 2, 1, {0x12FF00, 0xFF3400}});
    v.push_back({"24 bits, rows padded", BmpBuilder(3, 2, 24).Pixels({kRed, kGreen, kBlue, 0x123456, 0xABCDEF, kWhite}).Build(), 3, 2,
                 {kRed, kGreen, kBlue, 0x123456, 0xABCDEF, kWhite}});
    {
        // Rows are stored bottom-up, so the top row ends the file. Its nine colour bytes are
        // followed by three of padding to reach twelve; with just those three gone, every pixel is
        // still there and the file must load.
        Bytes file = BmpBuilder(3, 2, 24).Pixels({kRed, kGreen, kBlue, 0x123456, 0xABCDEF, kWhite}).Build();
        file.resize(file.size() - 3);  // the top row's padding
        v.push_back({"24 bits, last row's padding missing", file, 3, 2, {kRed, kGreen, kBlue, 0x123456, 0xABCDEF, kWhite}});
    }
    v.push_back({"32 bits, fourth byte ignored", BmpBuilder(2, 1, 32).Pixels({0xAB112233, 0x01FFFFFF}).Build(), 2, 1,
                 {0x112233, kWhite}});
    // Ten-bit fields scale down with rounding: 0x20000000 is red 512 of 1023, or 127.6, hence
    // 0x80. In 0xC0000001 the top two bits belong to no mask and blue 1 of 1023 rounds to 0, so
    // the pixel is black.
    v.push_back({"32 bits, 10-10-10 fields", BmpBuilder(3, 1, 32).Compression(3).Masks(0x3FF00000, 0x000FFC00, 0x000003FF)
                                                 .Pixels({0x3FFFFFFF, 0x20000000, 0xC0000001}).Build(),
                 3, 1, {kWhite, 0x800000, kBlack}});
    // The rows are stored from the top here, and the expected colours keep the order of the input;
    // a decoder that flipped them regardless would swap the two rows.
    v.push_back({"top-down", BmpBuilder(2, 2, 24).TopDown().Pixels({kRed, kGreen, kBlue, kWhite}).Build(), 2, 2,
                 {kRed, kGreen, kBlue, kWhite}});
    v.push_back({"OS/2 12-byte header, 3-byte palette", BmpBuilder(3, 2, 8).Header(12).Palette(kRgbPalette).Pixels({1, 2, 3, 3, 2, 1}).Build(),
                 3, 2, {kRed, kGreen, kBlue, kBlue, kGreen, kRed}});
    v.push_back({"OS/2 16-byte header", BmpBuilder(2, 1, 8).Header(16).Palette(Palette256()).Pixels({7, 9}).Build(), 2, 1,
                 {p256[7], p256[9]}});
    v.push_back({"OS/2 64-byte header", BmpBuilder(2, 1, 4).Header(64).Palette(kRgbPalette).Pixels({3, 1}).Build(), 2, 1, {kBlue, kRed}});
    // Red sits in the lowest byte, the reverse of the usual layout, so 0x00332211 reads as red
    // 0x11, green 0x22, blue 0x33. Ignoring the masks would give 0x332211.
    v.push_back({"52-byte header with masks", BmpBuilder(2, 1, 32).Header(52).Compression(3).Masks(0xFF, 0xFF00, 0xFF0000)
                                                  .Pixels({0x00332211, 0x000000FF}).Build(),
                 2, 1, {0x112233, kRed}});
    // The second pixel carries alpha 0x7F, yet the picture must come out opaque: the test that
    // runs these cases checks that for each of them.
    v.push_back({"V4 header, masks in unusual order, alpha dropped",
                 BmpBuilder(2, 1, 32).Header(108).Compression(3).Masks(0xFF, 0xFF00, 0xFF0000, 0xFF000000).Pixels({0x00332211, 0x7F0000FF}).Build(),
                 2, 1, {0x112233, kRed}});
    // Four-bit fields scale by 17, so 8 becomes 136, or 0x88. The leading 1 of 0x1888 and F of
    // 0xF00F are alpha and leave the colour alone.
    v.push_back({"V5 header, 16-bit 4-4-4-4", BmpBuilder(3, 1, 16).Header(124).Compression(3).Masks(0x0F00, 0x00F0, 0x000F, 0xF000)
                                                  .Pixels({0x0F00, 0x1888, 0xF00F}).Build(),
                 3, 1, {kRed, 0x888888, kBlue}});
    // The header has room for masks, but the compression does not ask for bit fields, so the usual
    // layout holds. Applying the masks would turn 0x112233 into 0x332211.
    v.push_back({"V5 header, masks ignored without bit fields",
                 BmpBuilder(1, 1, 32).Header(124).Masks(0xFF, 0xFF00, 0xFF0000).Pixels({0x00112233}).Build(), 1, 1, {0x112233}});
    // Alpha takes the lowest byte and pushes the colours up by one: 0x33221100 has red 0x11 in
    // bits 8 to 15, green 0x22 above it and blue 0x33 at the top.
    v.push_back({"40-byte header, alpha bit fields", BmpBuilder(1, 1, 32).Compression(6).Masks(0xFF00, 0xFF0000, 0xFF000000, 0xFF)
                                                         .Pixels({0x33221100}).Build(),
                 1, 1, {0x112233}});
    // Bottom row: a run of 5 clipped to the width. Middle: a literal run of 3 with
    // its pad byte. Top: a delta two to the right, a run of 2, end of bitmap.
    v.push_back({"RLE8 with run, literal, delta and end of line",
                 BmpBuilder(4, 3, 8).Compression(1).Palette(kRgbPalette)
                     .RawData({5, 1, 0, 0, 0, 3, 2, 3, 2, 0, 0, 0, 0, 2, 2, 0, 2, 3, 0, 1})
                     .Build(),
                 4, 3, {kBlack, kBlack, kBlue, kBlue, kGreen, kBlue, kGreen, kBlack, kRed, kRed, kRed, kRed}});
    // Bottom-up, so a delta's vertical part moves up the picture: from the
    // bottom row's third pixel one right and one up, a blue pixel there, then
    // the next line is the top one.
    v.push_back({"RLE8 with a delta up a row",
                 BmpBuilder(4, 3, 8).Compression(1).Palette(kRgbPalette)
                     .RawData({2, 1, 0, 2, 1, 1, 1, 3, 0, 0, 4, 2, 0, 1})
                     .Build(),
                 4, 3, {kGreen, kGreen, kGreen, kGreen, kBlack, kBlack, kBlack, kBlue, kRed, kRed, kBlack, kBlack}});
    // A run of two blue pixels and an end of line finish the bottom row; the last byte, 1, is a
    // count with no value after it. The decoder keeps what it has, and the unpainted top row stays
    // black.
    v.push_back({"RLE8 whose data stops early", BmpBuilder(2, 2, 8).Compression(1).Palette(kRgbPalette).RawData({2, 3, 0, 0, 1}).Build(),
                 2, 2, {kBlack, kBlack, kBlue, kBlue}});
    // Bottom: a run of 5 alternating nibbles. Top: a literal of 3 nibbles, a
    // delta of one, a run of one.
    v.push_back({"RLE4 with run, literal and delta",
                 BmpBuilder(5, 2, 4).Compression(2).Palette(kRgbPalette)
                     .RawData({5, 0x12, 0, 0, 0, 3, 0x31, 0x20, 0, 2, 1, 0, 1, 0x30, 0, 1})
                     .Build(),
                 5, 2, {kBlue, kRed, kGreen, kBlack, kBlue, kRed, kGreen, kRed, kGreen, kRed}});
    // Bottom: a run of 3 alternating nibbles; then a delta one right and two up,
    // to the top row's last pixel.
    v.push_back({"RLE4 with a delta up two rows",
                 BmpBuilder(5, 3, 4).Compression(2).Palette(kRgbPalette)
                     .RawData({3, 0x12, 0, 2, 1, 2, 1, 0x30, 0, 1})
                     .Build(),
                 5, 3, {kBlack, kBlack, kBlack, kBlack, kBlue, kBlack, kBlack, kBlack, kBlack, kBlack, kRed, kGreen, kRed, kBlack, kBlack}});
    return v;
}

// The case's name is in the trace, since the loop reports from the same lines for each variant. An
// ASSERT that fails leaves the whole test, so the variants after it are not run.
TEST(BmpDecode, VariantsGiveTheirPixels) {
    for (const Variant& c : Variants()) {
        SCOPED_TRACE(c.name);
        texture::Picture picture;
        ASSERT_NO_THROW(picture = texture::DecodeBmp(c.file));
        // The sides are asserted before the pixels are viewed: the view spans as many pixels as
        // the case expects, and a smaller picture would be read past its end.
        ASSERT_EQ(picture.width, c.width);
        ASSERT_EQ(picture.height, c.height);
        const auto view = support::ViewRgb(picture.pixels.get(), c.expected.size());
        EXPECT_TRUE(view.opaque);
        EXPECT_EQ(view.rgb, c.expected);
    }
}

// Reading the pixel as single bytes pins the order in memory, whatever the machine's byte order,
// where comparing whole 32-bit values would not. The fourth byte is opaque alpha, though the file
// stores none.
TEST(BmpDecode, PixelBytesAreRgbaInMemoryOrder) {
    const auto picture = texture::DecodeBmp(BmpBuilder(1, 1, 24).Pixels({0x102030}).Build());
    const auto* bytes = reinterpret_cast<const std::uint8_t*>(picture.pixels.get());
    EXPECT_EQ((std::vector<std::uint8_t>(bytes, bytes + 4)), (std::vector<std::uint8_t>{0x10, 0x20, 0x30, 0xFF}));
}

// A side of no pixels is no picture, and one longer than any texture cannot
// be shown: both are refused from the header, whatever the file holds after it.
TEST(BmpDecode, SidesOfNoPixelsOrLongerThanAnyTextureAreRefusedFromTheHeader) {
    using texture::Refusal;
    // The cases pair each limit with its reason. A zero side takes precedence over a side that is
    // too long, as 0 x 2^31-1 shows. The OS/2 case uses the largest side a 16-bit field can hold.
    const struct {
        std::string name;
        Bytes file;
        Refusal reason;
    } cases[] = {
        {"0 x 5", BmpBuilder(0, 5, 24).RawData({}).Build(), Refusal::BmpNoPixels},
        {"7 x 0", BmpBuilder(7, 0, 24).RawData({}).Build(), Refusal::BmpNoPixels},
        {"0 x 0", BmpBuilder(0, 0, 24).RawData({}).Build(), Refusal::BmpNoPixels},
        {"0 x 2^31-1", BmpBuilder(0, 0x7FFFFFFF, 24).RawData({}).Build(), Refusal::BmpNoPixels},
        {"2^31-1 x 0", BmpBuilder(0x7FFFFFFF, 0, 24).RawData({}).Build(), Refusal::BmpNoPixels},
        {"65501 x 1", BmpBuilder(texture::kMaxSide + 1, 1, 24).RawData({}).Build(), Refusal::BmpSideTooLong},
        {"1 x 65501, top-down", BmpBuilder(1, texture::kMaxSide + 1, 24).TopDown().RawData({}).Build(), Refusal::BmpSideTooLong},
        {"OS/2 65535 x 1", BmpBuilder(65535, 1, 8).Header(12).Palette(kRgbPalette).RawData({}).Build(), Refusal::BmpSideTooLong},
        // 514 KiB of runs that paint every pixel of it.
        {"RLE8 of 2^26 x 1", BmpBuilder(1 << 26, 1, 8).Compression(1).Palette(kRgbPalette).RawData(fixtures::Rle8Row(1 << 26)).Build(),
         Refusal::BmpSideTooLong},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The peak is taken for each case after the files are built, so the bound is on what
        // decoding asks for. Even the 65501 x 1 picture would need 262004 bytes at four a pixel,
        // well over 64 KiB, so allocating before the refusal would show.
        support::AllocationPeak peak;
        EXPECT_EQ(support::RefusalOf([&] { texture::DecodeBmp(c.file); }), texture::RefusalName(c.reason));
        EXPECT_LT(peak.Bytes(), 64u * 1024);
    }
}

// The other half of the limit: exactly kMaxSide must load, as a width, as a height and from runs.
// With the test above, this catches a comparison that is off by one in either direction.
TEST(BmpDecode, TheLongestSideAcceptedLoads) {
    const struct {
        std::string name;
        Bytes file;
        int width;
        int height;
    } cases[] = {
        {"65500 x 1", BmpBuilder(texture::kMaxSide, 1, 24).Pixels(std::vector<std::uint32_t>(texture::kMaxSide, kRed)).Build(),
         texture::kMaxSide, 1},
        {"1 x 65500", BmpBuilder(1, texture::kMaxSide, 24).Pixels(std::vector<std::uint32_t>(texture::kMaxSide, kRed)).Build(),
         1, texture::kMaxSide},
        {"RLE8 of 65500 x 1", BmpBuilder(texture::kMaxSide, 1, 8).Compression(1).Palette(kRgbPalette)
                                  .RawData(fixtures::Rle8Row(texture::kMaxSide)).Build(),
         texture::kMaxSide, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        texture::Picture picture;
        ASSERT_NO_THROW(picture = texture::DecodeBmp(c.file));
        EXPECT_EQ(picture.width, c.width);
        EXPECT_EQ(picture.height, c.height);
        // The other side is 1 in each case, so kMaxSide is the pixel count for the wide pictures
        // and the tall one alike.
        EXPECT_EQ(support::ViewRgb(picture.pixels.get(), texture::kMaxSide).rgb, std::vector<std::uint32_t>(texture::kMaxSide, kRed));
    }
}

TEST(BmpDecode, RowsAcrossTheFilesReadWindowsGiveTheirPixels) {
    // Rows of the longest side at 24 bits: some straddle the end of a window.
    const int width = texture::kMaxSide;
    // The division rounds down and the added row takes the pixel data past three full reads. A row
    // is 65500 * 3 = 196500 bytes, already a multiple of four, so no padding enters the sum.
    const int height = static_cast<int>(3 * texture::ByteSource::kMaxRead / (3 * texture::kMaxSide)) + 1;
    std::vector<std::uint32_t> values(static_cast<std::size_t>(width) * height);
    // The multiplier is odd, so the low 24 bits do not repeat within the first 2^24 pixels; a row
    // repeated, skipped or shifted at a window's end then changes the result. A single colour
    // would hide it.
    for (std::size_t i = 0; i < values.size(); ++i) values[i] = static_cast<std::uint32_t>(i * 2654435761u) & 0xFFFFFF;
    const Bytes file = BmpBuilder(width, height, 24).Pixels(values).Build();
    // A guard on the test itself: if the read size or the longest side changes, the file must
    // still span more than two windows, or the test would no longer cross their ends.
    ASSERT_GT(file.size(), 2 * texture::ByteSource::kMaxRead);
    fixtures::TempDir dir;
    texture::FileSource fromDisk(dir.Write("wide.bmp", file));
    texture::MemorySource inMemory(file);
    // The same bytes go through both sources, so a failure from the disk file alone points to the
    // reading and a failure from both points to the decoder.
    for (texture::ByteSource* source : {static_cast<texture::ByteSource*>(&fromDisk), static_cast<texture::ByteSource*>(&inMemory)}) {
        const auto picture = texture::DecodeBmp(*source);
        EXPECT_EQ(support::ViewRgb(picture.pixels.get(), values.size()).rgb, values);
    }
}

// The reason is part of the case, so a file refused for some other fault than the one planted in
// it fails the test.
struct RefusedCase {
    std::string name;
    Bytes file;
    texture::Refusal reason;
};

// The file is taken by value, so the base it was made from stays intact for the next case and
// calls can be nested to change several fields. Four bytes are written at the offset, even where
// the field there is narrower.
Bytes With(Bytes file, std::size_t at, std::uint32_t value) {
    fixtures::PutU32(file, at, value);
    return file;
}

std::vector<RefusedCase> RefusedCases() {
    // The base files are valid, so each patched case has one planted fault. Both have rows that
    // need no padding: 12 bytes for the 24-bit file, 4 for the 8-bit one.
    const Bytes rgb24 = BmpBuilder(4, 4, 24).Pixels(std::vector<std::uint32_t>(16, kRed)).Build();
    const Bytes pal8 = BmpBuilder(4, 4, 8).Palette(kRgbPalette).Pixels(std::vector<std::uint32_t>(16, 1)).Build();
    Bytes planes = rgb24;
    // Planes and bit count are 16-bit neighbours, so With() would not do here: its four bytes
    // would overwrite the bit count along with the planes.
    fixtures::PutU16(planes, fixtures::kPlanesAt, 2);
    Bytes depth64 = rgb24;
    fixtures::PutU16(depth64, fixtures::kBitCountAt, 64);
    Bytes cut = rgb24;
    // The pixel data is 4 * 12 = 48 bytes and 35 remain. The loss takes the whole top row and a
    // byte of the next, unlike missing padding, which is accepted.
    cut.resize(cut.size() - 13);
    // Some faults depend on context: compression 3 means bit fields in other cases but is refused
    // under the 64-byte header. A height of -2^31 has no positive counterpart in 32 bits, so it
    // cannot be turned into a top-down height. The mask 0x0F0F has a hole between bits 3 and 8.
    return {
        {"not starting with BM", With(rgb24, 0, 0x4D42 << 16 | 0x4241), texture::Refusal::BmpNotBitmap},
        {"unknown header size", With(rgb24, 14, 66), texture::Refusal::BmpUnknownHeader},
        {"planes other than 1", planes, texture::Refusal::BmpPlanes},
        {"64 bits per pixel", depth64, texture::Refusal::BmpDepthOrCompression},
        {"embedded JPEG", With(rgb24, fixtures::kCompressionAt, 4), texture::Refusal::BmpDepthOrCompression},
        {"embedded PNG", With(rgb24, fixtures::kCompressionAt, 5), texture::Refusal::BmpDepthOrCompression},
        {"CMYK", With(rgb24, fixtures::kCompressionAt, 11), texture::Refusal::BmpDepthOrCompression},
        {"RLE8 on 24 bits", With(rgb24, fixtures::kCompressionAt, 1), texture::Refusal::BmpDepthOrCompression},
        {"bit fields on 8 bits", With(pal8, fixtures::kCompressionAt, 3), texture::Refusal::BmpDepthOrCompression},
        {"OS/2 Huffman", BmpBuilder(8, 1, 1).Header(64).Compression(3).Palette({0, kWhite}).RawData({0, 0, 0, 0}).Build(), texture::Refusal::BmpOs2Compression},
        {"OS/2 RLE24", BmpBuilder(1, 1, 24).Header(64).Compression(4).RawData({1, 0, 0, 0, 0, 1}).Build(), texture::Refusal::BmpOs2Compression},
        {"bit field with gaps", BmpBuilder(1, 1, 16).Compression(3).Masks(0x0F0F, 0x00F0, 0xF000).Pixels({0}).Build(), texture::Refusal::BmpBitFieldGaps},
        {"bit field beyond 16 bits", BmpBuilder(1, 1, 16).Compression(3).Masks(0x1F0000, 0x03E0, 0x001F).Pixels({0}).Build(), texture::Refusal::BmpBitFieldOutsidePixel},
        {"embedded colour profile", BmpBuilder(1, 1, 24).Header(124).ColorSpace(0x4D424544).Pixels({0}).Build(), texture::Refusal::BmpColourProfile},
        {"linked colour profile", BmpBuilder(1, 1, 24).Header(124).ColorSpace(0x4C494E4B).Pixels({0}).Build(), texture::Refusal::BmpColourProfile},
        {"top-down RLE", BmpBuilder(2, 2, 8).TopDown().Compression(1).Palette(kRgbPalette).RawData({0, 1}).Build(), texture::Refusal::BmpTopDownRle},
        {"negative width", With(rgb24, fixtures::kWidthAt, static_cast<std::uint32_t>(-4)), texture::Refusal::BmpBadSize},
        {"height of -2^31", With(rgb24, fixtures::kHeightAt, 0x80000000u), texture::Refusal::BmpBadSize},
        {"pixel data offset inside the header", With(rgb24, fixtures::kOffBitsAt, 20), texture::Refusal::BmpBadDataOffset},
        {"pixel data offset past the end", With(rgb24, fixtures::kOffBitsAt, 100000), texture::Refusal::BmpBadDataOffset},
        {"pixel data cut short", cut, texture::Refusal::BmpPixelDataMissing},
        {"header cut short", Bytes(rgb24.begin(), rgb24.begin() + 40), texture::Refusal::BmpTruncatedHeader},
        {"two bytes", Bytes{'B', 'M'}, texture::Refusal::BmpFileTooShort},
        {"empty", Bytes{}, texture::Refusal::BmpFileTooShort},
    };
}

TEST(BmpDecode, RefusesWhatItCannotShow) {
    for (const RefusedCase& c : RefusedCases()) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(support::RefusalOf([&] { texture::DecodeBmp(c.file); }), texture::RefusalName(c.reason));
    }
}

// A header may claim a picture only as large as the file's bytes can fill:
// claims beyond that are refused before any buffer is allocated.
TEST(BmpDecode, HostileSizesAllocateNothingLarge) {
    // Two rows of six bytes, each padded to eight, give 16 bytes of pixel data, against which the
    // claimed sizes are absurd. At three bytes a pixel, 2^31-1 squared even exceeds a signed
    // 64-bit count, so the size check itself must not wrap.
    const Bytes tiny = BmpBuilder(2, 2, 24).Pixels({kRed, kRed, kRed, kRed}).Build();
    Bytes rle = BmpBuilder(2, 2, 8).Compression(1).Palette(kRgbPalette).RawData({2, 1, 0, 1}).Build();
    const struct {
        std::string name;
        Bytes file;
    } cases[] = {
        {"16385 x 16384", With(With(tiny, fixtures::kWidthAt, 16385), fixtures::kHeightAt, 16384)},
        {"2^31-1 squared", With(With(tiny, fixtures::kWidthAt, 0x7FFFFFFF), fixtures::kHeightAt, 0x7FFFFFFF)},
        {"16384 x 16384 without the data", With(With(tiny, fixtures::kWidthAt, 16384), fixtures::kHeightAt, 16384)},
        {"50000 x 50000 at 1 bit", With(With(With(tiny, fixtures::kBitCountAt, 1), fixtures::kWidthAt, 50000), fixtures::kHeightAt, 50000)},
        {"RLE of 4 bytes claiming 10000 x 10000", With(With(rle, fixtures::kWidthAt, 10000), fixtures::kHeightAt, 10000)},
        {"palette of 2^31 colours", With(BmpBuilder(2, 2, 8).Palette(kRgbPalette).Pixels({0, 1, 2, 3}).Build(), fixtures::kColorsUsedAt,
                                         0x80000000u)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        support::AllocationPeak peak;
        // Either outcome is accepted, a picture or BadImage, because this test is about memory. An
        // exception of another type, such as a failed allocation, is not caught here and fails the
        // test.
        try {
            texture::DecodeBmp(c.file);
        } catch (const texture::BadImage&) {
        }
        EXPECT_LT(peak.Bytes(), 64u * 1024);
    }
}

TEST(BmpDecode, RleMayClaimAPictureItsBytesCouldPaint) {
    // 2 bytes of data: within the allowance for tiny files, all black.
    Bytes small = BmpBuilder(1000, 1000, 8).Compression(1).Palette(kRgbPalette).RawData({0, 1}).Build();
    // At 128 pixels a byte, a million pixels would need 7813 bytes of runs, so it is the allowance
    // that lets this file in. The data is just the end-of-bitmap pair, and the unpainted pixels
    // must be black, not the gray of palette entry 0.
    const auto picture = texture::DecodeBmp(small);
    ASSERT_EQ(picture.width, 1000);
    EXPECT_EQ(support::ViewRgb(picture.pixels.get(), 1000 * 1000).rgb, std::vector<std::uint32_t>(1000 * 1000, kBlack));

    // 3000 x 3000 needs at least 9e6 / 128 bytes of runs: 70313 bytes are enough, 70311 are not.
    auto runs = [](std::size_t bytes) {
        // Whole pairs are added while they fit and a zero byte fills an odd length: 70313 gives
        // 35156 pairs and one byte over. With no end of line among them the runs stay on the
        // bottom row, so it is the length of the data that decides, not what it paints.
        Bytes data;
        while (data.size() + 2 <= bytes) data.insert(data.end(), {255, 1});
        data.resize(bytes, 0);
        return BmpBuilder(3000, 3000, 8).Compression(1).Palette(kRgbPalette).RawData(data).Build();
    };
    // 70313 * 128 is 9000064, just above the nine million pixels claimed, while 70311 * 128 is
    // 8999808, just below.
    EXPECT_NO_THROW(texture::DecodeBmp(runs(70313)));
    EXPECT_THROW(texture::DecodeBmp(runs(70311)), texture::BadImage);
}

}  // namespace
