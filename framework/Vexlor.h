/// @file Vexlor.h
/// @brief TVexlor, the base form of an OpenGL viewer.
///
/// The form owns the window's rendering context (current whenever the form
/// draws or handles a message, so several viewer windows each draw their own
/// scene), the projection, the camera, lighting and fog, mouse
/// control of the camera and the timer-driven inertial rotation. A viewer
/// derives from it and supplies the scene (DrawScene), and optionally its light
/// sources (SetupLights) and its information box (ShowAbout).
///
/// There is no render loop: whatever changes the view draws one complete frame
/// at once, in the handler that changed it.
///
/// Units throughout: angles in degrees, distances and translations in scene
/// units (the units of DrawScene's vertices), mouse positions in client-area
/// pixels, times in milliseconds. docs/viewer.md walks through writing a viewer.
///
/// A frame asked for while the window is not on the screen (not shown yet,
/// hidden, minimised) draws nothing: it sets the clear colour, the camera on the
/// model-view matrix and the texturing switch as a shown frame does (later
/// set-ups build on them: lights are placed through the matrix the last frame
/// left), but calls no DrawScene and swaps nothing. The spin goes on at its
/// pace meanwhile, and the window is drawn again as soon as it is back on the
/// screen. For a viewer: DrawScene runs only for frames on the screen, so
/// state it leaves behind for later set-ups (a matrix not popped) comes from
/// those alone. IsWindowVisible and IsIconic tell whether the window is seen.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "Platform.h"

namespace vexlor {

struct CameraView;

/// @brief A frame's pixels, as TVexlor::ReadFrame gives them.
struct TFrameImage {
    /// @brief Pixels in a row: the client area's width in drawing pixels; 0 for no frame.
    int Width = 0;
    /// @brief Rows: the client area's height in drawing pixels; 0 for no frame.
    int Height = 0;
    /// @brief Width × Height pixels, rows top first, 4 bytes a pixel in the
    /// order R, G, B, A, with A 255 (the frame is opaque): the texture loader's
    /// layout. Empty for no frame.
    std::vector<std::uint8_t> Pixels;
};

/// @brief A viewer's camera as a value: the scene's two turns, the camera's
/// distance, the scene's move in the view plane and the spin's speeds.
///
/// Read with TVexlor::Camera, given with TVexlor::SetCamera; the defaults are
/// a new form's. The eye is on the positive z axis at distance R, looking at
/// the origin with y up; the scene is moved by (X, Y), turned by Phi about the
/// y axis, then by Theta about its x axis.
struct TCamera {
    /// @brief The camera's distance from the origin, in scene units (0.01 to 90).
    float R = 10;
    /// @brief The scene's turn about the y axis, in degrees; positive turns its front to the right.
    float Phi = 0;
    /// @brief The scene's turn about its x axis (after Phi), in degrees;
    /// positive turns its front downwards.
    float Theta = 0;
    /// @brief The scene's move along the view's x axis (right), in scene units.
    float X = 0;
    /// @brief The scene's move along the view's y axis (up), in scene units.
    float Y = 0;
    /// @brief The spin's speed about y, in 0.01 degree per millisecond of the
    /// timer's interval: 1 is 10 degrees a second at the nominal 10 ms.
    float SpeedPhi = 0;
    /// @brief The spin's speed about x, in the units of SpeedPhi.
    float SpeedTheta = 0;
};

/// @brief The base form of an OpenGL viewer: a window with its rendering
/// context, camera, lighting, fog, mouse control and spin.
///
/// A viewer derives from it, draws in DrawScene and may set lights in
/// SetupLights; the application makes it with TApplication::CreateForm.
///
/// The camera is on the positive z axis at distance FR from the origin, looking
/// at the origin with y up. The scene is moved by (FX, FY) in the view plane,
/// turned by FPhi about the y axis, then by FTheta about its x axis; each adds
/// the offset of a drag in progress (FDragX, ...). A left drag turns the scene (5
/// pixels a degree), a right drag moves it (75 pixels a unit), the wheel changes
/// FR by a tenth; a released left drag keeps spinning (FInertia). Enter
/// maximises and restores, Esc closes the form, F1 calls ShowAbout.
///
/// Each form has a rendering context of its own. The constructor leaves it
/// current; every frame, set-up and message the form handles makes it current
/// again first (at no cost when it is current already, as with one window), so
/// DrawScene, SetupLights and the key handler always run with their own
/// window's context. A program with several viewer windows that makes GL calls
/// for one of them outside those (uploading a texture to the second window,
/// say) calls that form's MakeContextCurrent first.
///
/// @threading GUI thread only. The rendering contexts are current on that
/// thread alone, so every GL call of a derived form runs there too.
class VEXLOR_API TVexlor : public TForm {
public:
    /// @brief The form with its window as the resource describes it (see TForm).
    ///
    /// In this order: the form applies the resource; the fields take their
    /// defaults (replacing anything the resource set); FTimer is made, disabled,
    /// 10 ms; the window gets a double-buffered RGB surface (8 bits each) with a
    /// 16-bit depth buffer and a rendering context of its own, made current;
    /// SetupView sets the viewport, the projection and the lighting; the
    /// caption becomes "Vexlor, OpenGL " and the OpenGL version. No frame is drawn.
    ///
    /// SetupView runs here before the derived class exists, so only TVexlor's
    /// own SetupLights runs: a derived constructor sets its lights by setting the
    /// lighting up again, for instance with SetNatezenieSwiatlaOtoczenia (the
    /// first WM_SIZE after the window is shown does it in any case).
    ///
    /// @param[in] Owner The owner that destroys the form; the application for CreateForm.
    /// @param[in] Resource The window's position, size, caption and events; may be null.
    /// @errors Each failing step shows its box and construction carries on:
    /// "Nie udało się ustalić formatu pikseli" (no pixel format), "Nie udało się
    /// pobrać uchwytu kontekstu grafiki" (no rendering context), "Inicjacja grafiki
    /// OpenGL nie powiodła się" (the context cannot be made current). The form then
    /// has no graphics (HasGraphics false): it makes no GL call, draws nothing, and
    /// its caption ends after "OpenGL ". Without a display the boxes' texts go to
    /// standard error. Throws std::logic_error when no TApplication exists.
    explicit TVexlor(TComponent* Owner, const TFormResource* Resource = nullptr);
    /// @brief Releases and deletes the rendering context, gives back the device
    /// context, and posts the quit message with exit code 0.
    ///
    /// So destroying a TVexlor ends the message loop: the program's main form is
    /// destroyed only when the application ends, and a second viewer window is
    /// hidden with Close, not deleted, while the program goes on. It also sets
    /// TApplication::ExitCode to 0.
    ~TVexlor() override;

