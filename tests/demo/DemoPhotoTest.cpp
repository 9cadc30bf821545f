// DemoPhotoTest.cpp: photos as phones save them on the demo's cube: a
// portrait JPEG stored on its side with EXIF Orientation 6, and a PNG and a
// WebP, all named tekstura.bmp in the working directory (as a user might
// name them); the front face, seen face on, shows the picture upright, its
// arrow pointing up and its corners where they belong.
#include <algorithm>
#include <array>
#include <fstream>

#include "DemoForm.h"
#include "PhotoFixtures.h"

using namespace vexlor;
using namespace vexlor_test;

namespace {

struct Frame {
    int width = 0, height = 0;
    std::vector<unsigned char> rgb;  // rows top first
    vexlor_test::Rgb At(int x, int y) const {
        const unsigned char* p = &rgb[3 * (static_cast<size_t>(y) * width + x)];
        return {p[0], p[1], p[2]};
    }
};

enum class Kind { TurnedJpeg, Png, Webp };

// The upright picture: a portrait, as a phone held upright takes it.
constexpr int kWidth = 192;
constexpr int kHeight = 288;

class DemoPhoto : public DemoFormFixture, public testing::WithParamInterface<Kind> {
protected:
    void PrepareDirectory() override {
        const fixtures::Rgb arrow = fixtures::ArrowPicture(kWidth, kHeight);
        fixtures::Bytes file;
        switch (GetParam()) {
        case Kind::TurnedJpeg: file = fixtures::WithExif(fixtures::EncodeJpegOf(fixtures::StoredFor(arrow, 6)), fixtures::ExifTiff(6)); break;
        case Kind::Png: file = fixtures::EncodePng(arrow); break;
        case Kind::Webp: file = fixtures::EncodeWebp(arrow, {.quality = 95}); break;
        }
        std::ofstream(scratch / "tekstura.bmp", std::ios::binary)
            .write(reinterpret_cast<const char*>(file.data()), static_cast<std::streamsize>(file.size()));
    }

    void SetUp() override {
        DemoFormFixture::SetUp();
        form->FTimer->SetEnabled(false);
        form->Show();
        Application->ProcessMessages();
    }

    // The cube seen face on, still.
    Frame Render() {
        form->FTimer->SetEnabled(false);
        form->FPhi = 0;
        form->FTheta = 0;
        form->DrawFrame();
        Frame f;
        f.width = form->ClientWidth();
        f.height = form->ClientHeight();
        f.rgb.resize(3 * static_cast<size_t>(f.width) * f.height);
        std::vector<unsigned char> bottomUp(f.rgb.size());
        glReadBuffer(GL_FRONT);
        glPixelStorei(GL_PACK_ALIGNMENT, 1);
        glReadPixels(0, 0, f.width, f.height, GL_RGB, GL_UNSIGNED_BYTE, bottomUp.data());
        const size_t row = 3 * static_cast<size_t>(f.width);
        for (int y = 0; y < f.height; ++y) std::copy_n(&bottomUp[(f.height - 1 - y) * row], row, &f.rgb[y * row]);
        return f;
    }

    static std::array<int, 4> LitBounds(const Frame& f) {
        int left = f.width, right = -1, top = f.height, bottom = -1;
        for (int y = 0; y < f.height; ++y)
            for (int x = 0; x < f.width; ++x)
                if (Brightness(f.At(x, y)) > 0) {
                    left = std::min(left, x);
                    right = std::max(right, x);
                    top = std::min(top, y);
                    bottom = std::max(bottom, y);
                }
        return {left, top, right, bottom};
    }
};

TEST_P(DemoPhoto, TheFrontFaceShowsThePhotoUprightItsArrowPointingUp) {
    EXPECT_TRUE(startupBoxes.empty()) << "the photo loads";
    const Frame f = Render();
    const auto bounds = LitBounds(f);
    const int left = bounds[0], top = bounds[1], right = bounds[2], bottom = bounds[3];
    ASSERT_GT(right - left, 100);
    const double w = right - left, h = bottom - top;
    auto at = [&](double u, double v) { return f.At(left + static_cast<int>(u * w), top + static_cast<int>(v * h)); };
    struct Corner {
        const char* name;
        double u, v;
        bool red, green, blue;  // which components are strong
    } const corners[] = {
        {"top-left red", 0.05, 0.05, true, false, false},
        {"top-right green", 0.95, 0.05, false, true, false},
        {"bottom-left blue", 0.05, 0.95, false, false, true},
        {"bottom-right yellow", 0.95, 0.95, true, true, false},
    };
    for (const Corner& c : corners) {
        const vexlor_test::Rgb p = at(c.u, c.v);
        EXPECT_EQ(p.r > 150, c.red) << c.name << ": " << p.r << "," << p.g << "," << p.b;
        EXPECT_EQ(p.g > 150, c.green) << c.name << ": " << p.r << "," << p.g << "," << p.b;
        EXPECT_EQ(p.b > 150, c.blue) << c.name << ": " << p.r << "," << p.g << "," << p.b;
    }
    // The arrow's head is wide a quarter of the way down and its shaft narrow
    // three quarters down: it points up. Turned or upside down it would not.
    EXPECT_LT(Brightness(at(0.35, 0.25)), 3 * 80) << "the head, near the top";
    EXPECT_GT(Brightness(at(0.35, 0.75)), 3 * 150) << "paper beside the shaft, near the bottom";
    EXPECT_LT(Brightness(at(0.5, 0.75)), 3 * 80) << "the shaft";
    EXPECT_GT(Brightness(at(0.15, 0.25)), 3 * 150) << "paper beside the head";
}

INSTANTIATE_TEST_SUITE_P(Photos, DemoPhoto, testing::Values(Kind::TurnedJpeg, Kind::Png, Kind::Webp),
                         [](const testing::TestParamInfo<Kind>& info) {
                             switch (info.param) {
                             case Kind::TurnedJpeg: return std::string("PortraitJpegWithOrientation6");
                             case Kind::Png: return std::string("Png");
                             case Kind::Webp: return std::string("Webp");
                             }
                             return std::string();
                         });

}  // namespace
