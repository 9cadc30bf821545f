// The demo's picture, rendered offscreen at the window's size and read back.
// Set VEXLOR_DUMP_DIR to keep each picture as a PPM file for a look.
#include <algorithm>
#include <array>
#include <cmath>
#include <cstdlib>
#include <fstream>

#include "DemoForm.h"

using namespace vexlor;

using namespace vexlor_test;

namespace {

struct Frame {
    int width = 0, height = 0;
    std::vector<unsigned char> rgb;  // rows top first
    Rgb At(int x, int y) const {
        const unsigned char* p = &rgb[3 * (static_cast<size_t>(y) * width + x)];
        return {p[0], p[1], p[2]};
    }
};

class DemoPicture : public DemoFormFixture {
protected:
    // The window on the screen, where frames are drawn, with the spin stopped.
    void SetUp() override {
        DemoFormFixture::SetUp();
        form->FTimer->SetEnabled(false);
        form->Show();
        Application->ProcessMessages();
    }

    // A still view of the cube turned by the two angles.
    Frame Render(const char* name, float phi = 30, float theta = 25) {
        form->FTimer->SetEnabled(false);
        form->FPhi = phi;
        form->FTheta = theta;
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
        for (int y = 0; y < f.height; ++y)
            std::copy_n(&bottomUp[(f.height - 1 - y) * row], row, &f.rgb[y * row]);
        if (const char* dir = std::getenv("VEXLOR_DUMP_DIR")) {
            std::ofstream out(std::string(dir) + "/" + name + ".ppm", std::ios::binary);
            out << "P6\n" << f.width << " " << f.height << "\n255\n";
            out.write(reinterpret_cast<const char*>(f.rgb.data()), static_cast<std::streamsize>(f.rgb.size()));
        }
        return f;
    }

    // The smallest box around every pixel that is not black: left, top, right,
    // bottom; right is -1 when all is black.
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

    // Mean brightness (R + G + B) of a square around the window's centre.
    static double CentreBrightness(const Frame& f) {
        double sum = 0;
        int n = 0;
        for (int y = f.height / 2 - 20; y < f.height / 2 + 20; ++y)
            for (int x = f.width / 2 - 20; x < f.width / 2 + 20; ++x, ++n) sum += Brightness(f.At(x, y));
        return sum / n;
    }
};

TEST_F(DemoPicture, LitWhiteCubeCentredOnBlack) {
    const Frame f = Render("cube", 0, 0);
    ASSERT_EQ(f.width, 870);
    ASSERT_EQ(f.height, 500);
    for (auto [x, y] : {std::pair{2, 2}, {f.width - 3, 2}, {2, f.height - 3}, {f.width - 3, f.height - 3}}) {
        EXPECT_EQ(Brightness(f.At(x, y)), 0) << "corner " << x << "," << y;
    }
    // Seen face on, the front face is a square around the window's centre.
    const auto [left, top, right, bottom] = LitBounds(f);
    ASSERT_GE(right, 0) << "something is drawn";
    EXPECT_NEAR((left + right) / 2.0, (f.width - 1) / 2.0, 1.5);
    EXPECT_NEAR((top + bottom) / 2.0, (f.height - 1) / 2.0, 1.5);
    EXPECT_NEAR(right - left, bottom - top, 2);
    EXPECT_GT(CentreBrightness(f), 3 * 250) << "lit white";

    // Every face turned to the viewer is lit as the front one is; a normal
    // pointing into the cube would leave its face to the ambient light alone
    // (half as bright) whenever it faces the lights.
    struct Face {
        const char* name;
        float phi, theta;
    };
    const Face faces[] = {{"front (+z)", 0, 0},  {"right (+x)", -90, 0}, {"back (-z)", 180, 0},
                          {"left (-x)", 90, 0},  {"top (+y)", 0, 90},   {"bottom (-y)", 0, -90}};
    for (const Face& face : faces) {
        const Frame turned = Render(face.name, face.phi, face.theta);
        EXPECT_NEAR(CentreBrightness(turned), CentreBrightness(f), 3 * 2) << face.name;
    }
}

// Counts the white and the lit pixels, checking that every lit pixel is grey.
void CountLit(const Frame& f, int& white, int& lit) {
    white = lit = 0;
    for (int y = 0; y < f.height; ++y)
        for (int x = 0; x < f.width; ++x) {
            const Rgb c = f.At(x, y);
            if (Brightness(c) == 0) continue;
            ++lit;
            ASSERT_LE(std::max({c.r, c.g, c.b}) - std::min({c.r, c.g, c.b}), 2) << "uncoloured at " << x << "," << y;
            if (Brightness(c) >= 3 * 250) ++white;
        }
}

TEST_F(DemoPicture, SpotLightGivesAWhiteHighlight) {
    // Without ambient light the diffuse light alone stays well below white, so
    // white pixels are the highlight. The spot light stands below the eye: the
    // front face mirrors it into the eye when tilted by 22.5 degrees.
    form->SetNatezenieSwiatlaOtoczenia(0);
    int white = 0, lit = 0;
    CountLit(Render("highlight", 0, 22.5f), white, lit);
    EXPECT_GT(lit, 10000);
    EXPECT_GT(white, 1000) << "a white highlight";
    CountLit(Render("no-highlight", 0, 60), white, lit);
    EXPECT_GT(lit, 10000);
    EXPECT_EQ(white, 0) << "a tight highlight: gone once the face turns away";
}

TEST_F(DemoPicture, LightsOneAndFourOffLeaveOnlyTheAmbientLight) {
    const double lit = CentreBrightness(Render("lit"));
    glDisable(GL_LIGHT1);
    glDisable(GL_LIGHT4);
    const Frame dark = Render("ambient-only");
    EXPECT_LT(CentreBrightness(dark), lit - 3 * 40) << "visibly darker";
    EXPECT_NEAR(CentreBrightness(dark), 3 * 128, 3 * 3) << "ambient 0.5 of the white material";
}

TEST_F(DemoPicture, RoomBoxMakesTheCornersBlue) {
    form->FNieruchomyPokoj = true;
    const Frame f = Render("room");
    for (auto [x, y] : {std::pair{2, 2}, {f.width - 3, 2}, {2, f.height - 3}, {f.width - 3, f.height - 3}}) {
        const Rgb c = f.At(x, y);
        EXPECT_EQ(c.r, 0);
        EXPECT_EQ(c.g, 0);
        EXPECT_GT(c.b, 100) << "corner " << x << "," << y;
    }
}

}  // namespace