    /// @brief Renders one complete frame and shows it.
    ///
    /// In this order: clears to KolorTla (alpha 0) and clears the depth buffer;
    /// loads the identity; draws the room box in eye coordinates if
    /// NieruchomyPokoj; places the camera (gluLookAt from (0, 0, FR) to the
    /// origin, y up); draws the world axes if FShowAxes; translates by (FX +
    /// FDragX, FY + FDragY, 0), rotates by FPhi + FDragPhi about y and by FTheta +
    /// FDragTheta about x; enables GL_TEXTURE_2D, calls DrawScene, disables
    /// GL_TEXTURE_2D; draws the model axes if FShowAxes; flushes and swaps.
    /// While the window is not on the screen only the clear colour, the matrix
    /// steps and the texturing switch happen: nothing is cleared, no scene,
    /// room or axes are drawn, nothing is flushed or swapped (see Vexlor.h).
    ///
    /// Everything that changes the view calls it at once: paint and size
    /// messages, mouse moves of a drag, the wheel, each tick of a spin, the
    /// writers of KolorTla, NatezenieSwiatlaOtoczenia and Mgla. A derived form
    /// calls it after a change of its own (a key). It does nothing without
    /// graphics. The model-view matrix it leaves is the one the next SetupLights
    /// runs under.
    virtual void DrawFrame();
    /// @brief Draws the scene's objects in model coordinates, with the camera and
    /// scene transform on the model-view matrix and 2D texturing enabled.
    ///
    /// Called only by DrawFrame, with: GL_MODELVIEW current; lighting on with
    /// colour material (glColor sets the ambient and diffuse material of front and
    /// back faces); blending on with GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA; the
    /// depth test on; GL_TEXTURE_2D enabled with whatever texture the form bound;
    /// fog as Mgla says (white, linear from 0 to 100 units from the eye); the
    /// frustum of SetupView. It may change any state and the matrix; nothing is
    /// saved or restored around it, and what it leaves on by the next frame stays on.
    virtual void DrawScene() = 0;
    /// @brief Shows the information box (F1).
    ///
    /// Here: a box titled "TVexlor" with AboutText and the information icon; an
    /// override may add its own lines (the demo adds its keys).
    virtual void ShowAbout();
    /// @brief Lighting, colour material, blending and the fog parameters; runs
    /// the scene's SetupLights on the way.
    ///
    /// In this order: enables GL_LIGHTING and GL_COLOR_MATERIAL (front and back,
    /// ambient and diffuse); sets the light model's ambient to (A, A, A, 1), A
    /// being NatezenieSwiatlaOtoczenia; calls SetupLights; enables GL_BLEND
    /// (GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA); sets the fog to white, linear,
    /// from 0 to 100. Fog itself is left on or off (see SetMgla).
    ///
    /// Runs from SetupView (construction, every WM_SIZE and WM_SIZING, every
    /// Enter) and from SetNatezenieSwiatlaOtoczenia, each time under the
    /// model-view matrix the last frame left. So it switches lighting and blending
    /// on again whatever a key switched off. Does nothing without graphics.
    virtual void SetupLighting();
    /// @brief The scene's light sources; none here.
    ///
    /// An override enables and sets up GL_LIGHT0 to GL_LIGHT7. It runs from
    /// SetupLighting, again after every resize, every Enter and every change of
    /// the ambient light, with GL_MODELVIEW current but not reset: a position or
    /// spot direction given here goes through the matrix the last frame left (the
    /// camera and the scene's turn at that moment, and whatever DrawScene added),
    /// and a light so set lands somewhere new each time. To keep a light in one
    /// place relative to the viewer, set its position under the identity here
    /// (glPushMatrix, glLoadIdentity, glLightfv(..., GL_POSITION, ...),
    /// glPopMatrix); to have it turn with the scene, set its position in
    /// DrawScene, each frame.
    virtual void SetupLights();

