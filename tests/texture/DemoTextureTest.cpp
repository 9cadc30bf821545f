// DemoTextureTest.cpp: the demo's own picture loads, and its corners and bands
// sit where make_texture.py drew them, so a flipped or mirrored load shows.
#include <cstdint>
#include <memory>

#include <gtest/gtest.h>

#include "Teksturowanie.h"
#include "TestSupport.h"

using namespace vexlor;

namespace {

TEST(DemoTexture, LoadsWithItsCornersInPlace) {
    support::MessageBoxes boxes;
    int width = 0;
    int height = 0;
    std::unique_ptr<unsigned int[]> pixels(LoadTexture(VEXLOR_DEMO_TEXTURE, width, height));
    ASSERT_NE(pixels, nullptr);
    ASSERT_EQ(width, 256);
    ASSERT_EQ(height, 256);
    const auto view = support::ViewRgb(pixels.get(), 256 * 256);
    EXPECT_TRUE(view.opaque);
    auto at = [&](int x, int y) { return view.rgb[static_cast<std::size_t>(y) * 256 + x]; };

    const struct {
        const char* name;
        int x0;
        int y0;
        std::uint32_t colour;
    } corners[] = {
        {"top-left red", 0, 0, 0xC8322D},
        {"top-right green", 216, 0, 0x32A046},
        {"bottom-left blue", 0, 216, 0x2D55C8},
        {"bottom-right yellow", 216, 216, 0xEBC828},
    };
    for (const auto& c : corners) {
        SCOPED_TRACE(c.name);
        for (int y = c.y0; y < c.y0 + 40; ++y)
            for (int x = c.x0; x < c.x0 + 40; ++x) ASSERT_EQ(at(x, y), c.colour) << "at " << x << ", " << y;
    }
    EXPECT_EQ(at(128, 20), 0xDEA060u);   // warm band on top
    EXPECT_EQ(at(128, 236), 0x6E96BEu);  // cool band at the bottom
    EXPECT_EQ(at(160, 70), 0x3C4050u);   // the F's arm points right
    EXPECT_NE(at(95, 70), at(160, 180)); // and it has no foot
}

}  // namespace
