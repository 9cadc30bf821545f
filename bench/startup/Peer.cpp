// Peer.cpp: the plain SDL2 + OpenGL program the demo's start-up is measured
// against. It does what any small SDL program would: opens a shown window of
// the demo's size with the same surface, sets up the demo's two lights and
// material, optionally decodes a JPEG with libjpeg's floating-point inverse
// DCT straight into RGBA (or reads a BMP with SDL_LoadBMP) and hands it to
// the same gluBuild2DMipmaps call, and
// draws the lit cube (PeerScene.h); then a frame every 10 ms until closed or
// Esc, the viewport following the window's size. On X11 it draws through
// SDL's default, GLX, unless SDL_VIDEO_X11_FORCE_EGL=1.
//
//     startup_peer [PICTURE.jpg | PICTURE.bmp]
#include <GL/gl.h>
#include <GL/glu.h>
#include <SDL.h>

#include <cstdio>
#include <cstring>
#include <string>
#include <memory>

#include "PeerScene.h"

namespace {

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
    auto pixels = peer::EndsWith(path, ".bmp") ? ReadBmp(path, width, height) : PlainJpegDecode(path, width, height);
    if (!pixels) {
        std::fprintf(stderr, "startup_peer: cannot read %s\n", path);
        return;
    }
    peer::UploadPicture(pixels.get(), width, height);
}

void Draw(SDL_Window* window, float phi) {
    peer::Draw(phi);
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
    SDL_Window* window = SDL_CreateWindow("startup_peer", peer::kLeft, peer::kTop, peer::kWidth, peer::kHeight,
                                          SDL_WINDOW_OPENGL | SDL_WINDOW_SHOWN | SDL_WINDOW_RESIZABLE);
    SDL_GLContext context = window ? SDL_GL_CreateContext(window) : nullptr;
    if (!context) {
        std::fprintf(stderr, "startup_peer: %s\n", SDL_GetError());
        return 1;
    }
    SDL_GL_SetSwapInterval(0);
    peer::SetupScene(peer::kWidth, peer::kHeight);
    if (argc > 1) LoadPicture(argv[1]);
    float phi = 0;
    Draw(window, phi);
    for (bool running = true; running;) {
        SDL_Event e;
        if (!SDL_WaitEventTimeout(&e, 10)) {
            Draw(window, phi += 1);
            continue;
        }
        if (e.type == SDL_WINDOWEVENT && e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED) {
            int w = 0, h = 0;
            SDL_GL_GetDrawableSize(window, &w, &h);
            peer::SetupProjection(w, h);
        }
        if (e.type == SDL_QUIT || (e.type == SDL_KEYDOWN && e.key.keysym.sym == SDLK_ESCAPE)) running = false;
    }
    SDL_GL_DeleteContext(context);
    SDL_DestroyWindow(window);
    SDL_Quit();
    return 0;
}