    /// @brief The form's handling of a window message, after the platform's own.
    ///
    /// First TForm::WndProc (the key event reaches OnKeyDown), then: WM_SIZE and
    /// WM_SIZING run SetupView and DrawFrame; WM_PAINT draws a frame; WM_KEYDOWN
    /// with VK_RETURN calls ToggleFullScreen, VK_ESCAPE Close, VK_F1 ShowAbout;
    /// WM_SYSCOMMAND SC_MAXIMIZE and SC_RESTORE keep FFullScreen in step; the mouse
    /// messages move the camera. No message is consumed.
    /// @param[in,out] Message The message.
    void WndProc(TMessage& Message) override;

    // Scene properties.
    /// @brief The background colour (property KolorTla, "background colour"); black after construction.
    TColor KolorTla() const { return FKolorTla; }
    /// @brief Sets the background colour and draws a frame.
    ///
    /// Only the low three bytes count, each divided by 255: red, green, blue (a
    /// system colour is not translated).
    void SetKolorTla(TColor Value);
    /// @brief The ambient light's intensity, 0 to 1 (property
    /// NatezenieSwiatlaOtoczenia, "intensity of the surrounding light"); 0.3 after construction.
    float NatezenieSwiatlaOtoczenia() const { return FNatezenieSwiatlaOtoczenia; }
    /// @brief Sets the ambient intensity, sets the lighting up again (so
    /// SetupLights runs) and draws a frame.
    ///
    /// The value is kept within 0 to 1; one that is not a number gives 0. With
    /// FShowInfo the caption becomes "Natezenie oswietlenia otoczenia: " and the
    /// stored value in whole percent, truncated, then "%".
    void SetNatezenieSwiatlaOtoczenia(float Value);
    /// @brief Whether the room box is drawn (property NieruchomyPokoj, "still
    /// room"); false after construction.
    ///
    /// The box is open towards the viewer, 6 units wide and high and 24.9 deep,
    /// in FRoomColor, fixed in front of the eye however the scene turns.
    bool NieruchomyPokoj() const { return FNieruchomyPokoj; }
    /// @brief Switches the room box on or off; draws nothing until the next frame.
    void SetNieruchomyPokoj(bool Value) { FNieruchomyPokoj = Value; }
    /// @brief Whether fog is on (property Mgla, "fog"): the rendering context's
    /// GL_FOG; false without graphics.
    bool GetMgla() const;
    /// @brief Switches fog on or off and draws a frame.
    ///
    /// The fog is white and linear, from none at the eye to full 100 units away
    /// (the far plane). Nothing else switches it, so it survives every new
    /// lighting set-up. Does nothing without graphics.
    void SetMgla(bool Value);

