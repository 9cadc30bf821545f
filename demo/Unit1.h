// Unit1.h: the demo form, a textured, lit cube that spins on its own, with
// keys for the lights, fog, blending, antialiasing, texturing and a room box.
#pragma once

#include "Vexlor.h"

using namespace vexlor;

class TForm1 : public TVexlor {
public:
    // The form's design-time properties: position, size, caption, key handler.
    static const TFormResource& FormResource();

    explicit TForm1(TComponent* Owner, const TFormResource& Resource = FormResource());

    void FormKeyDown(TObject* Sender, WORD& Key, TShiftState Shift);

    void DrawScene() override;
    void ShowAbout() override;
    void SetupLights() override;

    void DrawCube(float HalfSize);
    void SetupLight1();
    void SetupSpotLight4();

private:
    void StartSpinAndTexture();
    // The arrow keys and Q.
    void MoveScene(double DX, double DY);
    void ToggleAnimation();
};

extern TForm1* Form1;

// The program's entry: runs the application until the main form closes, and
// gives the program's exit code: 0, or 1 when no display could be opened or
// the display went away.
int ProgramEntry();

// The picture the form shows, read when it is constructed: "tekstura.bmp" in
// the working directory unless the command line named another.
void SetPicturePath(const AnsiString& Path);
const AnsiString& PicturePath();

// Where the program saves its first frame as a PNG file and ends (empty, as
// it starts: it runs as usual).
void SetScreenshotPath(const AnsiString& Path);
const AnsiString& ScreenshotPath();