// With the shipped picture in the working directory, as the run command starts
// the demo.
class DemoTexturedPicture : public DemoPicture {
protected:
    void PrepareDirectory() override {
        std::filesystem::copy_file(VEXLOR_DEMO_TEXTURE, scratch / "tekstura.bmp");
    }
};

TEST_F(DemoTexturedPicture, FrontFaceShowsThePictureTheRightWayUp) {
    EXPECT_TRUE(startupBoxes.empty()) << "the picture loads";
    const Frame f = Render("textured", 0, 0);
    const auto [left, top, right, bottom] = LitBounds(f);
    ASSERT_GT(right - left, 100);
    // The picture's corner squares are a sixth of its side: look a twentieth in.
    const int dx = (right - left) / 20, dy = (bottom - top) / 20;
    struct Corner {
        const char* name;
        int x, y;
        bool red, green, blue;  // which components are strong
    };
    const Corner corners[] = {
        {"top-left red", left + dx, top + dy, true, false, false},
        {"top-right green", right - dx, top + dy, false, true, false},
        {"bottom-left blue", left + dx, bottom - dy, false, false, true},
        {"bottom-right yellow", right - dx, bottom - dy, true, true, false},
    };
    for (const Corner& c : corners) {
        const Rgb p = f.At(c.x, c.y);
        EXPECT_EQ(p.r > 150, c.red) << c.name << ": " << p.r << "," << p.g << "," << p.b;
        EXPECT_EQ(p.g > 150, c.green) << c.name << ": " << p.r << "," << p.g << "," << p.b;
        EXPECT_EQ(p.b > 150, c.blue) << c.name << ": " << p.r << "," << p.g << "," << p.b;
    }
}

