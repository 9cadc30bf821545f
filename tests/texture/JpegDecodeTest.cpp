// JpegDecodeTest.cpp: the JPEG reader against libjpeg's own float-IDCT RGB
// decoding of the same bytes, on files the test encodes itself.
#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <span>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "JpegReader.h"
#include "TestSupport.h"
#include "TextureFixtures.h"

using namespace vexlor;

namespace {

using fixtures::Bytes;
using fixtures::JpegOptions;

std::vector<std::uint8_t> BytesOf(const texture::Picture& p) {
    const auto* b = reinterpret_cast<const std::uint8_t*>(p.pixels.get());
    return {b, b + std::size_t{4} * p.width * p.height};
}

// A grayscale progression of exactly `total` scans (64 to 127): the DC scan,
// then one scan per AC coefficient, the first ones split into a first pass and
// a refinement pass.
std::vector<std::array<int, 5>> GrayScans(int total) {
    std::vector<std::array<int, 5>> scans = {{0, 0, 0, 0, 0}};
    const int split = total - 64;
    for (int k = 1; k <= 63; ++k) {
        if (k <= split) {
            scans.push_back({0, k, k, 0, 1});
            scans.push_back({0, k, k, 1, 0});
        } else {
            scans.push_back({0, k, k, 0, 0});
        }
    }
    return scans;
}

void ExpectSameAsLibjpeg(const Bytes& jpeg) {
    const auto reference = fixtures::DecodeJpegReference(jpeg);
    texture::Picture fromMemory;
    ASSERT_NO_THROW(fromMemory = texture::DecodeJpeg(jpeg));
    EXPECT_EQ(fromMemory.width, reference.width);
    EXPECT_EQ(fromMemory.height, reference.height);
    EXPECT_EQ(BytesOf(fromMemory), reference.rgba);

    fixtures::TempDir dir;
    texture::Picture fromFile;
    texture::FileSource file(dir.Write("picture.jpg", jpeg));
    ASSERT_NO_THROW(fromFile = texture::DecodeJpeg(file));
    EXPECT_EQ(BytesOf(fromFile), reference.rgba);
}

TEST(JpegDecode, MatchesLibjpegByteForByte) {
    const struct {
        std::string name;
        JpegOptions options;
    } cases[] = {
        {"colour", {.width = 48, .height = 32}},
        {"odd size 17 x 9", {.width = 17, .height = 9}},
        {"1 x 1", {.width = 1, .height = 1}},
        {"the longest side, 65500 x 1", {.width = 65500, .height = 1}},
        {"1 x 65500", {.width = 1, .height = 65500, .components = 1}},
        {"grayscale", {.width = 33, .height = 20, .components = 1}},
        {"progressive colour", {.width = 40, .height = 27, .progressive = true}},
        {"progressive grayscale", {.width = 19, .height = 30, .components = 1, .progressive = true}},
        {"high quality", {.width = 64, .height = 16, .quality = 100}},
        {"arithmetic colour", {.width = 45, .height = 31, .arithmetic = true}},
        {"arithmetic grayscale", {.width = 30, .height = 17, .components = 1, .arithmetic = true}},
        {"arithmetic progressive colour", {.width = 37, .height = 26, .progressive = true, .arithmetic = true}},
        {"arithmetic progressive grayscale", {.width = 21, .height = 40, .components = 1, .progressive = true, .arithmetic = true}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ExpectSameAsLibjpeg(fixtures::EncodeJpeg(c.options));
    }
}

TEST(JpegDecode, GrayscaleComesOutGray) {
    const auto picture = texture::DecodeJpeg(fixtures::EncodeJpeg({.width = 16, .height = 16, .components = 1}));
    const auto bytes = BytesOf(picture);
    for (std::size_t i = 0; i < bytes.size(); i += 4) {
        ASSERT_EQ(bytes[i], bytes[i + 1]);
        ASSERT_EQ(bytes[i], bytes[i + 2]);
        ASSERT_EQ(bytes[i + 3], 255);
    }
}

// libjpeg completes data that ends early with a warning: the reader must too,
// and give the very picture libjpeg gives.
TEST(JpegDecode, CutDataStillGivesLibjpegsPicture) {
    for (bool progressive : {false, true}) {
        SCOPED_TRACE(progressive ? "progressive" : "baseline");
        Bytes jpeg = fixtures::EncodeJpeg({.width = 64, .height = 48, .progressive = progressive});
        jpeg.resize(jpeg.size() * 6 / 10);
        ExpectSameAsLibjpeg(jpeg);
    }
}

TEST(JpegDecode, ScansUpToTheCapAreDecoded) {
    const Bytes jpeg = fixtures::EncodeJpeg({.width = 24, .height = 16, .components = 1, .scans = GrayScans(texture::kMaxJpegScans)});
    ExpectSameAsLibjpeg(jpeg);
}

TEST(JpegDecode, MoreScansThanTheCapAreRefused) {
    const Bytes jpeg = fixtures::EncodeJpeg({.width = 24, .height = 16, .components = 1, .scans = GrayScans(texture::kMaxJpegScans + 1)});
    ASSERT_NO_THROW(fixtures::DecodeJpegReference(jpeg));  // libjpeg itself would decode it
    EXPECT_EQ(support::RefusalOf([&] { texture::DecodeJpeg(jpeg); }), "JpegTooManyScans");
}

// A few bytes of arithmetic-coded scan headers make libjpeg walk every block
// once for each: the scans may cost what the file's size allows, and no more.
TEST(JpegDecode, ScansMayCostWhatTheFilesSizeAllows) {
    // 65536 blocks, each refined 99 times: 40 million units, past the 34
    // million any file may spend.
    const Bytes refinements = fixtures::EmptyArithmeticScans(2048, 2048, fixtures::DcThenAcRefinements(99));
    const struct {
        std::string name;
        Bytes file;
        std::string outcome;
    } cases[] = {
        {"2048 x 2048 refined 99 times in 1086 bytes", refinements, "JpegTooMuchWork"},
        {"the same in a file of 1 MiB", fixtures::PaddedWithComments(refinements, 1 << 20), "accepted"},
        {"2048 x 2048 refined 60 times", fixtures::EmptyArithmeticScans(2048, 2048, fixtures::DcThenAcRefinements(60)), "accepted"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(support::RefusalOf([&] { texture::DecodeJpeg(c.file); }), c.outcome);
    }
}

// 66 scans of 4096 x 4096 with nothing subsampled, as a tool that tunes the
// progression might write them: the DC in two passes, the luma in ten bands
// and each chroma in five, every band in three passes.
std::vector<std::array<int, 5>> SixtySixScans() {
    constexpr int kLumaBands[] = {1, 2, 3, 4, 5, 6, 8, 11, 16, 27, 64};
    constexpr int kChromaBands[] = {1, 3, 6, 12, 25, 64};
    auto bands = [](std::vector<std::array<int, 5>>& s, int component, std::span<const int> edges, int ah, int al) {
        for (std::size_t b = 0; b + 1 < edges.size(); ++b) s.push_back({component, edges[b], edges[b + 1] - 1, ah, al});
    };
    std::vector<std::array<int, 5>> s;
    for (int c = 0; c < 3; ++c) s.push_back({c, 0, 0, 0, 1});
    bands(s, 0, kLumaBands, 0, 2);
    for (int c = 1; c < 3; ++c) bands(s, c, kChromaBands, 0, 2);
    for (int c = 0; c < 3; ++c) s.push_back({c, 0, 0, 1, 0});
    for (int ah = 2; ah >= 1; --ah) {
        bands(s, 0, kLumaBands, ah, ah - 1);
        for (int c = 1; c < 3; ++c) bands(s, c, kChromaBands, ah, ah - 1);
    }
    return s;
}

TEST(JpegDecode, APhotoOf66ScansIsWithinItsBudget) {
    const Bytes photo = fixtures::EncodeJpeg({.width = 4096, .height = 4096, .fullChroma = true, .quality = 70, .scans = SixtySixScans()});
    ASSERT_GT(photo.size(), 13000000u);  // the test pattern is noisy enough for 6.4 bits a pixel
    texture::Picture picture;
    ASSERT_NO_THROW(picture = texture::DecodeJpeg(photo));
    EXPECT_EQ(picture.width, 4096);
}

// Neither is read: a sparse file that is a hole after its start-of-image
// marker would be searched for its next marker at 350 MB/s.
TEST(JpegDecode, FilesLargerThanAnyPictureNeedsAreRefusedUnread) {
    fixtures::TempDir dir;
    const struct {
        std::string name;
        std::uint64_t size;
    } cases[] = {
        {"1 TiB", std::uint64_t{1} << 40},
        {"a byte past the bound", texture::kMaxJpegFileSize + 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::string path;
        try {
            path = dir.WriteSparse("sparse.jpg", {0xFF, 0xD8}, c.size);
        } catch (const std::filesystem::filesystem_error& e) {
            GTEST_SKIP() << "this file system holds no such file: " << e.what();
        }
        support::AllocationPeak peak;
        texture::FileSource file(path);
        EXPECT_EQ(support::RefusalOf([&] { texture::DecodeJpeg(file); }), "JpegFileTooLarge");
        EXPECT_LT(peak.Bytes(), 64u * 1024);
    }
}

using fixtures::WithFrameSize;

TEST(JpegDecode, RefusesBrokenAndHostileFilesForTheirReason) {
    const Bytes good = fixtures::EncodeJpeg({.width = 16, .height = 16, .progressive = true});
    Bytes noImage(good.begin(), good.begin() + 2);
    Bytes corruptHeader = good;
    corruptHeader[3] ^= 0xFF;
    const struct {
        std::string name;
        Bytes file;
        texture::Refusal reason;
    } cases[] = {
        {"empty", {}, texture::Refusal::JpegEmpty},
        {"only the start-of-image marker", noImage, texture::Refusal::JpegNoPicture},
        {"not a JPEG", Bytes(100, 0x42), texture::Refusal::JpegNotJpeg},
        {"corrupt header", corruptHeader, texture::Refusal::JpegCorrupt},
        {"zero height", WithFrameSize(good, 16, 0), texture::Refusal::JpegNoPixels},
        {"zero width", WithFrameSize(good, 0, 16), texture::Refusal::JpegNoPixels},
        {"65501 x 1", WithFrameSize(good, 65501, 1), texture::Refusal::JpegSideTooLong},
        {"1 x 65535", WithFrameSize(good, 1, 65535), texture::Refusal::JpegSideTooLong},
        {"65500 x 65500 progressive", WithFrameSize(good, 65500, 65500), texture::Refusal::JpegTooLarge},
        {"16385 x 16384", WithFrameSize(fixtures::EncodeJpeg({.width = 16, .height = 16}), 16385, 16384),
         texture::Refusal::JpegTooLarge},
        // Its coefficients alone would take 1.5 GiB beside the 1 GiB buffer.
        {"16384 x 16384 progressive colour", WithFrameSize(good, 16384, 16384), texture::Refusal::JpegMemoryLimit},
        {"two components", fixtures::EncodeJpeg({.width = 8, .height = 8, .components = 2}),
         texture::Refusal::JpegUnsupportedColours},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(support::RefusalOf([&] { texture::DecodeJpeg(c.file); }), texture::RefusalName(c.reason));
    }
}

// Arithmetic coding writes a flat picture in almost nothing: no bytes-per-pixel
// rule may stand between such a file and its picture.
TEST(JpegDecode, FlatArithmeticPictureOfAFewHundredBytesLoads) {
    for (bool progressive : {false, true}) {
        SCOPED_TRACE(progressive ? "progressive" : "baseline");
        const Bytes jpeg = fixtures::EncodeJpeg(
            {.width = 2048, .height = 2048, .progressive = progressive, .arithmetic = true, .flat = 0x80});
        ASSERT_LT(jpeg.size(), 2048u);
        ExpectSameAsLibjpeg(jpeg);
    }
}

// ImageMagick's sRGB rendering of a file, as raw RGB bytes; empty when it has
// none to give.
Bytes ImageMagickRgb(const std::string& path) {
    const std::string out = path + ".rgb";
    const std::string command = "convert '" + path + "' -colorspace sRGB -depth 8 'rgb:" + out + "' 2>/dev/null";
    if (std::system(command.c_str()) != 0) return {};
    std::ifstream in(out, std::ios::binary);
    return Bytes(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// Inks are turned into light the way ImageMagick does: stored inverted, as
// Adobe's software writes them, with or without its marker.
TEST(JpegDecode, InkFilesMatchImageMagicksConversion) {
    if (std::system("command -v convert >/dev/null 2>&1") != 0) GTEST_SKIP() << "ImageMagick's convert is not installed";
    const struct {
        std::string name;
        JpegOptions options;
    } cases[] = {
        {"CMYK with Adobe's marker", {.width = 40, .height = 24, .components = 4}},
        {"YCCK", {.width = 40, .height = 24, .components = 4, .ycck = true}},
        {"CMYK without the marker", {.width = 40, .height = 24, .components = 4, .adobeMarker = false}},
        {"progressive YCCK", {.width = 33, .height = 17, .components = 4, .progressive = true, .ycck = true}},
    };
    fixtures::TempDir dir;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const Bytes jpeg = fixtures::EncodeJpeg(c.options);
        const std::string path = dir.Write("ink.jpg", jpeg);
        const Bytes expected = ImageMagickRgb(path);
        ASSERT_EQ(expected.size(), std::size_t{3} * c.options.width * c.options.height);
        texture::Picture picture;
        ASSERT_NO_THROW(picture = texture::DecodeJpeg(jpeg));
        const Bytes got = BytesOf(picture);
        int worst = 0;
        for (std::size_t i = 0; i < expected.size() / 3; ++i) {
            for (std::size_t k = 0; k < 3; ++k) worst = std::max(worst, std::abs(int{got[4 * i + k]} - int{expected[3 * i + k]}));
            ASSERT_EQ(got[4 * i + 3], 255);
        }
        EXPECT_LE(worst, 2);
    }
}

TEST(JpegDecode, MissingFileIsRefused) {
    fixtures::TempDir dir;
    EXPECT_EQ(support::RefusalOf([&] { texture::FileSource((dir.Path() / "absent.jpg").string()); }), "CannotOpen");
}

}  // namespace
