// LoadTextureTest.cpp: the loader as its caller sees it: the reader chosen by
// the extension, misnamed files rescued by their signature, the buffer handed
// over, and the one message of every failure with the reason behind it.
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <chrono>
#include <filesystem>
#include <future>
#include <memory>
#include <optional>
#include <string>
#include <variant>
#include <vector>

#include <gtest/gtest.h>

#include "NullBackend.h"
#include "PictureFile.h"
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
    std::string standardError;
};

Result Load(const std::string& path) {
    Result r;
    support::MessageBoxes boxes;
    testing::internal::CaptureStderr();
    r.pixels.reset(LoadTexture(path, r.width, r.height));
    r.standardError = testing::internal::GetCapturedStderr();
    r.messages = boxes.Texts();
    return r;
}

// The line on standard error that names the file, up to the reason.
std::string LineFor(const std::string& path) {
    const std::string title = Application ? Application->Title() : program_invocation_short_name;
    return title + ": " + path + ": ";
}

// The one box, and one line saying why on standard error.
void ExpectFailure(const Result& r, const std::string& path) {
    EXPECT_EQ(r.pixels, nullptr);
    EXPECT_EQ(r.messages, std::vector<std::string>{"Brak pliku tekstury " + path});
    EXPECT_EQ(r.standardError.rfind(LineFor(path), 0), 0u) << r.standardError;
    EXPECT_EQ(std::count(r.standardError.begin(), r.standardError.end(), '\n'), 1) << r.standardError;
    EXPECT_EQ(r.width, kUntouched);
    EXPECT_EQ(r.height, kUntouched);
}

std::string ReasonFor(const std::string& path) {
    const auto result = texture::ReadPictureFile(path);
    const auto* reason = std::get_if<texture::Refusal>(&result);
    return reason ? texture::RefusalName(*reason) : "accepted";
}

// Refused for this reason, and so the caller gets the one message and the
// reason's line, and nothing else.
void ExpectRefused(const std::string& path, texture::Refusal reason) {
    EXPECT_EQ(ReasonFor(path), texture::RefusalName(reason));
    const Result r = Load(path);
    ExpectFailure(r, path);
    EXPECT_EQ(r.standardError, LineFor(path) + texture::RefusalText(reason) + "\n");
}

class LoadTextureTest : public ::testing::Test {
protected:
    const Bytes bmp = BmpBuilder(3, 2, 24).Pixels({0xFF0000, 0x00FF00, 0x0000FF, 0x101010, 0x202020, 0x303030}).Build();
    const Bytes jpeg = fixtures::EncodeJpeg({.width = 5, .height = 4});
    fixtures::TempDir dir;
};

// The name picks the reader; a file the picked reader refuses is tried with the
// other one only when its first bytes are plainly that format's. So the reason
// of a refusal tells which readers saw the file.
TEST_F(LoadTextureTest, NameChoosesTheReaderAndTheSignatureRescuesMisnamedFiles) {
    Bytes png = {0x89, 'P', 'N', 'G', 0x0D, 0x0A, 0x1A, 0x0A, 0, 0, 0, 13, 'I', 'H', 'D', 'R'};
    png.resize(64, 0);
    Bytes brokenJpeg = jpeg;
    brokenJpeg[3] ^= 0xFF;  // a marker no decoder knows, right after the signature
    Bytes brokenBmp = bmp;
    fixtures::PutU32(brokenBmp, 14, 66);  // a header size no bitmap has
    const struct {
        std::string name;
        Bytes content;
        std::optional<texture::Refusal> reason;  // none: loads as what it holds
    } cases[] = {
        {"a.bmp", bmp, {}},
        {"a.jpg", jpeg, {}},
        {"a.jpe", jpeg, {}},
        {"a.jpeg", jpeg, {}},
        {"noextension", bmp, {}},
        {"archive.tar.jpeg", jpeg, {}},
        {"photo.jpg.bmp", bmp, {}},
        {"dir.jpg/picture", bmp, {}},
        {"dir.jpg/picture", jpeg, {}},
        {"trailing.jpg.", jpeg, {}},
        {"photo.bmp.jpg", bmp, {}},
        // PNG files are known by their signature whatever their names: this
        // header of no pixels is the PNG reader's to refuse.
        {"a.png", png, texture::Refusal::PngNoPixels},
        {"png.jpg", png, texture::Refusal::PngNoPixels},
        {"broken.jpg", brokenJpeg, texture::Refusal::JpegCorrupt},
        {"broken.bmp", brokenBmp, texture::Refusal::BmpUnknownHeader},
        {"broken-bmp.jpg", brokenBmp, texture::Refusal::BmpUnknownHeader},
        {"broken-jpeg.bmp", brokenJpeg, texture::Refusal::JpegCorrupt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name + (c.content == jpeg || c.content == brokenJpeg ? " holding a JPEG" : " holding something else"));
        fixtures::TempDir own;
        const std::string path = own.Write(c.name, c.content);
        if (c.reason) {
            ExpectRefused(path, *c.reason);
        } else {
            const Result r = Load(path);
            ASSERT_NE(r.pixels, nullptr);
            EXPECT_TRUE(r.messages.empty());
            EXPECT_EQ(r.width, c.content == jpeg ? 5 : 3);
            EXPECT_EQ(r.height, c.content == jpeg ? 4 : 2);
        }
    }
}

