// The demo form as the tests drive it: created as the program creates it, in a
// scratch working directory (so without its picture unless a test puts one
// there), with its frames counted and its state opened up.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <memory>

#include "Unit1.h"
#include "VexlorTestSupport.h"

using namespace vexlor;

class TProbeForm1 : public TForm1 {
public:
    using TForm1::TForm1;
    void DrawFrame() override {
        ++frames;
        if (beforeFrame) beforeFrame();
        TForm1::DrawFrame();
    }
    int frames = 0;
    std::function<void()> beforeFrame;  // runs as each frame begins

    using TForm1::AboutText;
    using TForm1::FDamping;
    using TForm1::FFullScreen;
    using TForm1::FNatezenieSwiatlaOtoczenia;
    using TForm1::FNieruchomyPokoj;
    using TForm1::FPhi;
    using TForm1::FSpeedPhi;
    using TForm1::FSpeedTheta;
    using TForm1::FShowInfo;
    using TForm1::FTheta;
    using TForm1::FTimer;
    using TForm1::FX;
    using TForm1::FY;
    using TForm1::TimerTick;
};

class DemoFormFixture : public testing::Test {
protected:
    void SetUp() override {
        previous = std::filesystem::current_path();
        scratch = std::filesystem::temp_directory_path() /
                  ("vexlor-demo-" + std::to_string(::getpid()) + "-" +
                   testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::create_directories(scratch);
        std::filesystem::current_path(scratch);
        PrepareDirectory();
        Application->CreateForm(form);
        startupBoxes = boxes.boxes;
        boxes.boxes.clear();
        form->frames = 0;
    }
    void TearDown() override {
        delete form;
        std::filesystem::current_path(previous);
        std::filesystem::remove_all(scratch);
    }
    virtual void PrepareDirectory() {}

    void Send(TMessage m) { form->WndProc(m); }
    void Press(WORD key, TShiftState shift = {}) { vexlor_test::Deliver(*form, vexlor_test::KeyDown(key), shift); }

    TApplication application;  // first in, last out
    vexlor_test::BoxRecorder boxes;
    std::vector<vexlor_test::Box> startupBoxes;
    TProbeForm1* form = nullptr;
    std::filesystem::path previous, scratch;
};
