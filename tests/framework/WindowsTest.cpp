// Several viewer windows in one program, on SDL's offscreen driver: each
// window's pixels show its own scene (its own background and its own object),
// through resizes and closes in any order, with the main form ending the
// program as with one window.
#include <GL/gl.h>

#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "TestForm.h"

using namespace vexlor;
using namespace vexlor_test;

namespace {

// A viewer whose scene is a square of one colour in front of the camera,
// over its own background.
class TSquareForm : public TVexlor {
public:
    TSquareForm(TComponent* Owner, TColor Background, Rgb Square) : TVexlor(Owner), square(Square) {
        SetKolorTla(Background);
    }
    void DrawScene() override {
        glDisable(GL_LIGHTING);
        glColor3ub(static_cast<GLubyte>(square.r), static_cast<GLubyte>(square.g), static_cast<GLubyte>(square.b));
        glBegin(GL_QUADS);
        glVertex3f(-1, -1, 0);
        glVertex3f(1, -1, 0);
        glVertex3f(1, 1, 0);
        glVertex3f(-1, 1, 0);
        glEnd();
    }
    Rgb square;
};

struct Look {
    Rgb background, square;
};

bool Near(Rgb a, Rgb b) { return std::abs(a.r - b.r) <= 2 && std::abs(a.g - b.g) <= 2 && std::abs(a.b - b.b) <= 2; }

std::string Text(Rgb c) {
    return "(" + std::to_string(c.r) + ", " + std::to_string(c.g) + ", " + std::to_string(c.b) + ")";
}

// What the form's window shows now: a corner and the centre of its last frame.
Look Shown(TVexlor& form) {
    EXPECT_TRUE(form.MakeContextCurrent());
    return {PixelAt(1, 1), PixelAt(form.ClientWidth() / 2, form.ClientHeight() / 2)};
}

void ExpectShows(TVexlor& form, const char* name, Rgb background, Rgb square) {
    const Look look = Shown(form);
    EXPECT_TRUE(Near(look.background, background)) << name << "'s corner is " << Text(look.background);
    EXPECT_TRUE(Near(look.square, square)) << name << "'s centre is " << Text(look.square);
}

const Rgb kRed{255, 0, 0}, kGreen{0, 255, 0}, kBlue{0, 0, 255}, kWhite{255, 255, 255}, kYellow{255, 255, 0},
    kBlack{0, 0, 0};

class ViewerWindows : public testing::Test {
protected:
    void SetUp() override {
        Application->CreateForm(main);
        second = new TSquareForm(Application, 0x00FF00, kWhite);  // green, a white square
        third = new TSquareForm(Application, 0x000000, kYellow);  // black, a yellow square
        for (TForm* f : {static_cast<TForm*>(main), static_cast<TForm*>(second), static_cast<TForm*>(third)})
            f->Show();
        Application->ProcessMessages();
    }
    // Each window, drawn again in turn, as the spin or the mouse would.
    void DrawAll() {
        for (TVexlor* f : {static_cast<TVexlor*>(main), static_cast<TVexlor*>(second), static_cast<TVexlor*>(third)})
            if (f->Visible()) f->SetKolorTla(f->KolorTla());
    }

    TApplication application;
    BoxRecorder boxes;
    struct TMain : TSquareForm {
        explicit TMain(TComponent* Owner) : TSquareForm(Owner, 0x0000FF, kBlue) {}  // red, a blue square
    };
    TMain* main = nullptr;
    TSquareForm* second = nullptr;
    TSquareForm* third = nullptr;
};

TEST_F(ViewerWindows, EachWindowShowsItsOwnSceneAfterEveryOthersFrames) {
    ASSERT_TRUE(main->HasGraphics() && second->HasGraphics() && third->HasGraphics());
    EXPECT_TRUE(boxes.boxes.empty());
    DrawAll();
    ExpectShows(*main, "the main window", kRed, kBlue);
    ExpectShows(*second, "the second window", kGreen, kWhite);
    ExpectShows(*third, "the third window", kBlack, kYellow);

    // The second window's frames alone, many of them: the others keep theirs.
    for (int i = 0; i < 5; ++i) second->SetKolorTla(0x00FF00);
    ExpectShows(*main, "the main window", kRed, kBlue);
    ExpectShows(*third, "the third window", kBlack, kYellow);
}

TEST_F(ViewerWindows, AResizedWindowKeepsItsSceneAndLeavesTheOthersAlone) {
    DrawAll();
    second->SetClientWidth(200);
    second->SetClientHeight(120);
    Application->ProcessMessages();  // its WM_SIZE: a new projection and a frame, with its own context
    ASSERT_EQ(second->ClientWidth(), 200);
    GLint viewport[4];
    ASSERT_TRUE(second->MakeContextCurrent());
    glGetIntegerv(GL_VIEWPORT, viewport);
    EXPECT_EQ(viewport[2], 200) << "the resize set the second window's own viewport";
    ASSERT_TRUE(main->MakeContextCurrent());
    glGetIntegerv(GL_VIEWPORT, viewport);
    EXPECT_EQ(viewport[2], 320) << "not the main window's";
    DrawAll();
    ExpectShows(*main, "the main window", kRed, kBlue);
    ExpectShows(*second, "the resized window", kGreen, kWhite);
    ExpectShows(*third, "the third window", kBlack, kYellow);
}

TEST_F(ViewerWindows, WindowsCloseInAnyOrderAndTheMainFormEndsTheProgram) {
    DrawAll();
    third->Close();  // a window that is not the main one is hidden
    Application->ProcessMessages();
    EXPECT_FALSE(third->Visible());
    EXPECT_FALSE(Application->Terminated());
    DrawAll();
    ExpectShows(*main, "the main window", kRed, kBlue);
    ExpectShows(*second, "the second window", kGreen, kWhite);

    // A window deleted (here the second) takes its context with it; the main
    // one draws on with its own.
    delete second;
    second = nullptr;
    main->SetKolorTla(0xFF0000);  // blue now
    ExpectShows(*main, "the main window", kBlue, kBlue);
    main->SetKolorTla(0x0000FF);
    ExpectShows(*main, "the main window", kRed, kBlue);

    main->Close();
    EXPECT_TRUE(Application->Terminated()) << "closing the main form ends the loop";
}

TEST_F(ViewerWindows, AKeyForOneWindowSwitchesItsOwnStateOnly) {
    // The key handler of a form runs with its own context: fog switched by a
    // key of the second window is the second window's.
    second->OnKeyDown = [](TObject*, WORD&, TShiftState) { glEnable(GL_FOG); };
    DrawAll();  // the third window drew last
    Deliver(*second, KeyDown('M'));
    EXPECT_TRUE(second->GetMgla());
    EXPECT_FALSE(main->GetMgla());
    EXPECT_FALSE(third->GetMgla());
}

}  // namespace