namespace {

// The room box is drawn before texturing is switched on: with a picture bound
// its walls look exactly as they do with none.
TEST_F(DemoTexturedPicture, RoomBoxStaysPlainBlueWithAPictureLoaded) {
    form->FNieruchomyPokoj = true;
    GLint picture = 0;
    glGetIntegerv(GL_TEXTURE_BINDING_2D, &picture);
    ASSERT_NE(picture, 0);
    glBindTexture(GL_TEXTURE_2D, 0);  // no picture: an empty texture object textures nothing
    const Frame plain = Render("room-without-picture");
    glBindTexture(GL_TEXTURE_2D, static_cast<GLuint>(picture));
    const Frame f = Render("room-with-picture");
    for (auto [x, y] : {std::pair{2, 2}, {f.width - 3, 2}, {2, f.height - 3}, {f.width - 3, f.height - 3}}) {
        const Rgb c = f.At(x, y), expected = plain.At(x, y);
        EXPECT_EQ(c.r, 0) << "corner " << x << "," << y;
        EXPECT_EQ(c.g, 0) << "corner " << x << "," << y;
        EXPECT_GT(c.b, 100) << "corner " << x << "," << y;
        EXPECT_NEAR(c.b, expected.b, 1) << "corner " << x << "," << y;
    }
}

int WhitePixels(const Frame& f) {
    int white = 0;
    for (int y = 0; y < f.height; ++y)
        for (int x = 0; x < f.width; ++x) {
            const Rgb c = f.At(x, y);
            if (std::min({c.r, c.g, c.b}) >= 250) ++white;
        }
    return white;
}

// No texel of the picture is white, so white pixels on the textured cube are
// the highlight added after texturing; tinted by the picture it would never
// reach white.
TEST_F(DemoTexturedPicture, HighlightStaysWhiteOverThePicture) {
    form->SetNatezenieSwiatlaOtoczenia(0);
    EXPECT_GT(WhitePixels(Render("textured-highlight", 0, 22.5f)), 500);
    EXPECT_EQ(WhitePixels(Render("textured-no-highlight", 0, 60)), 0);
}

// The cube's faces as drawn, each by the axis it lies across and its side, with
// the picture's coordinates (s, t) at each corner: the picture upright on the
// four sides seen from outside, and on the top and bottom as they are turned.
struct FaceCorner {
    int x, y, z;
    float s, t;
};
struct CubeFaceCorners {
    const char* name;
    int axis, side;
    FaceCorner corners[4];
};
const CubeFaceCorners kCubeFaces[] = {
    {"back", 2, -1, {{-1, -1, -1, 1, 1}, {-1, 1, -1, 1, 0}, {1, 1, -1, 0, 0}, {1, -1, -1, 0, 1}}},
    {"front", 2, 1, {{-1, -1, 1, 0, 1}, {1, -1, 1, 1, 1}, {1, 1, 1, 1, 0}, {-1, 1, 1, 0, 0}}},
    {"right", 0, 1, {{1, -1, 1, 0, 1}, {1, 1, 1, 0, 0}, {1, 1, -1, 1, 0}, {1, -1, -1, 1, 1}}},
    {"left", 0, -1, {{-1, -1, 1, 1, 1}, {-1, 1, 1, 1, 0}, {-1, 1, -1, 0, 0}, {-1, -1, -1, 0, 1}}},
    {"top", 1, 1, {{-1, 1, 1, 1, 1}, {1, 1, 1, 1, 0}, {1, 1, -1, 0, 0}, {-1, 1, -1, 0, 1}}},
    {"bottom", 1, -1, {{-1, -1, 1, 1, 1}, {1, -1, 1, 1, 0}, {1, -1, -1, 0, 0}, {-1, -1, -1, 0, 1}}},
};

// The scene drawn through a box projection of half-size 2 with no camera, so
// that feedback positions turn back into model positions; every corner of
// every face must carry the picture coordinates above.
TEST_F(DemoTexturedPicture, EveryCubeFaceCarriesThePictureAsTheCubeTurnsIt) {
    glMatrixMode(GL_PROJECTION);
    glPushMatrix();
    glLoadIdentity();
    glOrtho(-2, 2, -2, 2, -2, 2);
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
    const std::vector<FeedbackPolygon> polygons = CapturePolygons([&] {
        glEnable(GL_TEXTURE_2D);
        form->DrawScene();
        glDisable(GL_TEXTURE_2D);
    });
    glMatrixMode(GL_PROJECTION);
    glPopMatrix();
    glMatrixMode(GL_MODELVIEW);

    GLint viewport[4];
    glGetIntegerv(GL_VIEWPORT, viewport);
    auto model = [&](const FeedbackVertex& v) {
        return std::array<double, 3>{2 * ((v.x - viewport[0]) * 2 / viewport[2] - 1),
                                     2 * ((v.y - viewport[1]) * 2 / viewport[3] - 1), -2 * (2 * v.z - 1)};
    };
    bool seen[6][4] = {};
    for (const FeedbackPolygon& polygon : polygons) {
        ASSERT_GE(polygon.size(), 3u);
        // The face is the one whose axis all the polygon's corners share.
        const CubeFaceCorners* face = nullptr;
        for (const CubeFaceCorners& f : kCubeFaces) {
            bool onFace = true;
            for (const FeedbackVertex& v : polygon) onFace = onFace && std::fabs(model(v)[f.axis] - f.side) < 1e-3;
            if (onFace) face = &f;
        }
        ASSERT_NE(face, nullptr) << "a polygon off the cube's faces";
        for (const FeedbackVertex& v : polygon) {
            const auto p = model(v);
            const FaceCorner* corner = nullptr;
            for (const FaceCorner& c : face->corners)
                if (std::fabs(p[0] - c.x) < 1e-3 && std::fabs(p[1] - c.y) < 1e-3 && std::fabs(p[2] - c.z) < 1e-3)
                    corner = &c;
            ASSERT_NE(corner, nullptr) << face->name << ": a vertex off the face's corners";
            EXPECT_FLOAT_EQ(v.str[0], corner->s) << face->name << " at " << corner->x << "," << corner->y << "," << corner->z;
            EXPECT_FLOAT_EQ(v.str[1], corner->t) << face->name << " at " << corner->x << "," << corner->y << "," << corner->z;
            seen[face - kCubeFaces][corner - face->corners] = true;
        }
    }
    for (int f = 0; f < 6; ++f)
        for (int c = 0; c < 4; ++c) EXPECT_TRUE(seen[f][c]) << kCubeFaces[f].name << " corner " << c << " drawn";
}

}  // namespace
