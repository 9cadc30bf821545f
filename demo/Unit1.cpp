// Unit1.cpp: the program's entry and its one window, the demo form.
#include "Unit1.h"

#include <GL/gl.h>
#include <GL/glu.h>

#include <cstdio>
#include <cstdlib>
#include <string>

#include "Camera.h"
#include "CubeGeometry.h"
#include "MipmapFit.h"
#include "Teksturowanie.h"

using namespace vexlor;


TForm1* Form1 = nullptr;

namespace {
AnsiString& PicturePathSetting() {
    static AnsiString path = "tekstura.bmp";
    return path;
}
}  // namespace

void SetPicturePath(const AnsiString& Path) { PicturePathSetting() = Path; }
const AnsiString& PicturePath() { return PicturePathSetting(); }

namespace {
AnsiString& ScreenshotPathSetting() {
    static AnsiString path;
    return path;
}
}  // namespace

void SetScreenshotPath(const AnsiString& Path) { ScreenshotPathSetting() = Path; }
const AnsiString& ScreenshotPath() { return ScreenshotPathSetting(); }

namespace {

const GLfloat kSpecularOn[4] = {1, 1, 1, 1};
const GLfloat kSpecularOff[4] = {0, 0, 0, 1};
const GLfloat kLight1Diffuse[4] = {0.5f, 0.5f, 0.5f, 1};
const GLfloat kLight4Diffuse[4] = {0.3f, 0.3f, 0.3f, 1};
const GLfloat kLight4Specular[4] = {1, 1, 1, 1};
// w = 1: a positional light, 10 units below and in front of the origin.
const GLfloat kLight4Position[4] = {0, -10, 10, 1};

constexpr double kAmbientStep = 0.01;
// An arrow key moves the scene as far as 7.5 pixels of a right drag.
constexpr double kArrowStep = 0.1;
// The spin Q starts when nothing was spinning: the one of start-up.
constexpr float kStartSpeedPhi = 10, kStartSpeedTheta = 1, kStartDamping = 0;

const char* const kHelpText =
    "\n\n+/- - Jasność światła otoczenia\nstrzałki - ruch obiektu\n\nQ - Animacja\nB - Alpha blending\n"
    "A - Antyaliasing\nM - Mgła\nN - Nieruchomy pokój";

// "+" is the shifted character of its key on many layouts (Shift and "="
// on a US or Polish keyboard): typed so, it is still the plus key.
bool IsTypedPlus(WORD key, TShiftState shift) { return key == VK_OEM_PLUS && shift == (TShiftState() << ssShift); }

void Toggle(GLenum capability) {
    if (glIsEnabled(capability)) glDisable(capability);
    else glEnable(capability);
}

}  // namespace

const TFormResource& TForm1::FormResource() {
    static const TFormResource resource = [] {
        TFormResource r;
        r.Name = "Form1";
        r.Left = 193;
        r.Top = 169;
        r.Width = 870;
        r.Height = 500;
        r.Caption = "Form1";
        r.Color = clBtnFace;
        r.KeyPreview = true;
        r.BindEvents = BindOnKeyDown(&TForm1::FormKeyDown);
        return r;
    }();
    return resource;
}

TForm1::TForm1(TComponent* Owner, const TFormResource& Resource) : TVexlor(Owner, &Resource) {
    SetKolorTla(0);
    FShowInfo = false;
    SetMgla(false);
    FNieruchomyPokoj = false;
    SetNatezenieSwiatlaOtoczenia(0.5f);
    StartSpinAndTexture();
}

// The constant spin the demo shows from start-up (undamped, so every later
// drag-started spin keeps its speed too), then the picture: the working
// directory's unless the command line named one.
void TForm1::StartSpinAndTexture() {
    StartRotation(kStartSpeedPhi, kStartSpeedTheta, kStartDamping);
    if (HasGraphics()) glEnable(GL_TEXTURE_2D);
    int width = 0, height = 0;
    unsigned int* pixels = LoadTexture(PicturePath(), width, height);
    if (!pixels) return;  // the loader has said so; the cube stays untextured
    // Read as the program always does, but nowhere to show it, or nobody to
    // show it to: GLU takes seconds to scale a big picture, and an ending
    // signal that came meanwhile must not wait for it.
    if (!HasGraphics() || EndingSignalReceived()) {
        delete[] pixels;
        return;
    }
    // At the size GLU would scale it to, on several threads: GLU, whose own
    // scaling takes most of a second for a photo, then has only the smaller
    // levels to make. The picture's buffer goes as soon as the copy exists.
    pixels = demo::FitForMipmaps(pixels, width, height);
    // The one texture object stays bound for the life of the context. Only
    // level 0 is sampled, though GLU builds every level.
    GLuint texture = 0;
    glGenTextures(1, &texture);
    glBindTexture(GL_TEXTURE_2D, texture);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    gluBuild2DMipmaps(GL_TEXTURE_2D, 3, width, height, GL_RGBA, GL_UNSIGNED_BYTE, pixels);
    delete[] pixels;
}

