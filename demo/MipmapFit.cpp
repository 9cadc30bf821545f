// MipmapFit.cpp: GLU's choice of size, asked of the driver as GLU asks it,
// and the picture scaled to it.
#include "MipmapFit.h"

#include <GL/gl.h>

#include <cstdlib>
#include <memory>
#include <new>

#include "Picture.h"
#include "Rescale.h"

namespace vexlor {
namespace demo {

namespace {

// GLU's rounding: the power of two below the side, or the one above when the
// side's two top bits are both set (3 x 2^k and up).
int NearestPower(unsigned value) {
    int power = 1;
    for (;;) {
        if (value == 1) return power;
        if (value == 3) return power * 4;
        value >>= 1;
        power *= 2;
    }
}

// Whether level 1 of w x h (half of the level 0 asked for), with all its
// smaller levels, fits: GLU's question to the driver.
bool ProxyHolds(int width, int height) {
    glTexImage2D(GL_PROXY_TEXTURE_2D, 1, 3, width, height, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
    GLint held = 0;
    glGetTexLevelParameteriv(GL_PROXY_TEXTURE_2D, 1, GL_TEXTURE_WIDTH, &held);
    return held != 0;
}

}  // namespace

TTextureSize GluMipmapSize(int Width, int Height) {
    TTextureSize size{NearestPower(static_cast<unsigned>(Width)), NearestPower(static_cast<unsigned>(Height))};
    // GLU asks the proxy from OpenGL 1.1 on, which every context here has.
    const char* version = reinterpret_cast<const char*>(glGetString(GL_VERSION));
    if (version && std::strtod(version, nullptr) >= 1.1) {
        for (;;) {
            const int halfWidth = size.Width > 1 ? size.Width / 2 : 1;
            const int halfHeight = size.Height > 1 ? size.Height / 2 : 1;
            if (ProxyHolds(halfWidth, halfHeight)) return size;
            if (size.Width == 1 && size.Height == 1) break;
            size = {halfWidth, halfHeight};
        }
        size = {NearestPower(static_cast<unsigned>(Width)), NearestPower(static_cast<unsigned>(Height))};
    }
    GLint largest = 0;
    glGetIntegerv(GL_MAX_TEXTURE_SIZE, &largest);
    if (size.Width > largest) size.Width = largest;
    if (size.Height > largest) size.Height = largest;
    return size;
}

TTextureSize MipmapSize(int Width, int Height) {
    TTextureSize size = GluMipmapSize(Width, Height);
    while (static_cast<long long>(size.Width) * size.Height > kMaxTexturePixels) {
        size.Width = size.Width > 1 ? size.Width / 2 : 1;
        size.Height = size.Height > 1 ? size.Height / 2 : 1;
    }
    return size;
}

unsigned int* FitForMipmaps(unsigned int* Pixels, int& Width, int& Height) {
    if (!Pixels || Width <= 0 || Height <= 0) return Pixels;
    const TTextureSize size = MipmapSize(Width, Height);
    if (size == TTextureSize{Width, Height}) return Pixels;
    std::unique_ptr<unsigned int[]> scaled;
    try {
        scaled = texture::AllocatePixels(static_cast<std::uint64_t>(size.Width) * static_cast<std::uint64_t>(size.Height));
    } catch (const std::bad_alloc&) {
        return Pixels;
    }
    ScalePicture(Pixels, Width, Height, scaled.get(), size.Width, size.Height);
    delete[] Pixels;
    Width = size.Width;
    Height = size.Height;
    return scaled.release();
}

}  // namespace demo
}  // namespace vexlor
