// MipmapFitTest.cpp: the demo's own scaling before gluBuild2DMipmaps, on a
// real OpenGL context (llvmpipe on SDL's offscreen driver), against what GLU
// itself makes of the unscaled picture: the same size and number of levels,
// each level close to GLU's own (read back with glGetTexImage), and a
// picture GLU would not scale handed on untouched.
#include <GL/gl.h>
#include <GL/glu.h>
#include <sys/resource.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <ostream>
#include <vector>

#include "MipmapFit.h"
#include "OffscreenContext.h"
#include "Picture.h"

#if defined(__SANITIZE_ADDRESS__)
#define VEXLOR_TEST_SANITIZED 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define VEXLOR_TEST_SANITIZED 1
#endif
#endif

using namespace vexlor;
using vexlor::demo::TTextureSize;

namespace vexlor::demo {
void PrintTo(const TTextureSize& s, std::ostream* out) { *out << s.Width << " x " << s.Height; }
}  // namespace vexlor::demo

namespace {

// Every level of the bound texture, as RGBA bytes.
struct Level {
    int width = 0, height = 0;
    std::vector<std::uint8_t> rgba;
};

std::vector<Level> ReadLevels() {
    std::vector<Level> levels;
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    for (int i = 0;; ++i) {
        Level l;
        glGetTexLevelParameteriv(GL_TEXTURE_2D, i, GL_TEXTURE_WIDTH, &l.width);
        glGetTexLevelParameteriv(GL_TEXTURE_2D, i, GL_TEXTURE_HEIGHT, &l.height);
        if (l.width == 0 || l.height == 0) return levels;
        l.rgba.resize(4 * static_cast<std::size_t>(l.width) * l.height);
        glGetTexImage(GL_TEXTURE_2D, i, GL_RGBA, GL_UNSIGNED_BYTE, l.rgba.data());
        levels.push_back(std::move(l));
    }
}

// The texture the demo's upload makes: glGenTextures, the two filters, then
// gluBuild2DMipmaps with these pixels, as Unit1.cpp calls it.
std::vector<Level> Upload(const unsigned int* pixels, int width, int height) {
    GLuint name = 0;
    glGenTextures(1, &name);
    glBindTexture(GL_TEXTURE_2D, name);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    EXPECT_EQ(gluBuild2DMipmaps(GL_TEXTURE_2D, 3, width, height, GL_RGBA, GL_UNSIGNED_BYTE, pixels), 0);
    std::vector<Level> levels = ReadLevels();
    glDeleteTextures(1, &name);
    return levels;
}

// A photo's kind of content: smooth shading, fine detail, noise, hard edges.
std::unique_ptr<unsigned int[]> Photo(int width, int height) {
    auto pixels = std::unique_ptr<unsigned int[]>(new unsigned int[static_cast<std::size_t>(width) * height]);
    std::uint32_t seed = 12345;
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            seed = seed * 1664525u + 1013904223u;
            const int noise = static_cast<int>(seed >> 27) - 16;
            auto channel = [&](double v) {
                return static_cast<unsigned>(std::clamp(static_cast<int>(v) + noise, 0, 255));
            };
            const bool edge = (x / 37 + y / 23) % 2 == 0;
            const unsigned r = channel(255.0 * x / width);
            const unsigned g = channel(128 + 100 * std::sin(x * 0.21) * std::cos(y * 0.13));
            const unsigned b = channel(edge ? 230 : 20);
            pixels[static_cast<std::size_t>(y) * width + x] = 0xFF000000u | b << 16 | g << 8 | r;
        }
    return pixels;
}

// The largest mean, over the three colour channels, of |a - b|.
double MeanAbsoluteDifference(const Level& a, const Level& b) {
    double worst = 0;
    for (int c = 0; c < 3; ++c) {
        double sum = 0;
        for (std::size_t i = c; i < a.rgba.size(); i += 4) sum += std::abs(int{a.rgba[i]} - int{b.rgba[i]});
        worst = std::max(worst, sum / (a.rgba.size() / 4));
    }
    return worst;
}

