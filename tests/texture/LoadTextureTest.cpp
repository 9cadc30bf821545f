// LoadTextureTest.cpp: the loader as its caller sees it: the reader chosen by
// the extension, the buffer handed over, and the one message of every failure.
#include <unistd.h>

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "Teksturowanie.h"
#include "TestSupport.h"
#include "TextureFixtures.h"

using namespace vexlor;

namespace {

using fixtures::BmpBuilder;
using fixtures::Bytes;

constexpr int kUntouched = -12345;

struct Result {
    std::unique_ptr<unsigned int[]> pixels;
    int width = kUntouched;
    int height = kUntouched;
    std::vector<std::string> messages;
};

Result Load(const std::string& path) {
    Result r;
    support::MessageBoxes boxes;
    r.pixels.reset(LoadTexture(path, r.width, r.height));
    r.messages = boxes.Texts();
    return r;
}

void ExpectFailure(const Result& r, const std::string& path) {
    EXPECT_EQ(r.pixels, nullptr);
    EXPECT_EQ(r.messages, std::vector<std::string>{"Brak pliku tekstury " + path});
    EXPECT_EQ(r.width, kUntouched);
    EXPECT_EQ(r.height, kUntouched);
}

class LoadTextureTest : public ::testing::Test {
protected:
    const Bytes bmp = BmpBuilder(3, 2, 24).Pixels({0xFF0000, 0x00FF00, 0x0000FF, 0x101010, 0x202020, 0x303030}).Build();
    const Bytes jpeg = fixtures::EncodeJpeg({.width = 5, .height = 4});
    fixtures::TempDir dir;
};

TEST_F(LoadTextureTest, ExtensionAloneChoosesTheReader) {
    const struct {
        std::string name;
        bool isJpeg;  // content
        bool loads;
    } cases[] = {
        {"a.bmp", false, true},
        {"a.jpg", true, true},
        {"a.jpe", true, true},
        {"a.jpeg", true, true},
        {"a.png", false, true},
        {"noextension", false, true},
        {"archive.tar.jpeg", true, true},
        {"photo.jpg.bmp", false, true},
        {"dir.jpg/picture", false, true},
        {"upper.JPG", false, true},
        {"upper.JPG", true, false},
        {"mixed.Jpeg", true, false},
        {"upper.JPE", true, false},
        {"a.jpg", false, false},
        {"photo.bmp.jpg", false, false},
        {"noextension", true, false},
        {"dir.jpg/picture", true, false},
        {"trailing.jpg.", true, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name + (c.isJpeg ? " holding a JPEG" : " holding a BMP"));
        fixtures::TempDir own;
        const std::string path = own.Write(c.name, c.isJpeg ? jpeg : bmp);
        const Result r = Load(path);
        if (c.loads) {
            ASSERT_NE(r.pixels, nullptr);
            EXPECT_TRUE(r.messages.empty());
            EXPECT_EQ(r.width, c.isJpeg ? 5 : 3);
            EXPECT_EQ(r.height, c.isJpeg ? 4 : 2);
        } else {
            ExpectFailure(r, path);
        }
    }
}

TEST_F(LoadTextureTest, BmpBufferIsTopRowFirstRgba) {
    const Result r = Load(dir.Write("t.bmp", bmp));
    ASSERT_NE(r.pixels, nullptr);
    const auto* b = reinterpret_cast<const std::uint8_t*>(r.pixels.get());
    EXPECT_EQ(Bytes(b, b + 24), (Bytes{255, 0, 0, 255, 0, 255, 0, 255, 0, 0, 255, 255,  //
                                       16, 16, 16, 255, 32, 32, 32, 255, 48, 48, 48, 255}));
}

TEST_F(LoadTextureTest, OnePixelGivesFourBytes) {
    const Result r = Load(dir.Write("one.bmp", BmpBuilder(1, 1, 8).Palette({0x000000, 0x336699}).Pixels({1}).Build()));
    ASSERT_NE(r.pixels, nullptr);
    EXPECT_EQ(r.width, 1);
    EXPECT_EQ(r.height, 1);
    const auto* b = reinterpret_cast<const std::uint8_t*>(r.pixels.get());
    EXPECT_EQ(Bytes(b, b + 4), (Bytes{0x33, 0x66, 0x99, 255}));
}

TEST_F(LoadTextureTest, ZeroWidthGivesAnEmptyButRealBuffer) {
    const Result r = Load(dir.Write("empty.bmp", BmpBuilder(0, 3, 24).Build()));
    EXPECT_NE(r.pixels, nullptr);
    EXPECT_TRUE(r.messages.empty());
    EXPECT_EQ(r.width, 0);
    EXPECT_EQ(r.height, 3);
}

TEST_F(LoadTextureTest, CutJpegGivesAPictureWithoutMessage) {
    Bytes cut = fixtures::EncodeJpeg({.width = 64, .height = 64});
    cut.resize(cut.size() / 2);
    const Result r = Load(dir.Write("cut.jpg", cut));
    ASSERT_NE(r.pixels, nullptr);
    EXPECT_TRUE(r.messages.empty());
    EXPECT_EQ(r.width, 64);
    EXPECT_EQ(r.height, 64);
}

TEST_F(LoadTextureTest, UnreadableFilesGiveTheMessageOnce) {
    Bytes truncatedBmp = bmp;
    truncatedBmp.resize(truncatedBmp.size() - 5);
    Bytes hugeBmp = bmp;
    fixtures::PutU32(hugeBmp, fixtures::kWidthAt, 50000);
    fixtures::PutU32(hugeBmp, fixtures::kHeightAt, 50000);
    Bytes overflowBmp = bmp;
    fixtures::PutU32(overflowBmp, fixtures::kWidthAt, 0x7FFFFFFF);
    fixtures::PutU32(overflowBmp, fixtures::kHeightAt, 0x80000001);
    std::filesystem::create_directories(dir.Path() / "folder.bmp");
    const struct {
        std::string name;
        std::string path;
    } cases[] = {
        {"missing BMP", (dir.Path() / "absent.bmp").string()},
        {"missing JPEG", (dir.Path() / "absent.jpg").string()},
        {"missing folder", (dir.Path() / "no" / "such" / "tekstura.bmp").string()},
        {"empty path", ""},
        {"a folder", (dir.Path() / "folder.bmp").string()},
        {"empty BMP", dir.Write("empty.bmp", {})},
        {"empty JPEG", dir.Write("empty.jpeg", {})},
        {"garbage BMP", dir.Write("garbage.bmp", Bytes(300, 0x5A))},
        {"garbage JPEG", dir.Write("garbage.jpe", Bytes(300, 0x5A))},
        {"truncated BMP", dir.Write("truncated.bmp", truncatedBmp)},
        {"BMP claiming 50000 x 50000", dir.Write("huge.bmp", hugeBmp)},
        {"BMP whose size overflows", dir.Write("overflow.bmp", overflowBmp)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        support::AllocationPeak peak;
        const Result r = Load(c.path);
        ExpectFailure(r, c.path);
        EXPECT_LT(peak.Bytes(), 64u * 1024);
    }
}

TEST_F(LoadTextureTest, OutOfMemoryIsAFailureLikeAnyOther) {
    const std::string bmpPath = dir.Write("big.bmp", BmpBuilder(512, 512, 8).Palette({0, 0xFFFFFF}).Pixels(std::vector<std::uint32_t>(512 * 512, 1)).Build());
    const std::string jpegPath = dir.Write("big.jpg", fixtures::EncodeJpeg({.width = 512, .height = 512}));
    for (const std::string& path : {bmpPath, jpegPath}) {
        SCOPED_TRACE(path);
        Result r;
        {
            support::AllocationLimit limit(512 * 512 * 4 - 1);  // just short of the buffer
            r = Load(path);
        }
        ExpectFailure(r, path);
        EXPECT_NE(Load(path).pixels, nullptr);  // and it was only the memory
    }
}

TEST_F(LoadTextureTest, RelativePathIsResolvedAndReportedAsPassed) {
    dir.Write("sub/rel.bmp", bmp);
    const auto previous = std::filesystem::current_path();
    std::filesystem::current_path(dir.Path());
    const Result found = Load("./sub/../sub/rel.bmp");
    const Result missing = Load("sub//missing.bmp");
    std::filesystem::current_path(previous);

    EXPECT_NE(found.pixels, nullptr);
    ExpectFailure(missing, "sub//missing.bmp");
}

}  // namespace