// ---- the scene --------------------------------------------------------------

void TForm1::DrawScene() {
    glMaterialfv(GL_FRONT, GL_SPECULAR, kSpecularOn);
    glMateriali(GL_FRONT, GL_SHININESS, 100);
    // The highlight is added after texturing, so it stays white over the picture.
    glLightModeli(GL_LIGHT_MODEL_COLOR_CONTROL, GL_SEPARATE_SPECULAR_COLOR);
    glColor4ub(255, 255, 255, 255);
    DrawCube(1.0f);
    glLightModeli(GL_LIGHT_MODEL_COLOR_CONTROL, GL_SINGLE_COLOR);
    glMaterialfv(GL_FRONT, GL_SPECULAR, kSpecularOff);
    glMateriali(GL_FRONT, GL_SHININESS, 0);
}

void TForm1::DrawCube(float HalfSize) {
    glBegin(GL_QUADS);
    for (const demo::CubeFace& face : demo::kCubeFaces) {
        glNormal3f(face.nx, face.ny, face.nz);
        for (const demo::CubeVertex& v : face.v) {
            glTexCoord2f(v.s, v.t);
            glVertex3f(v.x * HalfSize, v.y * HalfSize, v.z * HalfSize);
        }
    }
    glEnd();
}

void TForm1::SetupLights() {
    SetupLight1();
    SetupSpotLight4();
}

void TForm1::SetupLight1() {
    glLightfv(GL_LIGHT1, GL_DIFFUSE, kLight1Diffuse);
    glEnable(GL_LIGHT1);
}

// The position goes through the model-view matrix current now, so the light
// keeps its place relative to the camera until the next set-up.
void TForm1::SetupSpotLight4() {
    glLightfv(GL_LIGHT4, GL_POSITION, kLight4Position);
    glLightfv(GL_LIGHT4, GL_DIFFUSE, kLight4Diffuse);
    glLightfv(GL_LIGHT4, GL_SPECULAR, kLight4Specular);
    glLightf(GL_LIGHT4, GL_SPOT_CUTOFF, 60);
    glEnable(GL_LIGHT4);
}

// ---- keys and the help box ----------------------------------------------------

void TForm1::FormKeyDown(TObject* /*Sender*/, WORD& Key, TShiftState Shift) {
    // With any key or button held no key has a command (but "+" typed with
    // Shift); the frame is drawn all the same. Without a rendering context
    // there is nothing to switch.
    if ((Shift.Empty() || IsTypedPlus(Key, Shift)) && HasGraphics()) {
        if (Key >= '0' && Key <= '7') {
            Toggle(GL_LIGHT0 + (Key - '0'));
        } else {
            switch (Key) {
            case VK_OEM_PLUS:
            case VK_ADD:
                SetNatezenieSwiatlaOtoczenia(static_cast<float>(FNatezenieSwiatlaOtoczenia + kAmbientStep));
                break;
            case VK_OEM_MINUS:
            case VK_SUBTRACT:
                SetNatezenieSwiatlaOtoczenia(static_cast<float>(FNatezenieSwiatlaOtoczenia - kAmbientStep));
                break;
            case VK_LEFT: MoveScene(-kArrowStep, 0); break;
            case VK_RIGHT: MoveScene(kArrowStep, 0); break;
            case VK_UP: MoveScene(0, kArrowStep); break;
            case VK_DOWN: MoveScene(0, -kArrowStep); break;
            case 'Q': ToggleAnimation(); break;
            case 'A':
                // The point setting alone decides; the three always switch together.
                if (glIsEnabled(GL_POINT_SMOOTH)) {
                    glDisable(GL_POINT_SMOOTH);
                    glDisable(GL_LINE_SMOOTH);
                    glDisable(GL_POLYGON_SMOOTH);
                } else {
                    glEnable(GL_POINT_SMOOTH);
                    glEnable(GL_LINE_SMOOTH);
                    glEnable(GL_POLYGON_SMOOTH);
                }
                break;
            case 'B': Toggle(GL_BLEND); break;
            case 'M': SetMgla(!GetMgla()); break;
            case 'N': FNieruchomyPokoj = !FNieruchomyPokoj; break;
            case 'T': Toggle(GL_TEXTURE_2D); break;
            default: break;
            }
        }
    }
    DrawFrame();
}

