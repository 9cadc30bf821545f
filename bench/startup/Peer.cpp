// Peer.cpp: the plain SDL2 + OpenGL program the demo's start-up is measured
// against. It does what any small SDL program would: opens a shown window of
// the demo's size with the same surface, sets up the demo's two lights and
// material, optionally decodes a JPEG with libjpeg's floating-point inverse
// DCT straight into RGBA (or reads a BMP with SDL_LoadBMP) and hands it to
// the same gluBuild2DMipmaps call, and
// draws the lit cube; then it redraws on exposure until closed or Esc.
//
//     startup_peer [PICTURE.jpg | PICTURE.bmp]
#include <GL/gl.h>
#include <GL/glu.h>
#include <SDL.h>

#include <cstdio>
#include <cstring>
#include <string>
#include <memory>

#include "CubeGeometry.h"
#include "PlainJpeg.h"

namespace {

constexpr int kWidth = 870, kHeight = 500;

void SetupScene() {
    glViewport(0, 0, kWidth, kHeight);
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    const double r = double(kHeight) / kWidth;
    glFrustum(-0.1, 0.1, -0.1 * r, 0.1 * r, 0.3, 100);
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
    gluLookAt(0, 0, 10, 0, 0, 0, 0, 1, 0);
    glEnable(GL_DEPTH_TEST);
    glEnable(GL_LIGHTING);
    glEnable(GL_COLOR_MATERIAL);
    glColorMaterial(GL_FRONT_AND_BACK, GL_AMBIENT_AND_DIFFUSE);
    const GLfloat ambient[4] = {0.5f, 0.5f, 0.5f, 1};
    glLightModelfv(GL_LIGHT_MODEL_AMBIENT, ambient);
    const GLfloat diffuse1[4] = {0.5f, 0.5f, 0.5f, 1};
    glLightfv(GL_LIGHT1, GL_DIFFUSE, diffuse1);
    glEnable(GL_LIGHT1);
    const GLfloat position4[4] = {0, -10, 10, 1}, diffuse4[4] = {0.3f, 0.3f, 0.3f, 1}, specular4[4] = {1, 1, 1, 1};
    glLightfv(GL_LIGHT4, GL_POSITION, position4);
    glLightfv(GL_LIGHT4, GL_DIFFUSE, diffuse4);
    glLightfv(GL_LIGHT4, GL_SPECULAR, specular4);
    glLightf(GL_LIGHT4, GL_SPOT_CUTOFF, 60);
    glEnable(GL_LIGHT4);
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
}

// RGBA pixels of a BMP file, read by SDL, rows top first; null when it cannot
// be read.
std::unique_ptr<unsigned int[]> ReadBmp(const char* path, int& width, int& height) {
    SDL_Surface* read = SDL_LoadBMP(path);
    SDL_Surface* rgba = read ? SDL_ConvertSurfaceFormat(read, SDL_PIXELFORMAT_RGBA32, 0) : nullptr;
    SDL_FreeSurface(read);
    if (!rgba) return nullptr;
    width = rgba->w;
    height = rgba->h;
    auto pixels = std::unique_ptr<unsigned int[]>(new unsigned int[std::size_t(width) * height]);
    for (int y = 0; y < height; ++y)
        std::memcpy(pixels.get() + std::size_t(y) * width, static_cast<const char*>(rgba->pixels) + y * rgba->pitch,
                    std::size_t(width) * 4);
    SDL_FreeSurface(rgba);
    return pixels;
}

void LoadPicture(const char* path) {
    int width = 0, height = 0;
    const std::string name = path;
    const bool bmp = name.size() > 4 && name.compare(name.size() - 4, 4, ".bmp") == 0;
    auto pixels = bmp ? ReadBmp(path, width, height) : PlainJpegDecode(path, width, height);
    if (!pixels) {
        std::fprintf(stderr, "startup_peer: cannot read %s\n", path);
        return;
    }
    GLuint texture = 0;
    glGenTextures(1, &texture);
    glBindTexture(GL_TEXTURE_2D, texture);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    gluBuild2DMipmaps(GL_TEXTURE_2D, 3, width, height, GL_RGBA, GL_UNSIGNED_BYTE, pixels.get());
}

void Draw(SDL_Window* window, float phi) {
    glClearColor(0, 0, 0, 0);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    glPushMatrix();
    glRotatef(phi, 0, 1, 0);
    glRotatef(phi / 10, 1, 0, 0);
    glEnable(GL_TEXTURE_2D);
    const GLfloat specularOn[4] = {1, 1, 1, 1}, specularOff[4] = {0, 0, 0, 1};
    glMaterialfv(GL_FRONT, GL_SPECULAR, specularOn);
    glMateriali(GL_FRONT, GL_SHININESS, 100);
    glLightModeli(GL_LIGHT_MODEL_COLOR_CONTROL, GL_SEPARATE_SPECULAR_COLOR);
    glColor4ub(255, 255, 255, 255);
    glBegin(GL_QUADS);
    for (const auto& f : vexlor::demo::kCubeFaces) {
        glNormal3f(f.nx, f.ny, f.nz);
        for (const auto& v : f.v) {
            glTexCoord2f(v.s, v.t);
            glVertex3f(v.x, v.y, v.z);
        }
    }
    glEnd();
    glLightModeli(GL_LIGHT_MODEL_COLOR_CONTROL, GL_SINGLE_COLOR);
    glMaterialfv(GL_FRONT, GL_SPECULAR, specularOff);
    glMateriali(GL_FRONT, GL_SHININESS, 0);
    glDisable(GL_TEXTURE_2D);
    glPopMatrix();
    glFlush();
    SDL_GL_SwapWindow(window);
}

}  // namespace

int main(int argc, char** argv) {
    if (SDL_Init(SDL_INIT_VIDEO) != 0) {
        std::fprintf(stderr, "startup_peer: %s\n", SDL_GetError());
        return 1;
    }
    SDL_GL_SetAttribute(SDL_GL_RED_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_GREEN_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_BLUE_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 16);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_Window* window = SDL_CreateWindow("startup_peer", 193, 169, kWidth, kHeight,
                                          SDL_WINDOW_OPENGL | SDL_WINDOW_SHOWN | SDL_WINDOW_RESIZABLE);
    SDL_GLContext context = window ? SDL_GL_CreateContext(window) : nullptr;
    if (!context) {
        std::fprintf(stderr, "startup_peer: %s\n", SDL_GetError());
        return 1;
    }
    SDL_GL_SetSwapInterval(0);
    SetupScene();
    if (argc > 1) LoadPicture(argv[1]);
    float phi = 0;
    Draw(window, phi);
    for (bool running = true; running;) {
        SDL_Event e;
        if (!SDL_WaitEventTimeout(&e, 10)) {
            Draw(window, phi += 1);
            continue;
        }
        if (e.type == SDL_QUIT || (e.type == SDL_KEYDOWN && e.key.keysym.sym == SDLK_ESCAPE)) running = false;
    }
    SDL_GL_DeleteContext(context);
    SDL_DestroyWindow(window);
    SDL_Quit();
    return 0;
}
