// EndingSignalTest.cpp: once the program is asked to end, a picture being read
// is let go: each reader gives up at its next row, run or read, and
// LoadTexture returns null without a box or a word, for nobody is there.
#include <csignal>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "BmpReader.h"
#include "JpegReader.h"
#include "NullBackend.h"
#include "PhotoFixtures.h"
#include "PngReader.h"
#include "WebpReader.h"
#include "Teksturowanie.h"
#include "TestSupport.h"
#include "TextureFixtures.h"

using namespace vexlor;

namespace {

using fixtures::BmpBuilder;
using fixtures::Bytes;

// While it lives, an application over the null backend, whose handlers turn
// SIGTERM into the program's end as they do in the demo. After it, a fresh
// application forgets the signal, and SIGTERM's disposition from before
// comes back.
class EndingSignalHandlers {
public:
    EndingSignalHandlers() {
        sigaction(SIGTERM, nullptr, &FBefore);
        FApplication.emplace();
    }
    ~EndingSignalHandlers() {
        FApplication.reset();
        { vexlor_test::NullApplication fresh; }
        sigaction(SIGTERM, &FBefore, nullptr);
    }
    EndingSignalHandlers(const EndingSignalHandlers&) = delete;
    EndingSignalHandlers& operator=(const EndingSignalHandlers&) = delete;

private:
    struct sigaction FBefore{};
    std::optional<vexlor_test::NullApplication> FApplication;
};

// The bytes of a file, with SIGTERM raised while the given read is served.
class SignallingSource final : public texture::ByteSource {
public:
    SignallingSource(const Bytes& bytes, int signalAtRead) : FBytes(bytes), FSignalAt(signalAtRead) {}
    std::uint64_t Size() const override { return FBytes.Size(); }
    std::span<const std::uint8_t> Read(std::uint64_t offset, std::size_t n) override {
        if (++FReads == FSignalAt) std::raise(SIGTERM);
        return FBytes.Read(offset, n);
    }
    int Reads() const { return FReads; }

private:
    texture::MemorySource FBytes;
    int FSignalAt;
    int FReads = 0;
};

// After the read that brings the signal, no reader reads on, and where it
// already holds the bytes its own loop notices.
TEST(EndingSignal, EachReaderGivesUpAtItsNextRowRunOrScan) {
    const std::vector<std::uint32_t> red(256 * 256, 0xFF0000);
    Bytes runs;
    for (int row = 0; row < 256; ++row) runs.insert(runs.end(), {255, 1, 1, 1, 0, 0});
    const struct {
        std::string name;
        bool jpeg;
        Bytes file;
        int signalAtRead;
    } cases[] = {
        {"baseline JPEG", true, fixtures::EncodeJpeg({.width = 256, .height = 256}), 1},
        {"progressive JPEG", true, fixtures::EncodeJpeg({.width = 256, .height = 256, .progressive = true}), 1},
        {"JPEG whose header runs past the first read", true,
         fixtures::PaddedWithComments(fixtures::EncodeJpeg({.width = 256, .height = 256}), 3 * texture::ByteSource::kMaxRead), 1},
        {"24-bit BMP, after its header", false, BmpBuilder(256, 256, 24).Pixels(red).Build(), 1},
        // Read 1 is the header, 2 the palette, 3 the runs, all of them.
        {"RLE8 BMP, during its runs", false, BmpBuilder(256, 256, 8).Compression(1).Palette({0, 0xFF0000}).RawData(runs).Build(), 3},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EndingSignalHandlers handlers;
        SignallingSource source(c.file, c.signalAtRead);
        EXPECT_EQ(support::RefusalOf([&] { c.jpeg ? texture::DecodeJpeg(source) : texture::DecodeBmp(source); }), "Abandoned");
        EXPECT_EQ(source.Reads(), c.signalAtRead);
        EXPECT_TRUE(EndingSignalReceived());
    }
}

// The PNG and WebP readers too: the signal that comes with the header's read
// stops them before they read on.
TEST(EndingSignal, ThePngAndWebpReadersGiveUpBeforeTheirNextRead) {
    const fixtures::Rgb photo = fixtures::Photo(256, 256);
    const struct {
        std::string name;
        bool png;
        Bytes file;
    } cases[] = {
        {"PNG", true, fixtures::EncodePng(photo)},
        {"interlaced PNG", true, fixtures::EncodePng(photo, {.interlaced = true})},
        {"lossy WebP", false, fixtures::EncodeWebp(photo)},
        {"lossless WebP", false, fixtures::EncodeWebp(photo, {.lossless = true})},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EndingSignalHandlers handlers;
        SignallingSource source(c.file, 1);
        EXPECT_EQ(support::RefusalOf([&] { c.png ? texture::DecodePng(source) : texture::DecodeWebp(source); }), "Abandoned");
        EXPECT_EQ(source.Reads(), 1);
    }
}

TEST(EndingSignal, LoadTextureThenGivesNullWithoutABoxOrALine) {
    EndingSignalHandlers handlers;
    fixtures::TempDir dir;
    const std::string bmp = dir.Write("a.bmp", BmpBuilder(2, 1, 24).Pixels({0xFF0000, 0x00FF00}).Build());
    const std::string jpeg = dir.Write("a.jpg", fixtures::EncodeJpeg({.width = 8, .height = 8}));
    // Large enough to be read ahead on a thread of its own.
    const std::string ahead = dir.Write("ahead.bmp", BmpBuilder(300, 300, 24).Pixels(std::vector<std::uint32_t>(300 * 300, 0xFF)).Build());
    std::raise(SIGTERM);
    for (const std::string& path : {bmp, jpeg, ahead}) {
        SCOPED_TRACE(path);
        if (path == ahead) PrefetchTexture(path);
        support::MessageBoxes boxes;
        int width = -7;
        int height = -7;
        testing::internal::CaptureStderr();
        std::unique_ptr<unsigned int[]> pixels(LoadTexture(path, width, height));
        EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
        EXPECT_EQ(pixels, nullptr);
        EXPECT_TRUE(boxes.Texts().empty());
        EXPECT_EQ(width, -7);
        EXPECT_EQ(height, -7);
    }
}

}  // namespace
