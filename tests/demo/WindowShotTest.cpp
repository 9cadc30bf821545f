// The saved frame against a screenshot of the window, on a real X server with
// a window manager (scripts/with-x.sh): what SaveFrame writes is what the
// window shows, taken by the X server's own screenshot (ImageMagick's import,
// found by its title with xdotool).
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <thread>
#include <chrono>

#include "DemoForm.h"

using namespace vexlor;

namespace {

// The command's standard output, trailing newline dropped.
std::string Output(const std::string& command) {
    std::string out;
    if (FILE* pipe = popen(command.c_str(), "r")) {
        char buffer[256];
        while (std::fgets(buffer, sizeof buffer, pipe)) out += buffer;
        pclose(pipe);
    }
    while (!out.empty() && (out.back() == '\n' || out.back() == '\r')) out.pop_back();
    return out;
}

class WindowShot : public DemoFormFixture {
protected:
    void PrepareDirectory() override { std::filesystem::copy_file(VEXLOR_DEMO_TEXTURE, scratch / "tekstura.bmp"); }
};

TEST_F(WindowShot, TheSavedFrameIsTheWindowsScreenshot) {
    ASSERT_TRUE(Application->ScreenSeen()) << "run under scripts/with-x.sh";
    form->FTimer->SetEnabled(false);  // a still view, for both pictures
    form->SetCaption("window shot");
    form->Show();
    // Mapped, framed and painted: the window manager's answers come in.
    for (int i = 0; i < 20; ++i) {
        Application->ProcessMessages();
        std::this_thread::sleep_for(std::chrono::milliseconds(25));
    }
    form->SetCamera(TCamera{10, 30, 20, 0, 0, 0, 0});  // three faces of the cube
    Application->ProcessMessages();
    const std::string saved = (scratch / "saved.png").string(), shot = (scratch / "shot.png").string();
    std::string why;
    ASSERT_TRUE(form->SaveFrame(saved, &why)) << why;
    const std::string window = Output("xdotool search --name '^window shot$' | head -1");
    ASSERT_FALSE(window.empty()) << "the window is found by its title";
    ASSERT_EQ(std::system(("import -window " + window + " " + shot).c_str()), 0);
    EXPECT_EQ(Output("identify -format '%wx%h' " + saved), Output("identify -format '%wx%h' " + shot));
    // Pixels further apart than 4 % in any channel; the window manager's
    // frame is outside the client area either picture shows.
    const std::string differing = Output("compare -metric AE -fuzz 4% " + saved + " " + shot + " null: 2>&1");
    const double pixels = form->ClientWidth() * static_cast<double>(form->ClientHeight());
    EXPECT_LT(std::atof(differing.c_str()), pixels * 0.01) << differing << " of " << pixels << " pixels differ";
    // And the picture is not empty: the cube is there.
    EXPECT_NE(Output("convert " + saved + " -format '%[fx:int(255*mean)]' info:"), "0");
}

}  // namespace