    /// @brief Spins the scene from now on with the given speeds; a damping below
    /// 0 keeps the current one.
    ///
    /// Each tick of FTimer (every 10 ms) adds speed × interval × 0.01 degrees to
    /// each angle and draws a frame: a speed of 1 is 10 degrees a second at the
    /// nominal 100 ticks a second. With a damping d above 0 each speed then moves
    /// towards 0 by d × interval × 0.01 a tick (10 × d a second), and the spin
    /// stops once both are below 0.01; with 0 it spins until a mouse button is
    /// pressed. The damping given here stays for the spins that later drags start.
    /// Nothing is drawn before the first tick.
    ///
    /// @param[in] SpeedPhi Speed about the y axis; positive turns the front of the scene to the right.
    /// @param[in] SpeedTheta Speed about the x axis; positive turns the front of the scene downwards.
    /// @param[in] Damping The slowing down; below 0: keep FDamping (0.3 after construction).
    void StartRotation(float SpeedPhi, float SpeedTheta, float Damping);

    /// @brief The camera as the window shows it now: the committed turns and
    /// move plus those of a drag in progress, the distance and the spin's speeds.
    ///
    /// The angles are as the form keeps them: a spin lets them grow past 360,
    /// a released drag brings them back into 0 to 360 by one step.
    TCamera Camera() const;
    /// @brief Puts the camera where Value says, from outside the form too, and
    /// draws a frame; with FShowInfo the caption shows the new camera, as
    /// after a drag.
    ///
    /// A drag in progress loses what it had turned or moved (its next move
    /// turns or moves from its press point again). The spin's speeds are taken
    /// over; whether it spins is left as it is (StartRotation starts a spin, a
    /// mouse press stops it). R is kept within 0.01 to 90, as the wheel keeps
    /// it; a value that is not a finite number leaves its field as it was.
    /// @param[in] Value The new camera.
    void SetCamera(const TCamera& Value);

    /// @brief The frame just drawn, read back: the window's client area, rows
    /// top first, RGBA.
    ///
    /// The view is drawn once more as the last frame drew it (DrawScene runs)
    /// into the back buffer and read from there, so the pixels are the frame's
    /// even where another window covers it, and also while the window is
    /// hidden or not yet shown; nothing is swapped, the window keeps showing
    /// what it showed. A frame drawn before the window was shown has the size
    /// the form was made with; the first WM_SIZE after Show sets the window's.
    /// @return The pixels; empty (Width and Height 0) without graphics.
    TFrameImage ReadFrame();
    /// @brief Saves the frame just drawn (ReadFrame) as a PNG file, 8-bit RGB.
    ///
    /// An existing file is replaced; one that could not be written whole is
    /// removed again.
    /// @param[in] FileName The file to write.
    /// @param[out] Error Why it could not be saved (the system's text, such as
    /// "No such file or directory", or "no OpenGL frame to save"); may be null.
    /// @return True when the file was written.
    bool SaveFrame(const AnsiString& FileName, std::string* Error = nullptr);

