// Shared helpers of the in-process form tests: message boxes caught instead of
// shown, messages built and delivered as the loop would, GL state read back.
#pragma once

#include <GL/gl.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <functional>
#include <string>
#include <vector>

#include "Platform.h"
#include "PlatformState.h"

using namespace vexlor;

namespace vexlor_test {

struct Box {
    std::string title;
    std::string text;
};

// Catches every message box while it lives.
class BoxRecorder {
public:
    BoxRecorder() {
        SetMessageBoxHook([this](const std::string& title, const std::string& text) { boxes.push_back({title, text}); });
    }
    ~BoxRecorder() { SetMessageBoxHook({}); }
    std::vector<std::string> Texts() const {
        std::vector<std::string> texts;
        for (const Box& b : boxes) texts.push_back(b.text);
        return texts;
    }
    std::vector<Box> boxes;
};

inline TMessage Msg(UINT msg, WPARAM wParam = 0, LPARAM lParam = 0) {
    TMessage m;
    m.Msg = msg;
    m.WParam = wParam;
    m.LParam = lParam;
    return m;
}

inline TMessage KeyDown(WORD vk) { return Msg(WM_KEYDOWN, vk, 1); }

// Hands the message to the form at once, as the loop dispatches it: with the
// keys and buttons that were held.
inline void Deliver(TForm& form, TMessage m, TShiftState shift = {}) {
    Platform().loop.Dispatch(form.Handle(), m, shift);
}
inline TMessage Move(WPARAM keys, int x, int y) { return Msg(WM_MOUSEMOVE, keys, MAKELPARAM(x, y)); }
inline TMessage Wheel(int delta) {
    return Msg(WM_MOUSEWHEEL, static_cast<WPARAM>(static_cast<WORD>(delta)) << 16, 0);
}

inline bool Enabled(GLenum capability) { return glIsEnabled(capability) == GL_TRUE; }

inline std::array<GLfloat, 4> GetFloats4(GLenum name) {
    std::array<GLfloat, 4> v{};
    glGetFloatv(name, v.data());
    return v;
}

inline std::array<GLfloat, 4> LightFloats4(GLenum light, GLenum name) {
    std::array<GLfloat, 4> v{};
    glGetLightfv(light, name, v.data());
    return v;
}

struct Rgb {
    int r, g, b;
};

// A pixel of the frame just shown, with y counted from the top of the window.
inline Rgb PixelAt(int x, int yFromTop) {
    GLint viewport[4];
    glGetIntegerv(GL_VIEWPORT, viewport);
    unsigned char px[4] = {};
    glReadBuffer(GL_FRONT);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(x, viewport[3] - 1 - yFromTop, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, px);
    return {px[0], px[1], px[2]};
}

inline int Brightness(Rgb c) { return c.r + c.g + c.b; }

// A vertex as OpenGL's feedback mode reports it: window position and depth,
// clip w (the distance in front of the eye under a perspective projection),
// colour and texture coordinates.
struct FeedbackVertex {
    GLfloat x, y, z, w;
    GLfloat rgba[4];
    GLfloat str[4];
};
using FeedbackPolygon = std::vector<FeedbackVertex>;

// The polygons that `draw` sends down the pipeline, after transformation and
// clipping, whatever the rasteriser; points, lines and pixels are skipped.
inline std::vector<FeedbackPolygon> CapturePolygons(const std::function<void()>& draw) {
    std::vector<GLfloat> buffer(1 << 16);
    glFeedbackBuffer(static_cast<GLsizei>(buffer.size()), GL_4D_COLOR_TEXTURE, buffer.data());
    glRenderMode(GL_FEEDBACK);
    draw();
    const GLint used = glRenderMode(GL_RENDER);
    std::vector<FeedbackPolygon> polygons;
    if (used < 0) {
        ADD_FAILURE() << "the feedback buffer overflowed";
        return polygons;
    }
    constexpr int kVertexFloats = 12;
    auto vertexAt = [&](GLint i) {
        const GLfloat* f = &buffer[i];
        FeedbackVertex v{f[0], f[1], f[2], f[3], {}, {}};
        std::copy_n(f + 4, 4, v.rgba);
        std::copy_n(f + 8, 4, v.str);
        return v;
    };
    for (GLint i = 0; i < used;) {
        const auto token = static_cast<GLint>(buffer[i++]);
        switch (token) {
        case GL_POLYGON_TOKEN: {
            const auto n = static_cast<GLint>(buffer[i++]);
            FeedbackPolygon p;
            for (GLint k = 0; k < n; ++k, i += kVertexFloats) p.push_back(vertexAt(i));
            polygons.push_back(p);
            break;
        }
        case GL_LINE_TOKEN:
        case GL_LINE_RESET_TOKEN: i += 2 * kVertexFloats; break;
        case GL_POINT_TOKEN:
        case GL_BITMAP_TOKEN:
        case GL_DRAW_PIXEL_TOKEN:
        case GL_COPY_PIXEL_TOKEN: i += kVertexFloats; break;
        case GL_PASS_THROUGH_TOKEN: i += 1; break;
        default: ADD_FAILURE() << "unknown feedback token " << token; return polygons;
        }
    }
    return polygons;
}

}  // namespace vexlor_test
