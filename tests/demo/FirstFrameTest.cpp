// The OpenGL state the demo's first shown frame starts from. The frames drawn
// before the window is on the screen leave the state every later set-up
// builds on (the lights are placed through the model-view matrix the last
// frame left), so the first frame the user sees must start from exactly the
// state a run whose every frame is drawn gives. The expected values below were
// read back from such a run.
#include <GL/glu.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "DemoForm.h"

using namespace vexlor;
using namespace vexlor_test;

namespace {

struct StateEntry {
    std::string name;
    std::vector<double> values;
};
using GLState = std::vector<StateEntry>;

std::vector<double> Doubles(GLenum name, int count) {
    std::vector<double> v(16);
    glGetDoublev(name, v.data());
    v.resize(count);
    return v;
}

std::vector<double> LightValues(GLenum light, GLenum name, int count) {
    GLfloat f[4] = {};
    glGetLightfv(light, name, f);
    return {f, f + count};
}

std::vector<double> MaterialValues(GLenum face, GLenum name, int count) {
    GLfloat f[4] = {};
    glGetMaterialfv(face, name, f);
    return {f, f + count};
}

// Everything a frame, a scene or a lighting set-up touches, and the modes
// they rely on.
GLState ReadGLState() {
    GLState s;
    s.push_back({"render mode", Doubles(GL_RENDER_MODE, 1)});
    s.push_back({"matrix mode", Doubles(GL_MATRIX_MODE, 1)});
    s.push_back({"model-view matrix", Doubles(GL_MODELVIEW_MATRIX, 16)});
    s.push_back({"projection matrix", Doubles(GL_PROJECTION_MATRIX, 16)});
    s.push_back({"texture matrix", Doubles(GL_TEXTURE_MATRIX, 16)});
    s.push_back({"viewport", Doubles(GL_VIEWPORT, 4)});
    for (int i = 0; i < 8; ++i) {
        const GLenum light = GL_LIGHT0 + i;
        const std::string name = "light " + std::to_string(i) + " ";
        s.push_back({name + "enabled", {double(glIsEnabled(light))}});
        s.push_back({name + "position", LightValues(light, GL_POSITION, 4)});
        s.push_back({name + "spot direction", LightValues(light, GL_SPOT_DIRECTION, 3)});
        s.push_back({name + "ambient", LightValues(light, GL_AMBIENT, 4)});
        s.push_back({name + "diffuse", LightValues(light, GL_DIFFUSE, 4)});
        s.push_back({name + "specular", LightValues(light, GL_SPECULAR, 4)});
        s.push_back({name + "spot cutoff and exponent",
                     {LightValues(light, GL_SPOT_CUTOFF, 1)[0], LightValues(light, GL_SPOT_EXPONENT, 1)[0]}});
    }
    const GLenum capabilities[] = {GL_LIGHTING,     GL_COLOR_MATERIAL, GL_BLEND,        GL_FOG,
                                   GL_DEPTH_TEST,   GL_TEXTURE_2D,     GL_POINT_SMOOTH, GL_LINE_SMOOTH,
                                   GL_POLYGON_SMOOTH, GL_NORMALIZE,    GL_CULL_FACE};
    std::vector<double> enabled;
    for (GLenum c : capabilities) enabled.push_back(glIsEnabled(c));
    s.push_back({"enables", enabled});
    s.push_back({"rasterizer discard", {double(glIsEnabled(GL_RASTERIZER_DISCARD))}});
    for (GLenum face : {GL_FRONT, GL_BACK}) {
        const std::string name = face == GL_FRONT ? "front " : "back ";
        s.push_back({name + "ambient", MaterialValues(face, GL_AMBIENT, 4)});
        s.push_back({name + "diffuse", MaterialValues(face, GL_DIFFUSE, 4)});
        s.push_back({name + "specular", MaterialValues(face, GL_SPECULAR, 4)});
        s.push_back({name + "emission", MaterialValues(face, GL_EMISSION, 4)});
        s.push_back({name + "shininess", MaterialValues(face, GL_SHININESS, 1)});
    }
    s.push_back({"current colour", Doubles(GL_CURRENT_COLOR, 4)});
    s.push_back({"current normal", Doubles(GL_CURRENT_NORMAL, 3)});
    s.push_back({"current texture coordinates", Doubles(GL_CURRENT_TEXTURE_COORDS, 4)});
    s.push_back({"light model ambient", Doubles(GL_LIGHT_MODEL_AMBIENT, 4)});
    s.push_back({"light model colour control", Doubles(GL_LIGHT_MODEL_COLOR_CONTROL, 1)});
    s.push_back({"colour material face and parameter",
                 {Doubles(GL_COLOR_MATERIAL_FACE, 1)[0], Doubles(GL_COLOR_MATERIAL_PARAMETER, 1)[0]}});
    s.push_back({"clear colour", Doubles(GL_COLOR_CLEAR_VALUE, 4)});
    s.push_back({"blend factors", {Doubles(GL_BLEND_SRC, 1)[0], Doubles(GL_BLEND_DST, 1)[0]}});
    s.push_back({"fog colour", Doubles(GL_FOG_COLOR, 4)});
    s.push_back({"fog start, end, mode",
                 {Doubles(GL_FOG_START, 1)[0], Doubles(GL_FOG_END, 1)[0], Doubles(GL_FOG_MODE, 1)[0]}});
    GLint texture = 0;
    glGetIntegerv(GL_TEXTURE_BINDING_2D, &texture);
    s.push_back({"texture bound", {double(texture != 0)}});
    s.push_back({"error", {double(glGetError())}});
    return s;
}

// Prints the state as the table below is written, to record it anew.
void PrintGLState(const GLState& state) {
    for (const StateEntry& e : state) {
        std::printf("    {\"%s\", {", e.name.c_str());
        for (size_t i = 0; i < e.values.size(); ++i) std::printf("%s%.9g", i ? ", " : "", e.values[i]);
        std::printf("}},\n");
    }
}

class DemoFirstShownFrame : public DemoFormFixture {
protected:
    void PrepareDirectory() override { std::filesystem::copy_file(VEXLOR_DEMO_TEXTURE, scratch / "tekstura.bmp"); }