class MipmapFit : public testing::Test {
protected:
    void SetUp() override {
        if (!context.Ready()) GTEST_SKIP() << "no OpenGL context on SDL's offscreen driver";
    }
    vexlor_test::OffscreenContext context{64, 64};
};

TEST_F(MipmapFit, TheSizeIsTheOneGluChooses) {
    GLint largest = 0;
    glGetIntegerv(GL_MAX_TEXTURE_SIZE, &largest);
    // Below, at and past one and a half times a power of two; one side of a
    // pixel; sides past the largest texture, alone and together with a short
    // one (thin, so that GLU's own work stays small).
    const TTextureSize sizes[] = {
        {1, 1},    {2, 3},    {3, 2},     {5, 7},         {6, 6},          {300, 200},      {257, 383},
        {383, 384}, {384, 1}, {1000, 1},  {1, 767},       {1, 768},        {2047, 3},       {3071, 2},
        {3072, 2}, {largest, 1}, {largest + 1, 2}, {largest * 3 / 2, 3}, {65500, 1}, {1, 65500}, {40000, 5},
    };
    for (const TTextureSize size : sizes) {
        SCOPED_TRACE(testing::Message() << size.Width << " x " << size.Height);
        const std::vector<unsigned int> pixels(static_cast<std::size_t>(size.Width) * size.Height, 0xFF336699u);
        const std::vector<Level> glu = Upload(pixels.data(), size.Width, size.Height);
        ASSERT_FALSE(glu.empty());
        EXPECT_EQ(demo::GluMipmapSize(size.Width, size.Height), (TTextureSize{glu[0].width, glu[0].height}));
    }
}

// GLU would make 16384 x 16384 of the largest square picture (1 GiB of
// texture); the demo's bound halves it, as a driver that could not hold it.
TEST_F(MipmapFit, TexturesPastTheBoundAreHalved) {
    GLint largest = 0;
    glGetIntegerv(GL_MAX_TEXTURE_SIZE, &largest);
    if (largest < 16384) GTEST_SKIP() << "the driver's largest texture is " << largest;
    EXPECT_EQ(demo::GluMipmapSize(16384, 16384), (TTextureSize{16384, 16384}));
    EXPECT_EQ(demo::MipmapSize(16384, 16384), (TTextureSize{8192, 8192}));
    EXPECT_EQ(demo::GluMipmapSize(16000, 12000), (TTextureSize{16384, 8192}));
    EXPECT_EQ(demo::MipmapSize(16000, 12000), (TTextureSize{8192, 4096}));
    EXPECT_EQ(demo::MipmapSize(16384, 4096), (TTextureSize{16384, 4096})) << "at the bound itself";
    EXPECT_EQ(demo::MipmapSize(5657, 4243), (TTextureSize{4096, 4096})) << "a photo keeps GLU's size";
}

TEST_F(MipmapFit, EveryLevelIsCloseToGlusOwnScaling) {
    // Shrunk on both sides, enlarged on both, shrunk one way and enlarged
    // the other, one side kept, and a side past the largest texture.
    const TTextureSize sizes[] = {{300, 200}, {1000, 700}, {200, 230}, {1900, 1500}, {1024, 700}, {20000, 9}};
    for (const TTextureSize size : sizes) {
        SCOPED_TRACE(testing::Message() << size.Width << " x " << size.Height);
        auto photo = Photo(size.Width, size.Height);
        const std::vector<Level> glu = Upload(photo.get(), size.Width, size.Height);
        int width = size.Width, height = size.Height;
        unsigned int* fitted = demo::FitForMipmaps(photo.release(), width, height);
        const std::unique_ptr<unsigned int[]> owned(fitted);
        EXPECT_EQ((TTextureSize{width, height}), (TTextureSize{glu[0].width, glu[0].height}));
        const std::vector<Level> ours = Upload(fitted, width, height);
        ASSERT_EQ(ours.size(), glu.size()) << "the number of levels";
        for (std::size_t i = 0; i < glu.size(); ++i) {
            SCOPED_TRACE(testing::Message() << "level " << i);
            ASSERT_EQ(ours[i].width, glu[i].width);
            ASSERT_EQ(ours[i].height, glu[i].height);
            EXPECT_LE(MeanAbsoluteDifference(ours[i], glu[i]), i == 0 ? 1.0 : 2.0);
        }
    }
}