    /// @brief Whether the form has a working rendering context. Without it (no
    /// usable OpenGL: the construction's boxes said why) the form carries on
    /// with an empty window and makes no GL or GLU call; a program or a derived
    /// form checks this before drawing, reading the frame or loading textures.
    bool HasGraphics() const { return FHasGraphics; }
    /// @brief Makes the form's rendering context current on the calling thread,
    /// unless it is already; false without graphics (see HasGraphics).
    ///
    /// The form does it itself before each frame, set-up and message, so a
    /// viewer with one window never needs it. With several, GL calls made for
    /// one form outside its own handlers (a texture uploaded from main, say)
    /// go to whichever context was current last: call this first.
    bool MakeContextCurrent() const;

protected:
    /// @brief Asks dc's window for a double-buffered RGBA OpenGL surface with 32
    /// colour bits and a 16-bit depth buffer; true on success.
    /// @param[in] dc The form's device context.
    bool SetupPixelFormat(HDC dc);
    /// @brief The viewport and projection for the client area's size, the depth
    /// test, then SetupLighting.
    ///
    /// The frustum is left −0.1, right 0.1, bottom and top ∓0.1 × height / width,
    /// near 0.3, far 100: a horizontal field of view of 2·atan(1/3), about 36.87
    /// degrees, whatever the window's shape. GL_MODELVIEW is made current but not
    /// reset. An empty client area (a minimised window) keeps the previous
    /// projection. Does nothing without graphics.
    void SetupView();
    /// @brief Enter: maximises the window, or restores it when FFullScreen says
    /// it is maximised; then SetupView. The new size's WM_SIZE draws the frame.
    void ToggleFullScreen();
    /// @brief Writes the camera into the caption: "Kamera: R=…, Phi=…, Theta=…, X=…, Y=…".
    ///
    /// The effective values (committed plus drag); the angles within one turn, in
    /// whole degrees, halves upward. The mouse handlers call it when FShowInfo is set.
    void ShowCameraInfo();
    /// @brief One tick of the spin: FTimer's OnTimer (see StartRotation).
    ///
    /// With FShowInfo and a damping above 0 the caption becomes "Szybkosc
    /// obrotow: Phi=…, Theta=…" with the speeds after the tick.
    /// @param[in] Sender The timer; not used.
    void TimerTick(TObject* Sender);
    /// @brief Draws the x, y and z axes as lines from the origin, in the current colour.
    /// @param[in] Length Each axis's length, in scene units.
    void DrawAxes(float Length);
    /// @brief Draws the room box: five quads, normals inwards, open at z = 0, in
    /// the current colour.
    /// @param[in] HalfSize Half the width and height, in scene units (DrawFrame: 3).
    /// @param[in] Depth How far the back wall is from the open side, in scene units (DrawFrame: 24.9).
    void DrawRoom(float HalfSize, float Depth);

    /// @brief The information text: the framework's name, a notice and the
    /// versions of the current rendering context.
    ///
    /// Five lines: "Vexlor 1.1", "Bazowa forma przeglądarek OpenGL" ("the base
    /// form of OpenGL viewers"), an empty line, "OpenGL, wersja " and the OpenGL
    /// version, "GLU, wersja " and the GLU version; no final line feed.
    AnsiString AboutText() const;

