// PeerScene.h: what every start-up peer draws, whatever opens its window: the
// demo's two lights and material, its cube, a picture on it read and handed
// to gluBuild2DMipmaps as the demo hands it, and the viewport and projection
// of the window's size. Only OpenGL and GLU: no window system here.
#pragma once

#include <GL/gl.h>
#include <GL/glu.h>

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <memory>
#include <string>

#include "CubeGeometry.h"
#include "PlainJpeg.h"

namespace peer {

inline void SetupProjection(int width, int height) {
    if (width <= 0 || height <= 0) return;
    glViewport(0, 0, width, height);
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    const double r = double(height) / width;
    glFrustum(-0.1, 0.1, -0.1 * r, 0.1 * r, 0.3, 100);
    glMatrixMode(GL_MODELVIEW);
}

inline void SetupScene(int width, int height) {
    SetupProjection(width, height);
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

// RGBA pixels of an uncompressed 24- or 32-bit BMP (the demo's own picture
// is one), rows top first; null when it is not one.
inline std::unique_ptr<unsigned int[]> ReadPlainBmp(const char* path, int& width, int& height) {
    FILE* f = std::fopen(path, "rb");
    if (!f) return nullptr;
    unsigned char h[54];
    std::unique_ptr<unsigned int[]> pixels;
    auto u32 = [&](int at) { return std::uint32_t(h[at]) | h[at + 1] << 8 | h[at + 2] << 16 | std::uint32_t(h[at + 3]) << 24; };
    if (std::fread(h, 1, 54, f) == 54 && h[0] == 'B' && h[1] == 'M' && u32(30) == 0) {
        const int bits = h[28] | h[29] << 8;
        const int w = int(u32(18)), rows = int(u32(22));
        const int hgt = rows < 0 ? -rows : rows;
        if ((bits == 24 || bits == 32) && w > 0 && hgt > 0 && std::fseek(f, long(u32(10)), SEEK_SET) == 0) {
            const std::size_t stride = (std::size_t(w) * (bits / 8) + 3) & ~std::size_t(3);
            std::unique_ptr<unsigned char[]> row(new unsigned char[stride]);
            pixels.reset(new unsigned int[std::size_t(w) * hgt]);
            for (int y = 0; y < hgt && pixels; ++y) {
                if (std::fread(row.get(), 1, stride, f) != stride) {
                    pixels.reset();
                    break;
                }
                unsigned int* out = pixels.get() + std::size_t(rows < 0 ? y : hgt - 1 - y) * w;
                for (int x = 0; x < w; ++x) {
                    const unsigned char* p = row.get() + std::size_t(x) * (bits / 8);
                    out[x] = p[2] | p[1] << 8 | p[0] << 16 | 0xFFu << 24;
                }
            }
            width = w;
            height = hgt;
        }
    }
    std::fclose(f);
    return pixels;
}

inline void UploadPicture(const unsigned int* pixels, int width, int height) {
    GLuint texture = 0;
    glGenTextures(1, &texture);
    glBindTexture(GL_TEXTURE_2D, texture);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    gluBuild2DMipmaps(GL_TEXTURE_2D, 3, width, height, GL_RGBA, GL_UNSIGNED_BYTE, pixels);
}

inline bool EndsWith(const std::string& s, const char* tail) {
    const std::size_t n = std::strlen(tail);
    return s.size() >= n && s.compare(s.size() - n, n, tail) == 0;
}

// A BMP or JPEG picture on the cube; a line on standard error when it cannot
// be read.
inline void LoadPicture(const char* program, const char* path) {
    int width = 0, height = 0;
    auto pixels = EndsWith(path, ".bmp") ? ReadPlainBmp(path, width, height) : PlainJpegDecode(path, width, height);
    if (!pixels) {
        std::fprintf(stderr, "%s: cannot read %s\n", program, path);
        return;
    }
    UploadPicture(pixels.get(), width, height);
}

// The frame, without its swap.
inline void Draw(float phi) {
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
}

// The demo's window: client size and place.
constexpr int kWidth = 870, kHeight = 500, kLeft = 193, kTop = 169;

}  // namespace peer
