// Vexlor.cpp: window and rendering context, projection, frames, lighting and
// fog, the scene properties, mouse camera control and inertial rotation.
//
// Every OpenGL call runs with the form's own rendering context current on the
// GUI thread: the constructor makes it current, and every entry that draws or
// sets GL state (frames, set-ups, messages, the fog switch) makes it current
// again, since another viewer window may have drawn in between. The layer
// answers at once when it is current already. The camera and spin arithmetic
// itself is in Camera.h; the handlers here read and store the fields.
#include "Vexlor.h"

#include "Camera.h"
#include "PngFile.h"

#include <GL/gl.h>
#include <GL/glu.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

namespace vexlor {

namespace {

const char* const kAboutNotice = "Bazowa forma przeglądarek OpenGL";

GLfloat ColorComponent(TColor c, int byte) { return static_cast<GLfloat>((c >> (8 * byte)) & 0xFF) / 255.0f; }

std::string GLText(GLenum name) {
    const GLubyte* text = glGetString(name);
    return text ? reinterpret_cast<const char*>(text) : "";
}

std::string GLUText(GLenum name) {
    const GLubyte* text = gluGetString(name);
    return text ? reinterpret_cast<const char*>(text) : "";
}

}  // namespace

// ---- construction and destruction --------------------------------------------

// The fields' defaults are their initialisers in the class, which run after
// the form's own constructor has applied the form resource, so the defaults win.
TVexlor::TVexlor(TComponent* Owner, const TFormResource* Resource) : TForm(Owner, Resource) {
    FTimer = new TTimer(this);
    FTimer->SetEnabled(false);
    FTimer->SetInterval(10);
    FTimer->OnTimer = [this](TObject* Sender) { TimerTick(Sender); };

    FDeviceContext = GetDC(Handle());
    if (!SetupPixelFormat(FDeviceContext)) ShowMessage("Nie udało się ustalić formatu pikseli");
    FRenderContext = wglCreateContext(FDeviceContext);
    if (!FRenderContext) ShowMessage("Nie udało się pobrać uchwytu kontekstu grafiki");
    FHasGraphics = wglMakeCurrent(FDeviceContext, FRenderContext);
    if (!FHasGraphics) ShowMessage("Inicjacja grafiki OpenGL nie powiodła się");

    SetupView();
    SetCaption("Vexlor, OpenGL " + (FHasGraphics ? GLText(GL_VERSION) : std::string()));
}

TVexlor::~TVexlor() {
    wglMakeCurrent(nullptr, nullptr);
    wglDeleteContext(FRenderContext);
    ReleaseDC(Handle(), FDeviceContext);
    PostQuitMessage(0);
}

bool TVexlor::SetupPixelFormat(HDC dc) {
    PIXELFORMATDESCRIPTOR pfd{};
    pfd.nSize = sizeof(PIXELFORMATDESCRIPTOR);
    pfd.nVersion = 1;
    pfd.dwFlags = PFD_SUPPORT_OPENGL | PFD_DRAW_TO_WINDOW | PFD_DOUBLEBUFFER;
    pfd.iPixelType = PFD_TYPE_RGBA;
    pfd.cColorBits = 32;
    pfd.cDepthBits = 16;
    pfd.iLayerType = PFD_MAIN_PLANE;
    const int format = ChoosePixelFormat(dc, &pfd);
    if (format == 0) return false;
    return SetPixelFormat(dc, format, &pfd);
}

// ---- projection and window commands ------------------------------------------

bool TVexlor::MakeContextCurrent() const { return FHasGraphics && wglMakeCurrent(FDeviceContext, FRenderContext); }

void TVexlor::SetupView() {
    if (!MakeContextCurrent()) return;
    const int width = ClientWidth();
    const int height = ClientHeight();
    // An empty client area (a minimised window) has no shape: the previous
    // projection stays.
    if (width > 0 && height > 0) {
        glViewport(0, 0, width, height);
        glMatrixMode(GL_PROJECTION);
        glLoadIdentity();
        const float r = static_cast<float>(height) / static_cast<float>(width);
        glFrustum(-0.1, 0.1, -0.1 * r, 0.1 * r, 0.3, kFarPlane);
    }
    glMatrixMode(GL_MODELVIEW);
    glEnable(GL_DEPTH_TEST);
    SetupLighting();
}

void TVexlor::ToggleFullScreen() {
    FFullScreen = !FFullScreen;
    ShowWindow(Handle(), FFullScreen ? SW_SHOWMAXIMIZED : SW_RESTORE);
    SetupView();
}

void TVexlor::WndProc(TMessage& Message) {
    // The key event (TForm's handling) may switch GL state of this window's.
    MakeContextCurrent();
    TForm::WndProc(Message);
    switch (Message.Msg) {
    case WM_SIZE:
    case WM_SIZING:
        SetupView();
        DrawFrame();
        break;
    case WM_PAINT: DrawFrame(); break;
    case WM_KEYDOWN:
        switch (Message.WParam) {
        case VK_RETURN: ToggleFullScreen(); break;
        case VK_ESCAPE: Close(); break;
        case VK_F1: ShowAbout(); break;
        default: break;
        }
        break;
    case WM_SYSCOMMAND:
        switch (Message.WParam & 0xFFF0) {
        case SC_MAXIMIZE: FFullScreen = true; break;
        case SC_RESTORE: FFullScreen = false; break;
        default: break;
        }
        break;
    case WM_MOUSEMOVE:
    case WM_LBUTTONDOWN:
    case WM_RBUTTONDOWN:
    case WM_LBUTTONUP:
    case WM_RBUTTONUP:
    case WM_MOUSEWHEEL: HandleMouse(Message); break;
    default: break;
    }
}

AnsiString TVexlor::AboutText() const {
    const bool gl = MakeContextCurrent();
    return AnsiString("Vexlor 1.1\n") + kAboutNotice + "\n\nOpenGL, wersja " + (gl ? GLText(GL_VERSION) : "") +
           "\nGLU, wersja " + (gl ? GLUText(GLU_VERSION) : "");
}

void TVexlor::ShowAbout() { MessageBoxA(Handle(), AboutText().c_str(), "TVexlor", MB_ICONINFORMATION); }

// ---- frames and lighting -------------------------------------------------------

// A frame asked for while the window is off the screen (not shown yet,
// hidden, minimised) sets the state a shown frame sets around its drawing
// (the clear colour, the camera on the model-view matrix, the texturing
// switch), since later set-ups build on it (the lights are placed through the
// matrix the last frame left), but draws nothing: no clear, no scene, room or
// axes, no flush, no swap. Nobody would see it, and drawing it would only
// make the renderer work, a hundred times a second while the spin runs.
void TVexlor::DrawFrame() {
    if (!MakeContextCurrent()) return;
    const bool onScreen = IsWindowVisible(Handle()) && !IsIconic(Handle());
    RenderFrame(onScreen);
    if (!onScreen) return;
    glFlush();
    SwapBuffers(FDeviceContext);
}

// The frame's steps up to the swap, into the back buffer; with onScreen
// false only those that leave state behind.
void TVexlor::RenderFrame(bool onScreen) {
    glClearColor(ColorComponent(FKolorTla, 0), ColorComponent(FKolorTla, 1), ColorComponent(FKolorTla, 2), 0);
    if (onScreen) glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    glLoadIdentity();
    // The room is drawn in eye coordinates, before the camera: it stays in
    // front of the viewer however the scene turns.
    if (onScreen && FNieruchomyPokoj) {
        glColor3f(ColorComponent(FRoomColor, 0), ColorComponent(FRoomColor, 1), ColorComponent(FRoomColor, 2));
        DrawRoom(3, 24.9f);
    }
    gluLookAt(0, 0, FR, 0, 0, 0, 0, 1, 0);
    if (onScreen && FShowAxes) {
        glColor3ub(255, 255, 255);
        DrawAxes(1);
    }
    const CameraView view = EffectiveCamera();
    glTranslatef(view.x, view.y, 0);
    glRotatef(view.phi, 0, 1, 0);
    glRotatef(view.theta, 1, 0, 0);
    glEnable(GL_TEXTURE_2D);
    if (onScreen) DrawScene();
    glDisable(GL_TEXTURE_2D);
    if (onScreen && FShowAxes) {
        glColor3ub(100, 100, 255);
        DrawAxes(1);
    }
}

// The view is drawn once more into the back buffer and read there, whether
// the window is on the screen or not: the front buffer of a window is the
// window system's, and parts of it under another window may not be the
// frame's. Nothing is swapped, so the window keeps showing the frame it had.
TFrameImage TVexlor::ReadFrame() {
    TFrameImage image;
    if (!MakeContextCurrent()) return image;
    GLint viewport[4] = {};
    glGetIntegerv(GL_VIEWPORT, viewport);
    if (viewport[2] <= 0 || viewport[3] <= 0) return image;
    RenderFrame(true);
    glFinish();
    GLint drawn = GL_BACK;
    glGetIntegerv(GL_DRAW_BUFFER, &drawn);
    glReadBuffer(static_cast<GLenum>(drawn));
    GLint alignment = 4;
    glGetIntegerv(GL_PACK_ALIGNMENT, &alignment);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    const std::size_t row = static_cast<std::size_t>(viewport[2]) * 4;
    std::vector<std::uint8_t> bottomUp(row * static_cast<std::size_t>(viewport[3]));
    glReadPixels(viewport[0], viewport[1], viewport[2], viewport[3], GL_RGBA, GL_UNSIGNED_BYTE, bottomUp.data());
    glPixelStorei(GL_PACK_ALIGNMENT, alignment);
    image.Width = viewport[2];
    image.Height = viewport[3];
    image.Pixels.resize(bottomUp.size());
    for (int y = 0; y < image.Height; ++y)
        std::copy_n(bottomUp.data() + static_cast<std::size_t>(image.Height - 1 - y) * row, row,
                    image.Pixels.data() + static_cast<std::size_t>(y) * row);
    // The surface may keep an alpha the clear colour's 0 went into; the frame
    // is opaque.
    for (std::size_t i = 3; i < image.Pixels.size(); i += 4) image.Pixels[i] = 255;
    return image;
}

bool TVexlor::SaveFrame(const AnsiString& FileName, std::string* Error) {
    std::string why;
    const TFrameImage image = ReadFrame();
    bool saved = false;
    if (image.Pixels.empty()) why = "no OpenGL frame to save";
    else saved = WritePng(FileName, image.Width, image.Height, image.Pixels.data(), why);
    if (!saved && Error) *Error = why;
    return saved;
}

void TVexlor::SetupLighting() {
    if (!MakeContextCurrent()) return;
    glEnable(GL_LIGHTING);
    glEnable(GL_COLOR_MATERIAL);
    glColorMaterial(GL_FRONT_AND_BACK, GL_AMBIENT_AND_DIFFUSE);
    const GLfloat a = FNatezenieSwiatlaOtoczenia;
    const GLfloat ambient[4] = {a, a, a, 1};
    glLightModelfv(GL_LIGHT_MODEL_AMBIENT, ambient);
    SetupLights();
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    const GLfloat fogColor[4] = {1, 1, 1, 1};
    glFogfv(GL_FOG_COLOR, fogColor);
    glFogf(GL_FOG_START, 0);
    glFogf(GL_FOG_END, 100);
    glFogf(GL_FOG_MODE, GL_LINEAR);
}

void TVexlor::SetupLights() {}

void TVexlor::DrawAxes(float Length) {
    glBegin(GL_LINES);
    glVertex3f(0, 0, 0);
    glVertex3f(Length, 0, 0);
    glVertex3f(0, 0, 0);
    glVertex3f(0, Length, 0);
    glVertex3f(0, 0, 0);
    glVertex3f(0, 0, Length);
    glEnd();
}

// An open box around the viewer, its normals pointing inwards; the side at
// z = 0 is open.
void TVexlor::DrawRoom(float s, float d) {
    glBegin(GL_QUADS);
    glNormal3f(0, 0, 1);  // back wall
    glVertex3f(-s, -s, -d);
    glVertex3f(-s, s, -d);
    glVertex3f(s, s, -d);
    glVertex3f(s, -s, -d);
    glNormal3f(1, 0, 0);  // left wall
    glVertex3f(-s, -s, -d);
    glVertex3f(-s, s, -d);
    glVertex3f(-s, s, 0);
    glVertex3f(-s, -s, 0);
    glNormal3f(-1, 0, 0);  // right wall
    glVertex3f(s, -s, -d);
    glVertex3f(s, s, -d);
    glVertex3f(s, s, 0);
    glVertex3f(s, -s, 0);
    glNormal3f(0, -1, 0);  // ceiling
    glVertex3f(-s, s, -d);
    glVertex3f(s, s, -d);
    glVertex3f(s, s, 0);
    glVertex3f(-s, s, 0);
    glNormal3f(0, 1, 0);  // floor
    glVertex3f(-s, -s, -d);
    glVertex3f(s, -s, -d);
    glVertex3f(s, -s, 0);
    glVertex3f(-s, -s, 0);
    glEnd();
}

// ---- scene properties ------------------------------------------------------------

void TVexlor::SetKolorTla(TColor Value) {
    FKolorTla = Value;
    DrawFrame();
}

void TVexlor::SetNatezenieSwiatlaOtoczenia(float Value) {
    FNatezenieSwiatlaOtoczenia = ClampedAmbient(Value);
    if (FShowInfo) SetCaption(AmbientCaption(FNatezenieSwiatlaOtoczenia));
    SetupLighting();
    DrawFrame();
}

bool TVexlor::GetMgla() const { return MakeContextCurrent() && glIsEnabled(GL_FOG) == GL_TRUE; }

void TVexlor::SetMgla(bool Value) {
    if (!MakeContextCurrent()) return;
    if (Value) glEnable(GL_FOG);
    else glDisable(GL_FOG);
    DrawFrame();
}

// ---- mouse camera control ----------------------------------------------------------

void TVexlor::HandleMouse(TMessage& Message) {
    switch (Message.Msg) {
    case WM_MOUSEMOVE: {
        // Whole-word tests: a drag with Shift or Ctrl held, or with two buttons,
        // pauses until the key or button is let go.
        if (Message.WParam != MK_LBUTTON && Message.WParam != MK_RBUTTON) break;
        const int x = PositionFromWord(LOWORD(Message.LParam));
        const int y = PositionFromWord(HIWORD(Message.LParam));
        if (Message.WParam == MK_LBUTTON) LeftDragMove(x, y);
        else RightDragMove(x, y);
        break;
    }
    case WM_LBUTTONDOWN:
    case WM_RBUTTONDOWN: MouseDown(Message); break;
    case WM_LBUTTONUP: LeftRelease(); break;
    case WM_RBUTTONUP: RightRelease(); break;
    case WM_MOUSEWHEEL: WheelStep(Message); break;
    default: break;
    }
}

void TVexlor::MouseDown(TMessage& Message) {
    FMouseStartX = LOWORD(Message.LParam);
    FMouseStartY = HIWORD(Message.LParam);
    FLastMouseX = FMouseStartX;
    FLastMouseY = FMouseStartY;
    FSpeedPhi = 0;
    FSpeedTheta = 0;
    FTimer->SetEnabled(false);
}

void TVexlor::LeftDragMove(int x, int y) {
    const DragAngles drag = LeftDragAngles(x - FMouseStartX, y - FMouseStartY);
    FDragPhi = drag.phi;
    FDragTheta = drag.theta;
    // The speed is the displacement of the last move event, whatever time it took.
    FSpeedPhi = static_cast<float>(x - FLastMouseX);
    FSpeedTheta = static_cast<float>(y - FLastMouseY);
    FLastMouseX = x;
    FLastMouseY = y;
    if (FShowInfo) ShowCameraInfo();
    DrawFrame();
}

void TVexlor::RightDragMove(int x, int y) {
    const DragOffset drag = RightDragOffset(x - FMouseStartX, y - FMouseStartY);
    FDragX = drag.x;
    FDragY = drag.y;
    if (FShowInfo) ShowCameraInfo();
    DrawFrame();
}

void TVexlor::LeftRelease() {
    FPhi = CommitAngle(FPhi, FDragPhi);
    FTheta = CommitAngle(FTheta, FDragTheta);
    FDragPhi = 0;
    FDragTheta = 0;
    if (FInertia && (FSpeedPhi != 0 || FSpeedTheta != 0)) FTimer->SetEnabled(true);
}

void TVexlor::RightRelease() {
    FX = StoredSum(FX, FDragX);
    FY = StoredSum(FY, FDragY);
    FDragX = 0;
    FDragY = 0;
}

void TVexlor::WheelStep(TMessage& Message) {
    // The member of the same name hides the free function.
    FR = vexlor::WheelStep(FR, static_cast<std::int16_t>(HIWORD(Message.WParam)));
    if (FShowInfo) ShowCameraInfo();
    DrawFrame();
}

CameraView TVexlor::EffectiveCamera() const {
    return {FR, StoredSum(FPhi, FDragPhi), StoredSum(FTheta, FDragTheta), StoredSum(FX, FDragX),
            StoredSum(FY, FDragY)};
}

void TVexlor::ShowCameraInfo() { SetCaption(CameraCaption(EffectiveCamera())); }

TCamera TVexlor::Camera() const {
    const CameraView view = EffectiveCamera();
    TCamera camera;
    camera.R = view.r;
    camera.Phi = view.phi;
    camera.Theta = view.theta;
    camera.X = view.x;
    camera.Y = view.y;
    camera.SpeedPhi = FSpeedPhi;
    camera.SpeedTheta = FSpeedTheta;
    return camera;
}

namespace {
// A value that is not a finite number keeps the field's own.
float FiniteOr(float value, float kept) { return std::isfinite(value) ? value : kept; }
}  // namespace

void TVexlor::SetCamera(const TCamera& Value) {
    FR = std::clamp(FiniteOr(Value.R, FR), static_cast<float>(kMinDistance), static_cast<float>(kMaxDistance));
    FPhi = FiniteOr(Value.Phi, FPhi);
    FTheta = FiniteOr(Value.Theta, FTheta);
    FX = FiniteOr(Value.X, FX);
    FY = FiniteOr(Value.Y, FY);
    FSpeedPhi = FiniteOr(Value.SpeedPhi, FSpeedPhi);
    FSpeedTheta = FiniteOr(Value.SpeedTheta, FSpeedTheta);
    FDragPhi = FDragTheta = FDragX = FDragY = 0;
    if (FShowInfo) ShowCameraInfo();
    DrawFrame();
}

// ---- inertial rotation ----------------------------------------------------------------

void TVexlor::StartRotation(float SpeedPhi, float SpeedTheta, float Damping) {
    FSpeedPhi = SpeedPhi;
    FSpeedTheta = SpeedTheta;
    if (Damping >= 0) FDamping = Damping;
    FTimer->SetEnabled(true);
}

void TVexlor::TimerTick(TObject* /*Sender*/) {
    // The nominal interval, not the time that really passed: the spin follows
    // the real tick rate.
    const double interval = FTimer->Interval();
    FPhi = AdvanceAngle(FPhi, FSpeedPhi, interval);
    FTheta = AdvanceAngle(FTheta, FSpeedTheta, interval);
    DrawFrame();
    if (!(FDamping > 0)) return;

    FSpeedPhi = DampedSpeed(FSpeedPhi, FDamping, interval);
    FSpeedTheta = DampedSpeed(FSpeedTheta, FDamping, interval);
    if (SpinHasStopped(FSpeedPhi, FSpeedTheta)) {
        FSpeedPhi = 0;
        FSpeedTheta = 0;
        FTimer->SetEnabled(false);
    }
    if (FShowInfo) SetCaption(SpinSpeedCaption(FSpeedPhi, FSpeedTheta));
}

}  // namespace vexlor
