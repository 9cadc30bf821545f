// Shared helpers of the in-process form tests: message boxes caught instead of
// shown, messages built as the loop would deliver them, GL state read back.
#pragma once

#include <GL/gl.h>

#include <array>
#include <string>
#include <vector>

#include "Platform.h"
#include "TestSeams.h"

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

}  // namespace vexlor_test