// As a right drag moves the scene and its release keeps the move: the
// committed offset takes it, and the camera caption shows it.
void TForm1::MoveScene(double DX, double DY) {
    FX = StoredSum(FX, DX);
    FY = StoredSum(FY, DY);
    if (FShowInfo) ShowCameraInfo();
}

// Stopping keeps the speeds, so that the next Q resumes the same spin; with
// nothing to resume (a click stopped the spin) the start-up spin begins.
void TForm1::ToggleAnimation() {
    if (FTimer->Enabled()) FTimer->SetEnabled(false);
    else if (FSpeedPhi != 0 || FSpeedTheta != 0) FTimer->SetEnabled(true);
    else StartRotation(kStartSpeedPhi, kStartSpeedTheta, kStartDamping);
}

void TForm1::ShowAbout() {
    const AnsiString text = AboutText() + kHelpText;
    MessageBoxA(Handle(), text.c_str(), "TVexlor", MB_ICONINFORMATION);
}

// ---- the entry ------------------------------------------------------------------

namespace {

// The one line the program says of a display it cannot have; exit code 1.
int SayDisplayFailure() {
    std::fprintf(stderr, "%s\n", Application->Failure().Line(Application->Title()).c_str());
    return 1;
}

// What a display nobody sees is, for the program's line about it.
std::string UnseenDisplay() {
    const char* driver = std::getenv("SDL_VIDEODRIVER");
    return driver && *driver ? std::string(" (SDL_VIDEODRIVER=") + driver + ")" : std::string();
}

// --screenshot: the window is shown and its first frame drawn, as at any
// start, then saved; nothing waits for input, so a window manager or a screen
// anybody sees is not needed.
int SaveFirstFrame() {
    const std::string program = Application->Title();
    if (!Form1->HasGraphics()) {
        std::fprintf(stderr, "%s: no OpenGL on this display%s: cannot save %s\n", program.c_str(),
                     UnseenDisplay().c_str(),
                     ScreenshotPath().c_str());
        return 1;
    }
    // The spin may tick while the window comes up (a window manager's answers
    // take their time): what is saved is the view of the first frame.
    const TCamera firstView = Form1->Camera();
    Form1->Show();
    Application->ProcessMessages();
    Form1->SetCamera(firstView);
    std::string why;
    if (!Form1->SaveFrame(ScreenshotPath(), &why)) {
        std::fprintf(stderr, "%s: cannot save the screenshot %s: %s\n", program.c_str(), ScreenshotPath().c_str(),
                     why.c_str());
        return 1;
    }
    return 0;
}

// A run nobody sees (a CI job's, on SDL's offscreen or dummy driver) waits
// for nothing: without OpenGL it says so and ends with 1; with it, the
// window's first frame is drawn and the program ends with 0.
int RunUnseen() {
    if (!Form1->HasGraphics()) {
        std::fprintf(stderr, "%s: no OpenGL on this display%s\n", Application->Title().c_str(),
                     UnseenDisplay().c_str());
        return 1;
    }
    Form1->Show();
    Application->ProcessMessages();
    std::fprintf(stderr, "%s: nobody can see the window on this display%s: its first frame was drawn, and the "
                         "program ends (--screenshot FILE saves it)\n",
                 Application->Title().c_str(), UnseenDisplay().c_str());
    return 0;
}

}  // namespace

// Once the command line has been read (Main.cpp) the program ends with the
// application's exit code: 0, or 1 when it has no display or the display went
// away; an exception that escapes is shown to the user first. The application lives on this function's stack, so nothing
// of the window system is left for static destructors.
int ProgramEntry() {
    TApplication application;
    try {
        try {
            // The picture is read while the window system starts and the
            // window and its context are made; the form's construction takes
            // it from there. Without a display the program ends at once: the
            // reading is dropped unwaited for.
            PrefetchTexture(PicturePath());
            if (!Application->Initialize()) return SayDisplayFailure();
            Application->CreateForm(Form1);
            if (!ScreenshotPath().empty()) return SaveFirstFrame();
            if (!Application->ScreenSeen()) return RunUnseen();
            Application->Run();
        } catch (Exception& exception) {
            Application->ShowException(&exception);
        } catch (...) {
            try {
                throw Exception("");
            } catch (Exception& exception) {
                Application->ShowException(&exception);
            }
        }
    } catch (...) {
        // Showing the exception failed as well; the program still ends normally.
    }
    if (Application->Failure()) SayDisplayFailure();
    return Application->ExitCode();
}
