// CubeGeometry.h: the demo's cube, which the start-up benchmark's plain
// program draws too, so both put the same vertices on the screen.
#pragma once

#include <GL/gl.h>

namespace vexlor {
namespace demo {

// One face of the cube: its normal, then four vertices, each with its texture
// coordinates; positions are multiples of the half-size.
struct CubeVertex {
    GLfloat s, t, x, y, z;
};
struct CubeFace {
    GLfloat nx, ny, nz;
    CubeVertex v[4];
};

const CubeFace kCubeFaces[6] = {
    {0, 0, -1, {{1, 1, -1, -1, -1}, {1, 0, -1, 1, -1}, {0, 0, 1, 1, -1}, {0, 1, 1, -1, -1}}},
    {0, 0, 1, {{0, 1, -1, -1, 1}, {1, 1, 1, -1, 1}, {1, 0, 1, 1, 1}, {0, 0, -1, 1, 1}}},
    {1, 0, 0, {{0, 1, 1, -1, 1}, {0, 0, 1, 1, 1}, {1, 0, 1, 1, -1}, {1, 1, 1, -1, -1}}},
    {-1, 0, 0, {{1, 1, -1, -1, 1}, {1, 0, -1, 1, 1}, {0, 0, -1, 1, -1}, {0, 1, -1, -1, -1}}},
    {0, 1, 0, {{1, 1, -1, 1, 1}, {1, 0, 1, 1, 1}, {0, 0, 1, 1, -1}, {0, 1, -1, 1, -1}}},
    {0, -1, 0, {{1, 1, -1, -1, 1}, {1, 0, 1, -1, 1}, {0, 0, 1, -1, -1}, {0, 1, -1, -1, -1}}},
};

}  // namespace demo
}  // namespace vexlor
