// Vexlor.h: TVexlor, the base form of an OpenGL viewer.
//
// The form owns the window's rendering context (made current once, for the
// whole life of the form), the projection, the camera, lighting and fog, mouse
// control of the camera and the timer-driven inertial rotation. A viewer
// derives from it and supplies the scene (DrawScene), and optionally its light
// sources (SetupLights) and its information box (ShowAbout).
//
// There is no render loop: whatever changes the view draws one complete frame
// at once, in the handler that changed it.
//
// A frame asked for while the window is not on the screen (not shown yet,
// hidden, minimised) draws nothing: it sets the clear colour, the camera on the
// model-view matrix and the texturing switch as a shown frame does (later
// set-ups build on them: lights are placed through the matrix the last frame
// left), but calls no DrawScene and swaps nothing. The spin goes on at its
// pace meanwhile, and the window is drawn again as soon as it is back on the
// screen. For a viewer: DrawScene runs only for frames on the screen, so
// state it leaves behind for later set-ups (a matrix not popped) comes from
// those alone. IsWindowVisible and IsIconic tell whether the window is seen.
#pragma once

#include "Platform.h"

namespace vexlor {

struct CameraView;

class VEXLOR_API TVexlor : public TForm {
public:
    // The form with its window as the resource describes it (see TForm).
    explicit TVexlor(TComponent* Owner, const TFormResource* Resource = nullptr);
    ~TVexlor() override;

    // Renders one complete frame and shows it; while the window is not on
    // the screen, only its state changes happen (see above).
    virtual void DrawFrame();
    // Draws the scene's objects in model coordinates, with the camera and scene
    // transform on the model-view matrix and 2D texturing enabled.
    virtual void DrawScene() = 0;
    // Shows the information box (F1).
    virtual void ShowAbout();
    // Lighting, colour material, blending and the fog parameters; runs the
    // scene's SetupLights on the way.
    virtual void SetupLighting();
    // The scene's light sources; none here.
    virtual void SetupLights();

    void WndProc(TMessage& Message) override;

    // Scene properties.
    TColor KolorTla() const { return FKolorTla; }
    void SetKolorTla(TColor Value);
    float NatezenieSwiatlaOtoczenia() const { return FNatezenieSwiatlaOtoczenia; }
    void SetNatezenieSwiatlaOtoczenia(float Value);
    bool NieruchomyPokoj() const { return FNieruchomyPokoj; }
    void SetNieruchomyPokoj(bool Value) { FNieruchomyPokoj = Value; }
    bool GetMgla() const;
    void SetMgla(bool Value);

    // Spins the scene from now on with the given speeds; a damping below 0
    // keeps the current one.
    void StartRotation(float SpeedPhi, float SpeedTheta, float Damping);

protected:
    bool SetupPixelFormat(HDC dc);
    void SetupView();
    void ToggleFullScreen();
    void ShowCameraInfo();
    void TimerTick(TObject* Sender);
    void DrawAxes(float Length);
    void DrawRoom(float HalfSize, float Depth);

    // The information text: the framework's name, a notice and the versions of
    // the current rendering context.
    AnsiString AboutText() const;

    // Whether the form's rendering context is current. Without it (no usable
    // OpenGL) the form carries on with an empty window and makes no GL or GLU
    // call; a derived form checks this before drawing or loading textures.
    bool HasGraphics() const { return FHasGraphics; }

    // The defaults after construction, in one place: these initialisers run
    // after TForm's constructor, so they replace anything a form resource set.
    HDC FDeviceContext = nullptr;
    HGLRC FRenderContext = nullptr;
    TColor FKolorTla = 0;
    int FMouseStartX = 0;
    int FMouseStartY = 0;
    float FPhi = 0;
    float FTheta = 0;
    float FR = 10;
    float FDragPhi = 0;
    float FDragTheta = 0;
    float FX = 0;
    float FY = 0;
    float FDragX = 0;
    float FDragY = 0;
    int FLastMouseX = 0;
    int FLastMouseY = 0;
    float FSpeedPhi = 0;
    float FSpeedTheta = 0;
    bool FInertia = true;
    TTimer* FTimer = nullptr;
    float FDamping = 0.3f;
    float FNatezenieSwiatlaOtoczenia = 0.3f;
    bool FFullScreen = false;
    bool FNieruchomyPokoj = false;
    TColor FRoomColor = clBlue;
    bool FShowInfo = false;
    bool FShowAxes = false;

private:
    bool FHasGraphics = false;

    void HandleMouse(TMessage& Message);
    void MouseDown(TMessage& Message);
    void LeftDragMove(int x, int y);
    void RightDragMove(int x, int y);
    void LeftRelease();
    void RightRelease();
    void WheelStep(TMessage& Message);
    // The camera as drawn and reported: committed values plus the drag in progress.
    CameraView EffectiveCamera() const;
};

}  // namespace vexlor
