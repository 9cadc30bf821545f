// OrientationTest.cpp: a camera's EXIF Orientation turns JPEG and PNG
// pictures upright: an arrow stored as a camera stores it for each of the
// eight orientations points up, its corner colours where they belong; and
// EXIF blocks damaged in every way are ignored without a read past their end.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "Orientation.h"
#include "PhotoFixtures.h"
#include "PictureFile.h"
#include "Teksturowanie.h"
#include "TestSupport.h"

using namespace vexlor;

namespace {

using fixtures::Bytes;
using fixtures::Rgb;

// ---- The EXIF block ---------------------------------------------------------

TEST(ExifOrientation, ReadsTheTagInEitherByteOrder) {
    for (int o = 1; o <= 8; ++o) {
        EXPECT_EQ(texture::ExifOrientation(fixtures::ExifTiff(o)), o);
        EXPECT_EQ(texture::ExifOrientation(fixtures::ExifTiff(o, true)), o);
    }
    Bytes app1 = {'E', 'x', 'i', 'f', 0, 0};
    const Bytes tiff = fixtures::ExifTiff(6, true);
    app1.insert(app1.end(), tiff.begin(), tiff.end());
    EXPECT_EQ(texture::JpegApp1Orientation(app1), 6);
    const std::string xmp = "http://ns.adobe.com/xap/1.0/";
    EXPECT_EQ(texture::JpegApp1Orientation(Bytes(xmp.begin(), xmp.end())), 1);
}

// Whatever the block claims, nothing past its end is read (the sanitized
// run sees any read), and what cannot be read is no turn at all.
TEST(ExifOrientation, DamagedBlocksAreIgnored) {
    const Bytes good = fixtures::ExifTiff(6);
    // Every cut of a good block: the tag is read whole or not at all.
    for (std::size_t n = 0; n < good.size(); ++n) {
        SCOPED_TRACE(n);
        const auto cut = std::make_unique<std::uint8_t[]>(n + 1);  // a buffer of its own, so a read past n shows
        std::copy(good.begin(), good.begin() + static_cast<std::ptrdiff_t>(n), cut.get());
        const int o = texture::ExifOrientation(std::span<const std::uint8_t>(cut.get(), n));
        EXPECT_TRUE(o == 1 || o == 6) << o;
        EXPECT_EQ(o, n >= 34 ? 6 : 1);  // the tag's entry ends at byte 34
    }
    auto with = [&](std::size_t at, std::vector<std::uint8_t> bytes) {
        Bytes b = good;
        std::copy(bytes.begin(), bytes.end(), b.begin() + static_cast<std::ptrdiff_t>(at));
        return texture::ExifOrientation(b);
    };
    EXPECT_EQ(with(0, {'X', 'X'}), 1) << "no byte order";
    EXPECT_EQ(with(2, {43, 0}), 1) << "not TIFF's 42";
    EXPECT_EQ(with(4, {0xFF, 0xFF, 0xFF, 0xFF}), 1) << "directory far past the end";
    EXPECT_EQ(with(4, {0xFA, 0xFF, 0xFF, 0xFF}), 1) << "directory whose end wraps around";
    // Of 65535 entries claimed, the two inside the block are read, the tag
    // among them; the rest, past its end, never.
    EXPECT_EQ(with(8, {0xFF, 0xFF}), 6) << "65535 entries in a few bytes";
    Bytes noTag = good;
    fixtures::PutU16(noTag, 8, 0xFFFF);
    fixtures::PutU16(noTag, 22, 0x9999);
    EXPECT_EQ(texture::ExifOrientation(noTag), 1) << "65535 entries, none the tag";
    EXPECT_EQ(with(30, {9, 0}), 1) << "orientation 9";
    EXPECT_EQ(with(30, {0, 0}), 1) << "orientation 0";
    EXPECT_EQ(with(24, {7, 0}), 1) << "a type that is no number";
    EXPECT_EQ(with(26, {0, 0, 0, 0}), 1) << "no value";
}

// ---- Turning the rows ---------------------------------------------------------

// Numbered pixels, so that any misplaced one shows.
Rgb Numbered(int width, int height) {
    Rgb p{width, height, {}, {}};
    for (int i = 0; i < width * height; ++i) p.rgb.push_back(static_cast<std::uint32_t>(i) + 1);
    return p;
}

TEST(Upright, TheWriterAndTheTurnInPlacePutEveryPixelWhereTheTagSays) {
    for (auto [w, h] : {std::pair{7, 3}, {3, 7}, {1, 5}, {5, 1}, {1, 1}, {16, 16}, {33, 17}}) {
        const Rgb upright = Numbered(w, h);
        for (int o = 1; o <= 8; ++o) {
            SCOPED_TRACE("upright " + std::to_string(w) + " x " + std::to_string(h) + ", orientation " + std::to_string(o));
            const Rgb stored = fixtures::StoredFor(upright, o);
            std::vector<unsigned int> out(upright.rgb.size(), 0);
            const texture::UprightWriter writer(out.data(), stored.width, stored.height, o);
            // In batches of 2 rows, the last one short.
            for (int first = 0; first < stored.height; first += 2) {
                const int count = std::min(2, stored.height - first);
                writer.Rows(stored.rgb.data() + static_cast<std::size_t>(first) * stored.width, first, count);
            }
            EXPECT_EQ(std::vector<std::uint32_t>(out.begin(), out.end()), upright.rgb) << "the writer";
            std::vector<unsigned int> inPlace(stored.rgb.begin(), stored.rgb.end());
            int width = stored.width, height = stored.height;
            texture::TurnUprightInPlace(inPlace.data(), width, height, o);
            EXPECT_EQ(width, w);
            EXPECT_EQ(height, h);
            EXPECT_EQ(std::vector<std::uint32_t>(inPlace.begin(), inPlace.end()), upright.rgb) << "in place";
            std::vector<unsigned int> filled(upright.rgb.size(), 0);
            const texture::UprightWriter filler(filled.data(), stored.width, stored.height, o);
            filler.Fill(7, 0, stored.height);
            EXPECT_EQ(std::count(filled.begin(), filled.end(), 7u), static_cast<std::ptrdiff_t>(filled.size())) << "the fill";
        }
    }
}

// ---- Pictures -----------------------------------------------------------------

constexpr int kWidth = 48;  // the upright picture: a portrait
constexpr int kHeight = 72;

struct Loaded {
    std::unique_ptr<unsigned int[]> pixels;
    int width = 0;
    int height = 0;
    std::uint32_t At(int x, int y) const {
        const auto* p = reinterpret_cast<const std::uint8_t*>(pixels.get() + static_cast<std::size_t>(y) * width + x);
        return std::uint32_t{p[0]} << 16 | std::uint32_t{p[1]} << 8 | p[2];
    }
};

Loaded Load(const std::string& path) {
    Loaded l;
    l.pixels.reset(LoadTexture(path, l.width, l.height));
    return l;
}

bool Near(std::uint32_t a, std::uint32_t b) {
    for (int shift : {0, 8, 16})
        if (std::abs(int(a >> shift & 0xFF) - int(b >> shift & 0xFF)) > 40) return false;
    return true;
}

// The arrow points up and each corner has its colour.
void ExpectUpright(const Loaded& l) {
    ASSERT_NE(l.pixels, nullptr);
    ASSERT_EQ(l.width, kWidth);
    ASSERT_EQ(l.height, kHeight);
    const int in = 3;
    EXPECT_PRED2(Near, l.At(in, in), fixtures::kTopLeft) << "top left";
    EXPECT_PRED2(Near, l.At(kWidth - 1 - in, in), fixtures::kTopRight) << "top right";
    EXPECT_PRED2(Near, l.At(in, kHeight - 1 - in), fixtures::kBottomLeft) << "bottom left";
    EXPECT_PRED2(Near, l.At(kWidth - 1 - in, kHeight - 1 - in), fixtures::kBottomRight) << "bottom right";
    // The head is wide just above a third of the way down, the shaft narrow below.
    EXPECT_PRED2(Near, l.At(kWidth / 2 - 10, kHeight / 3 - 2), fixtures::kArrow) << "the head's wide end is near the top";
    EXPECT_PRED2(Near, l.At(kWidth / 2 - 10, kHeight * 2 / 3), fixtures::kPaper) << "and the shaft below is narrow";
    EXPECT_PRED2(Near, l.At(kWidth / 2, kHeight - 20), fixtures::kArrow) << "the shaft";
    EXPECT_PRED2(Near, l.At(kWidth / 2 - 10, 3), fixtures::kPaper) << "the tip is a point";
}

class UprightPictures : public ::testing::Test {
protected:
    const Rgb arrow = fixtures::ArrowPicture(kWidth, kHeight);
    fixtures::TempDir dir;
    support::MessageBoxes boxes;  // none expected
};

TEST_F(UprightPictures, JpegsTurnByTheirExifOrientation) {
    for (int o = 1; o <= 8; ++o) {
        for (bool bigEndian : {false, true}) {
            SCOPED_TRACE("orientation " + std::to_string(o) + (bigEndian ? ", big-endian" : ""));
            const Bytes jpeg = fixtures::WithExif(fixtures::EncodeJpegOf(fixtures::StoredFor(arrow, o)), fixtures::ExifTiff(o, bigEndian));
            ExpectUpright(Load(dir.Write("arrow" + std::to_string(o) + ".jpg", jpeg)));
        }
    }
    EXPECT_TRUE(boxes.Texts().empty());
}

TEST_F(UprightPictures, PngsTurnByTheirExifChunk) {
    for (int o = 1; o <= 8; ++o) {
        for (bool interlaced : {false, true}) {
            SCOPED_TRACE("orientation " + std::to_string(o) + (interlaced ? ", interlaced" : ""));
            const Bytes png = fixtures::EncodePng(fixtures::StoredFor(arrow, o), {.interlaced = interlaced, .exif = fixtures::ExifTiff(o)});
            const Loaded l = Load(dir.Write("arrow" + std::to_string(o) + ".png", png));
            ExpectUpright(l);
            for (int y = 0; y < kHeight; ++y)
                for (int x = 0; x < kWidth; ++x) ASSERT_EQ(l.At(x, y), arrow.At(x, y)) << x << ", " << y;  // exactly
        }
    }
}

// An eXIf chunk after the image data is not read: the format puts it before,
// and the rows are handed over by then.
TEST_F(UprightPictures, AnExifChunkAfterThePngImageIsNotRead) {
    const Rgb stored = fixtures::StoredFor(arrow, 6);
    const Bytes png = fixtures::EncodePng(stored, {.exif = fixtures::ExifTiff(6), .exifAfterImage = true});
    const Loaded l = Load(dir.Write("late.png", png));
    ASSERT_NE(l.pixels, nullptr);
    EXPECT_EQ(l.width, stored.width);
    EXPECT_EQ(l.height, stored.height);
}

// A hostile or broken EXIF segment is no turn and no refusal; the segments
// around it are read as before.
TEST_F(UprightPictures, BrokenExifIsIgnoredAndTheJpegStillLoads) {
    const Bytes plain = fixtures::EncodeJpegOf(arrow);
    const Bytes tiff = fixtures::ExifTiff(6);
    Bytes longDirectory = fixtures::ExifTiff(6);
    fixtures::PutU16(longDirectory, 8, 0xFFFF);
    fixtures::PutU16(longDirectory, 22, 0x9999);  // and no tag among the entries inside
    Bytes farDirectory = fixtures::ExifTiff(6);
    fixtures::PutU32(farDirectory, 4, 0xFFFFFFF0);
    const struct {
        const char* name;
        Bytes jpeg;
    } cases[] = {
        {"no TIFF after Exif", fixtures::WithExif(plain, {})},
        {"TIFF cut after its header", fixtures::WithExif(plain, Bytes(tiff.begin(), tiff.begin() + 8))},
        {"65535 entries", fixtures::WithExif(plain, longDirectory)},
        {"directory beyond the segment", fixtures::WithExif(plain, farDirectory)},
        {"garbage", fixtures::WithExif(plain, Bytes(300, 0xA5))},
        // An XMP segment first, then the EXIF one: the EXIF one counts.
        {"XMP before", [&] {
             Bytes j = fixtures::WithExif(fixtures::EncodeJpegOf(fixtures::StoredFor(arrow, 8)), fixtures::ExifTiff(8));
             const std::string xmp = "http://ns.adobe.com/xap/1.0/";
             Bytes segment = {0xFF, 0xE1, 0, static_cast<std::uint8_t>(xmp.size() + 3)};
             for (char c : xmp) segment.push_back(static_cast<std::uint8_t>(c));
             segment.push_back(0);
             j.insert(j.begin() + 2, segment.begin(), segment.end());
             return j;
         }()},
        // Two EXIF segments: the first counts, the second is skipped.
        {"two EXIF segments", fixtures::WithExif(fixtures::WithExif(fixtures::EncodeJpegOf(fixtures::StoredFor(arrow, 3)), fixtures::ExifTiff(6)),
                                                 fixtures::ExifTiff(3))},
        // An APP1 of no body at all.
        {"empty APP1", [&] {
             Bytes j = plain;
             j.insert(j.begin() + 2, {0xFF, 0xE1, 0, 2});
             return j;
         }()},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ExpectUpright(Load(dir.Write("broken.jpg", c.jpeg)));
    }
    // An APP1 segment whose length runs past the end of the file: refused as
    // any JPEG cut short before its frame is.
    Bytes cut = fixtures::WithExif(plain, fixtures::ExifTiff(6));
    cut.resize(30);
    EXPECT_EQ(texture::RefusalName(std::get<texture::Refusal>(texture::ReadPictureFile(dir.Write("cut.jpg", cut)))),
              std::string("JpegNoPicture"));
}

}  // namespace
