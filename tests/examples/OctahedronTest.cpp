// The octahedron example's light, where the user sees it: it stays in one
// place relative to the viewer whatever sets the lighting up again after the
// scene has turned (Enter, a resize, the ambient light).
#include <functional>
#include <memory>
#include <string>

#include "OctahedronForm.h"
#include "VexlorTestSupport.h"

using namespace vexlor;
using namespace vexlor_test;

namespace {

using Floats = std::array<GLfloat, 4>;
// Where the example puts its light, in eye coordinates: from the upper left,
// behind the viewer.
const Floats kLightFromViewer{-3, 4, 5, 0};

class OctahedronFixture : public testing::Test {
protected:
    void SetUp() override { form = std::make_unique<TOctahedronForm>(nullptr); }
    void TearDown() override { form.reset(); }
    void Send(TMessage m) { form->WndProc(m); }
    // A left drag, as a user turns the scene, drawn at each move.
    void TurnTheScene() {
        Send(Msg(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(100, 100)));
        Send(Move(MK_LBUTTON, 250, 140));
        Send(Move(MK_LBUTTON, 400, 180));  // 60 degrees about y, 16 about x
        Send(Msg(WM_LBUTTONUP, 0, MAKELPARAM(400, 180)));
    }

    TApplication application;  // first in, last out
    BoxRecorder boxes;
    std::unique_ptr<TOctahedronForm> form;
};

TEST_F(OctahedronFixture, TheLightStaysWithTheViewerWhateverSetsTheLightingUpAgain) {
    ASSERT_TRUE(boxes.boxes.empty());
    EXPECT_EQ(LightFloats4(GL_LIGHT0, GL_POSITION), kLightFromViewer) << "after construction";

    struct Case {
        std::string name;
        std::function<void()> setUpAgain;
    };
    const Case cases[] = {
        {"Enter", [this] { Send(KeyDown(VK_RETURN)); }},
        {"Enter twice",
         [this] {
             Send(KeyDown(VK_RETURN));
             Send(KeyDown(VK_RETURN));
         }},
        {"a resize", [this] { Send(Msg(WM_SIZE, SIZE_RESTORED, MAKELPARAM(640, 480))); }},
        {"the ambient light", [this] { form->SetNatezenieSwiatlaOtoczenia(0.5f); }},
    };
    for (const Case& c : cases) {
        TurnTheScene();
        c.setUpAgain();
        EXPECT_EQ(LightFloats4(GL_LIGHT0, GL_POSITION), kLightFromViewer) << "after the scene turned, then " << c.name;
        EXPECT_TRUE(Enabled(GL_LIGHT0)) << c.name;
    }
}

}  // namespace
