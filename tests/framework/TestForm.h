// A minimal viewer for the framework's tests: it counts frames, notes whether
// texturing was on while its scene was drawn, and opens up TVexlor's state.
#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <vector>

#include "NullBackend.h"
#include "OffscreenContext.h"
#include "Vexlor.h"
#include "VexlorTestSupport.h"

using namespace vexlor;

class TTestForm : public TVexlor {
public:
    explicit TTestForm(TComponent* Owner) : TVexlor(Owner) {}

    void DrawScene() override {
        ++frames;
        textureOnInScene = glIsEnabled(GL_TEXTURE_2D) == GL_TRUE;
        texturedScenes.push_back(textureOnInScene);
        if (scene) scene();
    }
    void SetupLights() override { ++lightSetups; }

    int frames = 0;
    int lightSetups = 0;
    bool textureOnInScene = false;
    std::vector<bool> texturedScenes;  // one entry per scene drawn
    std::function<void()> scene;       // what DrawScene draws; nothing when empty

    using TVexlor::AboutText;
    using TVexlor::DrawFrame;
    using TVexlor::FDamping;
    using TVexlor::FDeviceContext;
    using TVexlor::FDragPhi;
    using TVexlor::FDragTheta;
    using TVexlor::FDragX;
    using TVexlor::FDragY;
    using TVexlor::FFullScreen;
    using TVexlor::FInertia;
    using TVexlor::FLastMouseX;
    using TVexlor::FLastMouseY;
    using TVexlor::FMouseStartX;
    using TVexlor::FMouseStartY;
    using TVexlor::FNatezenieSwiatlaOtoczenia;
    using TVexlor::FPhi;
    using TVexlor::FR;
    using TVexlor::FRenderContext;
    using TVexlor::FShowInfo;
    using TVexlor::FSpeedPhi;
    using TVexlor::FSpeedTheta;
    using TVexlor::FTheta;
    using TVexlor::FTimer;
    using TVexlor::FX;
    using TVexlor::FY;
    using TVexlor::SetupView;
    using TVexlor::ShowCameraInfo;
    using TVexlor::TimerTick;
};

// One fresh application and form per test, current, on the screen (frames
// of a window off the screen draw no scene) and ready; boxes are caught.
class FormFixture : public testing::Test {
protected:
    void SetUp() override {
        form = std::make_unique<TTestForm>(nullptr);
        constructionFrames = form->frames;
        ShowForm();
    }
    void TearDown() override { form.reset(); }
    void Send(TMessage m) { form->WndProc(m); }
    // Puts the window on the screen, where frames are drawn and shown, and
    // lets it take its first frames.
    void ShowForm() {
        form->Show();
        Application->ProcessMessages();
        form->frames = 0;
        form->texturedScenes.clear();
    }

    TApplication application;  // first in, last out
    vexlor_test::BoxRecorder boxes;
    std::unique_ptr<TTestForm> form;
    int constructionFrames = 0;  // scenes the construction drew
};

// One fresh form per test on the null backend, shown and ready: its window is
// a record the test can take off the screen in any way (hidden, minimised)
// and whose swaps and window commands the backend counts and logs, while its
// GL calls land in a real context of the test's own.
class NullFormFixture : public testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(gl.Ready()) << SDL_GetError();
        ASSERT_TRUE(Application->Initialize());
        form = std::make_unique<TTestForm>(nullptr);
        form->Show();
        Application->ProcessMessages();
        window = backend.WindowOf(form->Handle());
        ASSERT_NE(window, nullptr);
    }
    void TearDown() override { form.reset(); }
    void Send(TMessage m) { form->WndProc(m); }
    // The operations the backend was asked for since the mark.
    std::vector<std::string> CallsSince(std::size_t mark) const {
        return {backend.calls.begin() + static_cast<std::ptrdiff_t>(mark), backend.calls.end()};
    }

    vexlor_test::NullApplication app;  // first in, last out
    vexlor_test::NullBackend& backend = *app.backend;
    vexlor_test::OffscreenContext gl{320, 240};
    vexlor_test::BoxRecorder boxes;
    std::unique_ptr<TTestForm> form;
    vexlor_test::NullWindow* window = nullptr;
};
