// MipmapFit.h: a picture brought to the size gluBuild2DMipmaps would give it,
// before the call, so that GLU has nothing left to scale.
//
// GLU scales a picture whose sides are not powers of two, or that the driver
// cannot hold, pixel by pixel on one thread; for a camera's photo that is
// most of a second. Scaled here first, with an area-averaging filter on
// several threads, the picture reaches gluBuild2DMipmaps at the size GLU
// would have chosen, and GLU only builds the smaller levels from it.
#pragma once

namespace vexlor {
namespace demo {

struct TTextureSize {
    int Width = 0;
    int Height = 0;
    bool operator==(const TTextureSize&) const = default;
};

// The size of level 0 that gluBuild2DMipmaps(GL_TEXTURE_2D, 3, Width, Height,
// GL_RGBA, GL_UNSIGNED_BYTE, ...) makes in the current context: each side
// rounded to a power of two (down, unless the side is at least one and a half
// times that power), then both halved together until a proxy texture of half
// that size, with its mipmaps, fits; should even 1 x 1 not fit, each side is
// only clamped to GL_MAX_TEXTURE_SIZE. The sides must be positive.
TTextureSize GluMipmapSize(int Width, int Height);

// The texture the demo makes of the picture: GLU's size, halved on both sides
// (as a driver that would not hold it) until level 0 has at most
// kMaxTexturePixels. The bound keeps a program that holds the largest
// picture the loader accepts (1 GiB) under 1.5 GiB while OpenGL takes it.
inline constexpr long long kMaxTexturePixels = 1LL << 26;
TTextureSize MipmapSize(int Width, int Height);

// Pixels (Width x Height, from array new) at MipmapSize: when that differs
// from the picture's own, a new buffer of the scaled picture replaces
// Pixels, which is released, and Width and Height become its size; else
// Pixels itself. Should the scaled copy find no memory, the picture is left
// as it is, for GLU to scale. Needs a current rendering context.
unsigned int* FitForMipmaps(unsigned int* Pixels, int& Width, int& Height);

}  // namespace demo
}  // namespace vexlor
