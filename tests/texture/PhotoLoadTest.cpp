// PhotoLoadTest.cpp: PNG and WebP through LoadTexture, known by their
// signatures whatever their names; and the reason of every refusal: the one
// box, as specified, a line of its own on standard error, and the same
// reason for a viewer through LastTextureRefusal.
#include <sys/wait.h>

#include <chrono>
#include <cstdio>
#include <tuple>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "NullBackend.h"
#include "PhotoFixtures.h"
#include "Teksturowanie.h"
#include "TestSupport.h"

using namespace vexlor;

namespace {

using fixtures::Bytes;
using fixtures::Rgb;

struct Result {
    std::unique_ptr<unsigned int[]> pixels;
    int width = -1;
    int height = -1;
    std::vector<std::string> messages;
    std::string standardError;
    TTextureRefusal refusal;
};

Result Load(const std::string& path) {
    Result r;
    support::MessageBoxes boxes;
    testing::internal::CaptureStderr();
    r.pixels.reset(LoadTexture(path, r.width, r.height));
    r.standardError = testing::internal::GetCapturedStderr();
    r.messages = boxes.Texts();
    r.refusal = LastTextureRefusal();
    return r;
}

std::string Line(const std::string& path, const std::string& reason) {
    return std::string(program_invocation_short_name) + ": " + path + ": " + reason + "\n";
}

class PhotoLoad : public ::testing::Test {
protected:
    fixtures::TempDir dir;
    const Rgb picture = fixtures::Pattern(9, 7);
    const Bytes png = fixtures::EncodePng(picture);
    const Bytes webp = fixtures::EncodeWebp(picture, {.lossless = true});
};

TEST_F(PhotoLoad, PngAndWebpLoadWhateverTheirNames) {
    for (const std::string name : {"photo.png", "photo.PNG", "photo.webp", "photo.jpg", "photo.bmp", "photo", "tekstura.bmp"}) {
        for (const Bytes* file : {&png, &webp}) {
            SCOPED_TRACE(name + (file == &png ? " holding a PNG" : " holding a WebP"));
            const Result r = Load(dir.Write(name, *file));
            ASSERT_NE(r.pixels, nullptr) << r.standardError;
            EXPECT_TRUE(r.messages.empty());
            EXPECT_TRUE(r.standardError.empty());
            EXPECT_EQ(r.width, 9);
            EXPECT_EQ(r.height, 7);
            EXPECT_EQ(support::ViewRgb(r.pixels.get(), 63).rgb, picture.rgb);
            EXPECT_EQ(r.refusal.Name, "");
            EXPECT_EQ(r.refusal.Reason, "");
        }
    }
}

// Each cause has its own line, and the same identity and text for a viewer;
// the box's text stays the one of every failure.
TEST_F(PhotoLoad, EveryRefusalSaysWhyInItsOwnWords) {
    std::filesystem::create_directories(dir.Path() / "Pictures");
    Bytes damagedPng = png;
    damagedPng[30] ^= 0x55;  // the header's CRC
    Bytes cutPng(png.begin(), png.begin() + 20);
    Bytes damagedWebp = fixtures::EncodeWebp(picture);
    damagedWebp[23] = 0;
    const struct {
        std::string name;
        std::string path;
        std::string identity;
        std::string reason;  // empty: the identity's text, with libpng's words
    } cases[] = {
        {"missing", (dir.Path() / "absent.png").string(), "CannotOpen", "cannot open the file"},
        {"a folder", (dir.Path() / "Pictures").string(), "IsFolder", "is a folder"},
        {"empty", dir.Write("empty.jpg", {}), "EmptyFile", "the file is empty"},
        {"HEIC", dir.Write("photo.heic", Bytes{0, 0, 0, 0x18, 'f', 't', 'y', 'p', 'h', 'e', 'i', 'c', 0, 0, 0, 0}), "BmpNotBitmap",
         "not a picture this program reads (BMP, JPEG, PNG, WebP)"},
        {"text named .jpg", dir.Write("notes.jpg", Bytes{'h', 'e', 'l', 'l', 'o'}), "JpegNotJpeg",
         "not a picture this program reads (BMP, JPEG, PNG, WebP)"},
        {"damaged PNG", dir.Write("x.png", damagedPng), "PngCorrupt", "damaged PNG (IHDR: CRC error)"},
        {"PNG cut in its header", dir.Write("cut.png", cutPng), "PngCutShort", "PNG cut short before its picture"},
        {"PNG of 30000 x 30000", dir.Write("bomb.png", fixtures::PngClaiming(png, 30000, 30000)), "PngTooLarge",
         "more pixels than we accept"},
        {"damaged WebP", dir.Write("x.webp", damagedWebp), "WebpCorrupt", "damaged WebP"},
        {"WebP of 30000 x 30000", dir.Write("bomb.webp", fixtures::WebpClaiming(30000, 30000)), "WebpTooLarge",
         "more pixels than we accept"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const Result r = Load(c.path);
        EXPECT_EQ(r.pixels, nullptr);
        EXPECT_EQ(r.width, -1);
        EXPECT_EQ(r.height, -1);
        EXPECT_EQ(r.messages, std::vector<std::string>{"Brak pliku tekstury " + c.path});
        EXPECT_EQ(r.standardError, Line(c.path, c.reason));
        EXPECT_EQ(r.refusal.Name, c.identity);
        EXPECT_EQ(r.refusal.Reason, c.reason);
    }
    // A picture after a refusal clears it.
    EXPECT_EQ(Load(dir.Write("fine.png", png)).refusal.Name, "");
}

// A bomb is refused from its header: in a few milliseconds, holding nothing.
TEST_F(PhotoLoad, BombsAreRefusedFromTheirHeaders) {
    for (const auto& [name, file] : {std::pair{std::string("bomb.png"), fixtures::PngClaiming(png, 30000, 30000)},
                                     std::pair{std::string("bomb.webp"), fixtures::WebpClaiming(30000, 30000)}}) {
        SCOPED_TRACE(name);
        ASSERT_LT(file.size(), 1024u);
        const std::string path = dir.Write(name, file);
        support::AllocationPeak peak;
        const auto start = std::chrono::steady_clock::now();
        const Result r = Load(path);
        const auto took = std::chrono::steady_clock::now() - start;
        EXPECT_EQ(r.pixels, nullptr);
        EXPECT_LT(took, std::chrono::milliseconds(50));
        EXPECT_LT(peak.Bytes(), 1u << 20);
    }
}

// The same in a process of its own, whose whole resident peak (libpng's and
// libwebp's memory included, which the counting operator new does not see)
// the probe reports: well under 20 MiB.
TEST_F(PhotoLoad, ABombCostsTheProcessUnder20MiB) {
    for (const auto& [name, file, outcome] :
         {std::tuple{std::string("bomb.png"), fixtures::PngClaiming(png, 30000, 30000), std::string("refused PngTooLarge")},
          std::tuple{std::string("bomb.webp"), fixtures::WebpClaiming(30000, 30000), std::string("refused WebpTooLarge")}}) {
        SCOPED_TRACE(name);
        const std::string command = std::string(VEXLOR_LOAD_PROBE) + " '" + dir.Write(name, file) + "' 1638";
        std::FILE* pipe = popen(command.c_str(), "r");
        ASSERT_NE(pipe, nullptr);
        std::string said;
        long peakMib = -1;
        char line[256];
        while (std::fgets(line, sizeof line, pipe)) {
            if (std::sscanf(line, "peak %ld MiB", &peakMib) != 1) said += line;
        }
        const int status = pclose(pipe);
        if (WIFEXITED(status) && WEXITSTATUS(status) == 77) GTEST_SKIP() << "a sanitizer holds the address space";
        EXPECT_EQ(said, outcome + "\n");
        EXPECT_GE(peakMib, 0);
        EXPECT_LT(peakMib, 20);
    }
}

// The line is titled by the application, as every refusal's is.
TEST_F(PhotoLoad, TheLineIsTitledAsTheBox) {
    vexlor_test::NullApplication app;
    Application->SetTitle("vexlor");
    const std::string path = (dir.Path() / "Pictures").string();
    std::filesystem::create_directories(path);
    EXPECT_EQ(Load(path).standardError, "vexlor: " + path + ": is a folder\n");
}

}  // namespace
