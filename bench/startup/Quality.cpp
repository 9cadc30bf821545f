// Quality.cpp: what the demo's own scaling makes of a picture against what
// GLU makes of it. The JPEG is decoded as the peer decodes it and uploaded
// twice with the demo's call, gluBuild2DMipmaps(GL_TEXTURE_2D, 3, ...): once
// as it is, GLU scaling it, once scaled first as the demo scales it. Each
// level is read back with glGetTexImage; for each it prints the size and the
// mean absolute difference per channel (in 255ths, the largest of R, G, B).
//
//     startup_quality PICTURE.jpg
//
// Exit status 0 when level 0 differs by at most 1.0 and no level by more
// than 2.0, 1 when not, 2 when the picture or a context is missing.
#include <GL/gl.h>
#include <GL/glu.h>
#include <SDL.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <vector>

#include "MipmapFit.h"
#include "PlainJpeg.h"

namespace {

struct Level {
    int width = 0, height = 0;
    std::vector<unsigned char> rgba;
};

std::vector<Level> Upload(const unsigned int* pixels, int width, int height) {
    GLuint name = 0;
    glGenTextures(1, &name);
    glBindTexture(GL_TEXTURE_2D, name);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    gluBuild2DMipmaps(GL_TEXTURE_2D, 3, width, height, GL_RGBA, GL_UNSIGNED_BYTE, pixels);
    std::vector<Level> levels;
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    for (int i = 0;; ++i) {
        Level l;
        glGetTexLevelParameteriv(GL_TEXTURE_2D, i, GL_TEXTURE_WIDTH, &l.width);
        glGetTexLevelParameteriv(GL_TEXTURE_2D, i, GL_TEXTURE_HEIGHT, &l.height);
        if (l.width == 0 || l.height == 0) break;
        l.rgba.resize(4 * static_cast<size_t>(l.width) * l.height);
        glGetTexImage(GL_TEXTURE_2D, i, GL_RGBA, GL_UNSIGNED_BYTE, l.rgba.data());
        levels.push_back(std::move(l));
    }
    glDeleteTextures(1, &name);
    return levels;
}

double MeanAbsoluteDifference(const Level& a, const Level& b) {
    double worst = 0;
    for (int c = 0; c < 3; ++c) {
        double sum = 0;
        for (size_t i = c; i < a.rgba.size(); i += 4) sum += std::abs(int{a.rgba[i]} - int{b.rgba[i]});
        worst = std::max(worst, sum / double(a.rgba.size() / 4));
    }
    return worst;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: startup_quality PICTURE.jpg\n");
        return 2;
    }
    if (SDL_Init(SDL_INIT_VIDEO) != 0) return 2;
    SDL_Window* window = SDL_CreateWindow("startup_quality", 0, 0, 64, 64, SDL_WINDOW_OPENGL | SDL_WINDOW_HIDDEN);
    SDL_GLContext context = window ? SDL_GL_CreateContext(window) : nullptr;
    if (!context) {
        std::fprintf(stderr, "startup_quality: %s\n", SDL_GetError());
        return 2;
    }
    int width = 0, height = 0;
    auto pixels = PlainJpegDecode(argv[1], width, height);
    if (!pixels) return 2;
    const std::vector<Level> glu = Upload(pixels.get(), width, height);
    int fittedWidth = width, fittedHeight = height;
    const std::unique_ptr<unsigned int[]> fitted(vexlor::demo::FitForMipmaps(pixels.release(), fittedWidth, fittedHeight));
    const std::vector<Level> ours = Upload(fitted.get(), fittedWidth, fittedHeight);
    bool good = ours.size() == glu.size() && !glu.empty();
    double level0 = -1, others = 0;
    for (size_t i = 0; good && i < glu.size(); ++i) {
        if (ours[i].width != glu[i].width || ours[i].height != glu[i].height) {
            good = false;
            break;
        }
        const double d = MeanAbsoluteDifference(ours[i], glu[i]);
        if (i == 0) level0 = d;
        else others = std::max(others, d);
    }
    good = good && level0 <= 1.0 && others <= 2.0;
    std::printf("%d x %d to %d x %d, %zu levels: level 0 differs from GLU's by %.3f, the others by at most %.3f%s\n",
                width, height, glu.empty() ? 0 : glu[0].width, glu.empty() ? 0 : glu[0].height, glu.size(), level0,
                others, good ? "" : "  (past 1.0 / 2.0, or not GLU's levels)");
    SDL_GL_DeleteContext(context);
    SDL_DestroyWindow(window);
    SDL_Quit();
    return good ? 0 : 1;
}
