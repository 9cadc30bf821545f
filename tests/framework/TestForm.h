// A minimal viewer for the framework's tests: it counts frames, notes whether
// texturing was on while its scene was drawn, and opens up TVexlor's state.
#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <vector>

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

// One fresh application and form per test, current and ready; boxes are
// caught.
class FormFixture : public testing::Test {
protected:
    void SetUp() override {
        form = std::make_unique<TTestForm>(nullptr);
        form->frames = 0;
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
};
