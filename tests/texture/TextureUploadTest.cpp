// TextureUploadTest.cpp: a picture at the longest side the readers accept
// goes to OpenGL as the demo sends every picture, through gluBuild2DMipmaps,
// on the tests' context (llvmpipe on SDL's offscreen driver): GLU scales it to
// the largest texture the driver holds, and nothing breaks on the way.
#include <GL/glu.h>

#include <algorithm>
#include <utility>
#include <vector>

#include "Picture.h"
#include "TestForm.h"

namespace {

using TextureUpload = FormFixture;

TEST_F(TextureUpload, TheLongestSideAcceptedBuildsItsMipmaps) {
    GLint largest = 0;
    glGetIntegerv(GL_MAX_TEXTURE_SIZE, &largest);
    for (auto [width, height] : {std::pair{texture::kMaxSide, 1}, std::pair{1, texture::kMaxSide}}) {
        SCOPED_TRACE(testing::Message() << width << " x " << height);
        const std::vector<unsigned int> pixels(texture::kMaxSide, texture::PackRGBA(200, 100, 50));
        GLuint name = 0;
        glGenTextures(1, &name);
        glBindTexture(GL_TEXTURE_2D, name);
        EXPECT_EQ(gluBuild2DMipmaps(GL_TEXTURE_2D, 3, width, height, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data()), 0);
        EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
        GLint levelWidth = 0;
        GLint levelHeight = 0;
        glGetTexLevelParameteriv(GL_TEXTURE_2D, 0, GL_TEXTURE_WIDTH, &levelWidth);
        glGetTexLevelParameteriv(GL_TEXTURE_2D, 0, GL_TEXTURE_HEIGHT, &levelHeight);
        EXPECT_EQ(std::max(levelWidth, levelHeight), largest) << "the long side scaled to the largest texture";
        EXPECT_EQ(std::min(levelWidth, levelHeight), 1);
        glDeleteTextures(1, &name);
    }
}

}  // namespace