TEST_F(MipmapFit, APictureGluWouldNotScaleGoesThroughUntouched) {
    const TTextureSize sizes[] = {{1, 1}, {256, 64}, {1, 1024}, {2048, 2048}};
    for (const TTextureSize size : sizes) {
        SCOPED_TRACE(testing::Message() << size.Width << " x " << size.Height);
        auto photo = Photo(size.Width, size.Height);
        const std::vector<Level> glu = Upload(photo.get(), size.Width, size.Height);
        int width = size.Width, height = size.Height;
        unsigned int* const given = photo.get();
        ASSERT_EQ(demo::FitForMipmaps(given, width, height), given) << "the same buffer";
        EXPECT_EQ((TTextureSize{width, height}), size);
        const std::vector<Level> ours = Upload(given, width, height);
        ASSERT_EQ(ours.size(), glu.size());
        for (std::size_t i = 0; i < glu.size(); ++i) EXPECT_EQ(ours[i].rgba, glu[i].rgba) << "level " << i;
    }
}

// The largest picture the loader accepts, 16384 x 16384 (1 GiB), taken as
// the demo takes it: scaled, its buffer released, uploaded, its copy
// released, and a frame drawn with it (where llvmpipe lays out the whole
// texture). GLU's own 16384 x 16384 texture would take the process to 3.8
// GiB; the bound keeps it under 1.5 GiB. (ctest runs each test in a process
// of its own, so the peak is this test's.)
TEST_F(MipmapFit, TheLargestPictureStaysUnderOneAndAHalfGibibytes) {
#if defined(VEXLOR_TEST_SANITIZED)
    GTEST_SKIP() << "the address sanitizer's own memory would count";
#endif
    constexpr int kSide = 16384;
    auto picture = texture::AllocatePixels(std::uint64_t{kSide} * kSide);
    std::fill_n(picture.get(), std::size_t{kSide} * kSide, 0xFF4080C0u);
    int width = kSide, height = kSide;
    unsigned int* pixels = demo::FitForMipmaps(picture.release(), width, height);
    GLuint name = 0;
    glGenTextures(1, &name);
    glBindTexture(GL_TEXTURE_2D, name);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    EXPECT_EQ(gluBuild2DMipmaps(GL_TEXTURE_2D, 3, width, height, GL_RGBA, GL_UNSIGNED_BYTE, pixels), 0);
    delete[] pixels;
    glEnable(GL_TEXTURE_2D);
    glBegin(GL_QUADS);
    glTexCoord2f(0, 0);
    glVertex2f(-1, -1);
    glTexCoord2f(1, 0);
    glVertex2f(1, -1);
    glTexCoord2f(1, 1);
    glVertex2f(1, 1);
    glTexCoord2f(0, 1);
    glVertex2f(-1, 1);
    glEnd();
    glFinish();
    GLubyte centre[4] = {};
    glReadPixels(32, 32, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, centre);
    EXPECT_EQ(centre[0], 0xC0) << "the texture drawn";
    glDeleteTextures(1, &name);
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    EXPECT_LT(usage.ru_maxrss / 1024, 1536) << "peak MiB";
    RecordProperty("peak_mib", static_cast<int>(usage.ru_maxrss / 1024));
}

}  // namespace