    // The defaults after construction, in one place: these initialisers run
    // after TForm's constructor, so they replace anything a form resource set.
    /// @brief The window's device context, from GetDC in the constructor; given
    /// back by the destructor. Never changes.
    HDC FDeviceContext = nullptr;
    /// @brief The rendering context, made in the constructor (null if that
    /// failed) and deleted by the destructor. Never changes.
    HGLRC FRenderContext = nullptr;
    /// @brief The background colour behind property KolorTla; default 0 (black).
    /// Written by SetKolorTla.
    TColor FKolorTla = 0;
    /// @brief Client x, in pixels, where the last left or right press was: the
    /// origin of both kinds of drag. Default 0; written by the press.
    int FMouseStartX = 0;
    /// @brief Client y, in pixels, of the last left or right press. Default 0;
    /// written by the press.
    int FMouseStartY = 0;
    /// @brief The committed turn of the scene about the y axis, in degrees;
    /// positive turns its front to the right. Default 0.
    ///
    /// Written by a left release (adding FDragPhi, then brought into 0 to 360 by
    /// one step) and by every tick of a spin (never normalised there).
    float FPhi = 0;
    /// @brief The committed turn of the scene about its x axis, in degrees;
    /// positive turns its front downwards. Default 0.
    ///
    /// Applied after FPhi, about the x axis as FPhi has turned it. Written like FPhi.
    float FTheta = 0;
    /// @brief The camera's distance from the origin, in scene units. Default 10.
    ///
    /// The eye is at (0, 0, FR), looking at the origin. Written by the wheel,
    /// times 1.1 for a step away from the user and 0.9 for one towards, kept
    /// within 0.01 to 90 so that the scene near the origin stays in front of the
    /// far plane at 100. A derived form may set it before the first frame.
    float FR = 10;
    /// @brief The turn about y of the left drag in progress, in degrees: the
    /// pointer's x distance from the press point / 5. Default 0.
    ///
    /// Added to FPhi when drawing; committed to FPhi and zeroed by the left release.
    float FDragPhi = 0;
    /// @brief The turn about x of the left drag in progress, in degrees: the
    /// pointer's y distance from the press point / 5 (down is positive). Default 0.
    float FDragTheta = 0;
    /// @brief The committed move of the scene along the view's x axis (right), in
    /// scene units. Default 0; written by the right release (adding FDragX).
    float FX = 0;
    /// @brief The committed move of the scene along the view's y axis (up), in
    /// scene units. Default 0; written by the right release (adding FDragY).
    float FY = 0;
    /// @brief The x move of the right drag in progress, in scene units: the
    /// pointer's x distance from the press point / 75. Default 0.
    float FDragX = 0;
    /// @brief The y move of the right drag in progress, in scene units: minus the
    /// pointer's y distance from the press point / 75 (window rows grow
    /// downwards, scene y upwards). Default 0.
    float FDragY = 0;
    /// @brief Client x, in pixels, at the previous move of a left drag (at the
    /// press for the first move). Default 0; written by the press and each move.
    int FLastMouseX = 0;
    /// @brief Client y, in pixels, at the previous move of a left drag. Default 0.
    int FLastMouseY = 0;
    /// @brief The spin's speed about y, in 0.01 degree per millisecond of the
    /// timer's interval (1 is 10 degrees a second at 10 ms). Default 0.
    ///
    /// Written by StartRotation, by each move of a left drag (the move's x
    /// displacement in pixels, taken as the speed unchanged), by a press (0) and
    /// by the damped ticks.
    float FSpeedPhi = 0;
    /// @brief The spin's speed about x, in the units of FSpeedPhi. Default 0.
    float FSpeedTheta = 0;
    /// @brief Whether releasing a left drag that was moving starts a spin.
    /// Default true; nothing in the framework changes it.
    bool FInertia = true;
    /// @brief The spin's timer, owned by the form: enabled while the scene spins.
    ///
    /// Made in the constructor, disabled, with an Interval of 10 ms and OnTimer
    /// calling TimerTick. Enabled by StartRotation and a moving left release,
    /// disabled by any button press and when a damped spin stops. A different
    /// Interval changes each tick's step and slowing down alike.
    TTimer* FTimer = nullptr;
    /// @brief The spin's damping: each tick moves each speed towards 0 by
    /// FDamping × interval × 0.01; 0 or less spins without slowing. Default 0.3.
    ///
    /// Written only by StartRotation (a damping of 0 or more).
    float FDamping = 0.3f;
    /// @brief The ambient light's intensity behind property
    /// NatezenieSwiatlaOtoczenia, 0 to 1. Default 0.3.
    ///
    /// SetupLighting makes it the light model's ambient, (A, A, A, 1). Written by
    /// SetNatezenieSwiatlaOtoczenia (clamped); a derived form writing it directly
    /// sees it at the next lighting set-up.
    float FNatezenieSwiatlaOtoczenia = 0.3f;
    /// @brief Whether the window is maximised, as far as the form knows. Default false.
    ///
    /// Toggled by Enter (ToggleFullScreen); set by the window's own maximise and
    /// restore commands (WM_SYSCOMMAND). It tells Enter which way to go.
    bool FFullScreen = false;
    /// @brief Whether the room box is drawn, behind property NieruchomyPokoj.
    /// Default false; written by SetNieruchomyPokoj or directly, seen at the next frame.
    bool FNieruchomyPokoj = false;
    /// @brief The room box's colour. Default clBlue; nothing in the framework
    /// changes it.
    TColor FRoomColor = clBlue;
    /// @brief Whether the caption shows the camera (during drags and wheel
    /// steps), the spin's speeds (on damped ticks) and the ambient intensity
    /// (when it is set). Default false; the framework only reads it.
    bool FShowInfo = false;
    /// @brief Whether the axes are drawn: white world axes after the camera, and
    /// light-blue model axes (turning and moving with the scene) after
    /// DrawScene, each 1 unit long. Default false; the framework only reads it.
    bool FShowAxes = false;

private:
    bool FHasGraphics = false;

    void RenderFrame(bool onScreen);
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