TEST_F(LoadTextureTest, MisnamedFilesLoadAsWhatTheyAre) {
    const Result rightJpeg = Load(dir.Write("right.jpg", jpeg));
    const Result rightBmp = Load(dir.Write("right.bmp", bmp));
    ASSERT_NE(rightJpeg.pixels, nullptr);
    ASSERT_NE(rightBmp.pixels, nullptr);
    const struct {
        std::string name;
        bool isJpeg;
    } cases[] = {
        {"PHOTO.JPG", true},
        {"photo.Jpeg", true},
        {"jpeg-inside.bmp", true},
        {"bmp-inside.jpg", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const Result r = Load(dir.Write(c.name, c.isJpeg ? jpeg : bmp));
        const Result& right = c.isJpeg ? rightJpeg : rightBmp;
        ASSERT_NE(r.pixels, nullptr);
        EXPECT_TRUE(r.messages.empty());
        ASSERT_EQ(r.width, right.width);
        ASSERT_EQ(r.height, right.height);
        const std::size_t n = static_cast<std::size_t>(r.width) * r.height;
        EXPECT_EQ(support::ViewRgb(r.pixels.get(), n).rgb, support::ViewRgb(right.pixels.get(), n).rgb);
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
    using texture::Refusal;
    const struct {
        std::string name;
        std::string path;
        Refusal reason;
    } cases[] = {
        {"missing BMP", (dir.Path() / "absent.bmp").string(), Refusal::CannotOpen},
        {"missing JPEG", (dir.Path() / "absent.jpg").string(), Refusal::CannotOpen},
        {"missing folder", (dir.Path() / "no" / "such" / "tekstura.bmp").string(), Refusal::CannotOpen},
        {"empty path", "", Refusal::CannotOpen},
        {"a folder", (dir.Path() / "folder.bmp").string(), Refusal::IsFolder},
        // An empty file is no format's: refused before any reader.
        {"empty BMP", dir.Write("empty.bmp", {}), Refusal::EmptyFile},
        {"empty JPEG", dir.Write("empty.jpeg", {}), Refusal::EmptyFile},
        {"garbage BMP", dir.Write("garbage.bmp", Bytes(300, 0x5A)), Refusal::BmpNotBitmap},
        {"garbage JPEG", dir.Write("garbage.jpe", Bytes(300, 0x5A)), Refusal::JpegNotJpeg},
        {"truncated BMP", dir.Write("truncated.bmp", truncatedBmp), Refusal::BmpPixelDataMissing},
        {"BMP claiming 50000 x 50000", dir.Write("huge.bmp", hugeBmp), Refusal::BmpTooLarge},
        {"BMP whose size overflows", dir.Write("overflow.bmp", overflowBmp), Refusal::BmpTooLarge},
        // A picture of no pixels is no texture.
        {"BMP of 0 x 3", dir.Write("nothing.bmp", BmpBuilder(0, 3, 24).Build()), Refusal::BmpNoPixels},
        {"JPEG of 5 x 0", dir.Write("nothing.jpg", fixtures::WithFrameSize(jpeg, 5, 0)), Refusal::JpegNoPixels},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        support::AllocationPeak peak;
        ExpectRefused(c.path, c.reason);
        EXPECT_LT(peak.Bytes(), 64u * 1024);
    }
}

// Opening a named pipe for reading waits for a writer, for ever if none comes:
// the loader must refuse it without waiting. Should it wait, the test runner's
// time limit ends the test.
TEST_F(LoadTextureTest, NamedPipesAreRefusedWithoutWaiting) {
    for (const std::string name : {"tekstura.bmp", "x.jpg"}) {
        SCOPED_TRACE(name);
        const std::string path = (dir.Path() / name).string();
        ASSERT_EQ(mkfifo(path.c_str(), 0600), 0);
        ExpectRefused(path, texture::Refusal::NotRegularFile);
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
        {
            support::AllocationLimit limit(512 * 512 * 4 - 1);
            EXPECT_EQ(ReasonFor(path), "OutOfMemory");
        }
        EXPECT_NE(Load(path).pixels, nullptr);  // and it was only the memory
    }
}

// The line is titled as the box is: by the application's title while one
// exists, by the program's name without one.
TEST_F(LoadTextureTest, TheLineOnStandardErrorIsTitledAsTheBox) {
    const std::string missing = (dir.Path() / "absent.bmp").string();
    {
        vexlor_test::NullApplication app;
        Application->SetTitle("Przeglądarka");
        const Result r = Load(missing);
        EXPECT_EQ(r.standardError, "Przeglądarka: " + missing + ": cannot open the file\n");
    }
    EXPECT_EQ(Load(missing).standardError, std::string(program_invocation_short_name) + ": " + missing + ": cannot open the file\n");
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

namespace {

// A picture read ahead on another thread is the one LoadTexture gives, read
// once: gone from the disk by the time it is asked for, it still loads. A
// failure is reported by LoadTexture as always, and another name is read as
// if nothing had been read ahead.
TEST_F(LoadTextureTest, APictureReadAheadIsTheOneLoadTextureGives) {
    // Large enough to be read ahead (smaller files are left to LoadTexture).
    const Bytes big = BmpBuilder(300, 300, 24).Pixels(std::vector<std::uint32_t>(300 * 300, 0x00FF00)).Build();
    const std::string picture = dir.Write("ahead.bmp", big);
    const std::string other = dir.Write("other.jpg", jpeg);
    const std::string missing = (std::filesystem::path(picture).parent_path() / "missing.bmp").string();

    PrefetchTexture(picture);
    // 270 KB are read in a millisecond or two; the file goes well after that.
    usleep(300000);
    std::filesystem::remove(picture);
    Result r = Load(picture);
    ASSERT_NE(r.pixels, nullptr) << "read again instead of taken from the reading ahead";
    EXPECT_EQ(r.width, 300);
    EXPECT_EQ(r.height, 300);
    EXPECT_TRUE(r.messages.empty());

    // A small file is not read ahead: gone before LoadTexture, it is missed.
    const std::string small = dir.Write("small.bmp", bmp);
    PrefetchTexture(small);
    usleep(100000);
    std::filesystem::remove(small);
    ExpectFailure(Load(small), small);

    // Taken once: asked for again, the file is read, and it is gone.
    ExpectFailure(Load(picture), picture);

    PrefetchTexture(missing);
    ExpectFailure(Load(missing), missing);

    PrefetchTexture(missing);
    const Result second = Load(other);
    ASSERT_NE(second.pixels, nullptr);
    EXPECT_EQ(second.width, 5);
}

// Taken once, a picture read ahead is read again when asked for again; and
// while one is read ahead, another name gives its own picture.
TEST_F(LoadTextureTest, AfterThePictureReadAheadEveryLoadStillGivesItsPicture) {
    const Bytes big = BmpBuilder(300, 300, 24).Pixels(std::vector<std::uint32_t>(300 * 300, 0x0000FF)).Build();
    const std::string picture = dir.Write("again.bmp", big);
    const std::string other = dir.Write("beside.jpg", jpeg);
    PrefetchTexture(picture);
    const Result beside = Load(other);
    ASSERT_NE(beside.pixels, nullptr) << "another name, while a picture is read ahead";
    EXPECT_EQ(beside.width, 5);
    for (const char* when : {"taken from the reading ahead", "read again"}) {
        SCOPED_TRACE(when);
        const Result r = Load(picture);
        ASSERT_NE(r.pixels, nullptr);
        EXPECT_EQ(r.width, 300);
        EXPECT_EQ(r.pixels[0], texture::PackRGBA(0, 0, 255));
        EXPECT_TRUE(r.messages.empty());
    }
}

// A reading nobody wants any more stops at once: a newer one replaces it,
// and the program's end would otherwise wait out its decode. The slow picture
// is a BMP of 16384 x 16384 16-bit pixels, zeros in a sparse file, which
// takes seconds to decode; the second call must come back long before.
TEST_F(LoadTextureTest, AReadingDroppedUnaskedForStopsAtOnce) {
    const Bytes headers = BmpBuilder(16384, 16384, 16).RawData({}).Build();
    const std::string slow = dir.Write("slow.bmp", headers);
    ASSERT_EQ(truncate(slow.c_str(), static_cast<off_t>(headers.size() + std::uint64_t{16384} * 16384 * 2)), 0);
    PrefetchTexture(slow);
    usleep(50000);  // well into the decode
    auto replaced = std::async(std::launch::async, [&] { PrefetchTexture(dir.Write("tiny.bmp", bmp)); });
    EXPECT_EQ(replaced.wait_for(std::chrono::seconds(4)), std::future_status::ready)
        << "the newer call waited for a decode nobody wants";
}

}  // namespace