    // The start-up of a user who waits before the window shows: the spin
    // turns the scene, a key steps the ambient light (which places the lights
    // through the last frame's matrix), another switches fog on; then the
    // window appears. The state is read as its first frame begins.
    GLState FirstShownFrameState() {
        for (int i = 0; i < 25; ++i) form->TimerTick(form);
        Press(VK_OEM_PLUS);
        Press('M');
        form->FTimer->SetEnabled(false);  // the state, not the clock, decides
        GLState state;
        form->beforeFrame = [&] {
            if (state.empty() && form->Visible()) state = ReadGLState();
        };
        form->Show();
        Application->ProcessMessages();
        form->beforeFrame = nullptr;
        return state;
    }
};

// Read back from the program as it was when it drew and swapped every frame,
// shown or not (on SDL's offscreen driver: a client area of the form
// resource's full size). The switch that drops the primitives of a frame
// nobody sees is off again by then, as it always was.
const GLState kExpected = {
    {"render mode", {7168}},
    {"matrix mode", {5888}},
    {"model-view matrix", {0.906307757, 0, -0.42261827, 0, 0.0184343476, 0.999048233, 0.0395325869, 0, 0.422216028, -0.0436193831, 0.905445158, 0, 0, 0, -10, 1}},
    {"projection matrix", {3, 0, 0, 0, 0, 5.22000027, 0, 0, 0, 0, -1.00601816, -1, 0, 0, -0.601805449, 0}},
    {"texture matrix", {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1}},
    {"viewport", {0, 0, 870, 500}},
    {"light 0 enabled", {0}},
    {"light 0 position", {0, 0, 1, 0}},
    {"light 0 spot direction", {0, 0, -1}},
    {"light 0 ambient", {0, 0, 0, 1}},
    {"light 0 diffuse", {1, 1, 1, 1}},
    {"light 0 specular", {1, 1, 1, 1}},
    {"light 0 spot cutoff and exponent", {180, 0}},
    {"light 1 enabled", {1}},
    {"light 1 position", {0, 0, 1, 0}},
    {"light 1 spot direction", {0, 0, -1}},
    {"light 1 ambient", {0, 0, 0, 1}},
    {"light 1 diffuse", {0.5, 0.5, 0.5, 1}},
    {"light 1 specular", {0, 0, 0, 1}},
    {"light 1 spot cutoff and exponent", {180, 0}},
    {"light 2 enabled", {0}},
    {"light 2 position", {0, 0, 1, 0}},
    {"light 2 spot direction", {0, 0, -1}},
    {"light 2 ambient", {0, 0, 0, 1}},
    {"light 2 diffuse", {0, 0, 0, 1}},
    {"light 2 specular", {0, 0, 0, 1}},
    {"light 2 spot cutoff and exponent", {180, 0}},
    {"light 3 enabled", {0}},
    {"light 3 position", {0, 0, 1, 0}},
    {"light 3 spot direction", {0, 0, -1}},
    {"light 3 ambient", {0, 0, 0, 1}},
    {"light 3 diffuse", {0, 0, 0, 1}},
    {"light 3 specular", {0, 0, 0, 1}},
    {"light 3 spot cutoff and exponent", {180, 0}},
    {"light 4 enabled", {1}},
    {"light 4 position", {4.037817, -10.4266758, -1.34087372, 1}},
    {"light 4 spot direction", {0, 0, -1}},
    {"light 4 ambient", {0, 0, 0, 1}},
    {"light 4 diffuse", {0.300000012, 0.300000012, 0.300000012, 1}},
    {"light 4 specular", {1, 1, 1, 1}},
    {"light 4 spot cutoff and exponent", {60, 0}},
    {"light 5 enabled", {0}},
    {"light 5 position", {0, 0, 1, 0}},
    {"light 5 spot direction", {0, 0, -1}},
    {"light 5 ambient", {0, 0, 0, 1}},
    {"light 5 diffuse", {0, 0, 0, 1}},
    {"light 5 specular", {0, 0, 0, 1}},
    {"light 5 spot cutoff and exponent", {180, 0}},
    {"light 6 enabled", {0}},
    {"light 6 position", {0, 0, 1, 0}},
    {"light 6 spot direction", {0, 0, -1}},
    {"light 6 ambient", {0, 0, 0, 1}},
    {"light 6 diffuse", {0, 0, 0, 1}},
    {"light 6 specular", {0, 0, 0, 1}},
    {"light 6 spot cutoff and exponent", {180, 0}},
    {"light 7 enabled", {0}},
    {"light 7 position", {0, 0, 1, 0}},
    {"light 7 spot direction", {0, 0, -1}},
    {"light 7 ambient", {0, 0, 0, 1}},
    {"light 7 diffuse", {0, 0, 0, 1}},
    {"light 7 specular", {0, 0, 0, 1}},
    {"light 7 spot cutoff and exponent", {180, 0}},
    {"enables", {1, 1, 1, 1, 1, 0, 0, 0, 0, 0, 0}},
    {"rasterizer discard", {0}},
    {"front ambient", {1, 1, 1, 1}},
    {"front diffuse", {1, 1, 1, 1}},
    {"front specular", {0, 0, 0, 1}},
    {"front emission", {0, 0, 0, 1}},
    {"front shininess", {0}},
    {"back ambient", {1, 1, 1, 1}},
    {"back diffuse", {1, 1, 1, 1}},
    {"back specular", {0, 0, 0, 1}},
    {"back emission", {0, 0, 0, 1}},
    {"back shininess", {0}},
    {"current colour", {1, 1, 1, 1}},
    {"current normal", {0, -1, 0}},
    {"current texture coordinates", {0, 1, 0, 1}},
    {"light model ambient", {0.50999999, 0.50999999, 0.50999999, 1}},
    {"light model colour control", {33273}},
    {"colour material face and parameter", {1032, 5634}},
    {"clear colour", {0, 0, 0, 0}},
    {"blend factors", {770, 771}},
    {"fog colour", {1, 1, 1, 1}},
    {"fog start, end, mode", {0, 100, 9729}},
    {"texture bound", {1}},
    {"error", {0}},
};

TEST_F(DemoFirstShownFrame, StartsFromTheStateOfARunThatDrewEveryFrame) {
    const GLState state = FirstShownFrameState();
    if (std::getenv("VEXLOR_PRINT_GL_STATE")) PrintGLState(state);
    ASSERT_FALSE(state.empty()) << "no frame was drawn once the window was shown";
    ASSERT_EQ(state.size(), kExpected.size());
    for (size_t i = 0; i < state.size(); ++i) {
        const StateEntry& got = state[i];
        const StateEntry& want = kExpected[i];
        ASSERT_EQ(got.name, want.name);
        ASSERT_EQ(got.values.size(), want.values.size()) << got.name;
        for (size_t k = 0; k < got.values.size(); ++k)
            EXPECT_NEAR(got.values[k], want.values[k], 1e-6 * std::max(1.0, std::fabs(want.values[k])))
                << got.name << " [" << k << "]";
    }
}

}  // namespace
