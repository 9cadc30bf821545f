// Forms.cpp: forms, the application object with its message loop, and the
// screen, written against the backend's contract.
#include "Forms.h"

#include <algorithm>
#include <cerrno>
#include <stdexcept>

#include "PlatformState.h"
#include "PlatformWindow.h"
#include "Scaling.h"

namespace vexlor {

namespace {

// How long to wait for a window manager to report the frame it drew around a
// new window; without one no frame is ever reported.
constexpr int kFrameReportWaitMs = 500;

bool HasFrame(const TFrameExtents& f) { return f.top || f.left || f.bottom || f.right; }

bool HasPosition(const TPlatformWindow* w) {
    return w->left != TBackend::kUndefinedPosition && w->top != TBackend::kUndefinedPosition;
}

// Where the outer frame goes: the resource's place and size, kept on the
// work area of a screen too small for them (a window off the screen, title
// bar and buttons included, is one the user cannot reach). A form without a
// position of its own is only made no larger than the work area.
struct TOuterFrame {
    int left = 0, top = 0, width = 0, height = 0;
};

TOuterFrame OnTheWorkArea(const TPlatformWindow* w) {
    TOuterFrame f{w->left, w->top, w->width, w->height};
    int left = 0, top = 0, width = 0, height = 0;
    if (!Platform().backend->WorkArea(left, top, width, height)) return f;
    f.width = std::min(f.width, width);
    f.height = std::min(f.height, height);
    if (!HasPosition(w)) return f;
    f.left = std::clamp(f.left, left, left + width - f.width);
    f.top = std::clamp(f.top, top, top + height - f.height);
    return f;
}

bool Moved(const TOuterFrame& target, const TPlatformWindow* w) {
    return target.left != w->left || target.top != w->top || target.width != w->width || target.height != w->height;
}

// Fits the client area into the outer frame, in one request. A window
// without a frame was made at the resource's place and size already, and
// needs no request unless that was off the work area; a form without a
// position of its own stays where the window manager puts it.
void FitToFrame(TPlatformWindow* w, const TOuterFrame& target, const TFrameExtents& f) {
    if (!HasFrame(f) && !Moved(target, w)) return;
    const int left = HasPosition(w) ? target.left : TBackend::kUndefinedPosition;
    const int top = HasPosition(w) ? target.top : TBackend::kUndefinedPosition;
    Platform().backend->PlaceWindow(w->native, left, top, target.width - f.left - f.right,
                                    target.height - f.top - f.bottom);
}

// Shows the window with its outer frame at the resource's position and size:
// fitted before it is shown when the window manager can say how wide its
// frame will be, else as soon as it has drawn the frame.
void ShowInPlace(TPlatformWindow* w) {
    TBackend& backend = *Platform().backend;
    const TOuterFrame target = OnTheWorkArea(w);
    TFrameExtents frame;
    if (!backend.FrameBeforeShowing(w->native, kFrameReportWaitMs, frame)) {
        backend.ShowWindow(w->native);
        if (backend.WaitForFrame(w->native, kFrameReportWaitMs, frame) || Moved(target, w))
            FitToFrame(w, target, frame);
        return;
    }
    FitToFrame(w, target, frame);
    backend.ShowWindow(w->native);
    // A window manager that puts new windows where it likes, whatever they
    // ask, is asked once more.
    if (!HasFrame(frame) || !HasPosition(w)) return;
    int x = 0, y = 0;
    backend.ClientPosition(w->native, x, y);
    if (x - frame.left != target.left || y - frame.top != target.top) FitToFrame(w, target, frame);
}

}  // namespace

// ---- TForm ----------------------------------------------------------------

TForm::TForm(TComponent* AOwner, const TFormResource* Resource)
    : TComponent(AOwner), FHandle(new TPlatformWindow) {
    Platform();  // a form needs the application, from the start
    FHandle->form = this;
    FHandle->deliver = [this](TMessage& m) { WndProc(m); };
    FHandle->width = 320;
    FHandle->height = 240;
    FHandle->left = TBackend::kUndefinedPosition;
    FHandle->top = TBackend::kUndefinedPosition;
    if (Resource) ApplyResource(*Resource);
}

TForm::~TForm() {
    // A form that outlives the application has lost its window with it.
    if (Application) {
        Application->FormDestroyed(this);
        Platform().loop.Forget(FHandle);
        if (FHandle->native) Platform().backend->DestroyWindow(FHandle->native);
    }
    delete FHandle;
}

void TForm::ApplyResource(const TFormResource& r) {
    FHandle->left = r.Left;
    FHandle->top = r.Top;
    FHandle->width = r.Width;
    FHandle->height = r.Height;
    FHandle->caption = r.Caption;
    FColor = r.Color;
    FKeyPreview = r.KeyPreview;
    if (r.BindEvents) r.BindEvents(*this);
}

void TForm::WndProc(TMessage& Message) {
    switch (Message.Msg) {
    case WM_KEYDOWN:
    case WM_SYSKEYDOWN:
        // The form has no controls, so it receives the key event itself,
        // whether or not it previews keys.
        if (OnKeyDown) {
            WORD key = static_cast<WORD>(Message.WParam);
            OnKeyDown(this, key, Platform().loop.CurrentShiftState());
            Message.WParam = key;
        }
        break;
    case WM_CLOSE: Close(); break;
    default: break;
    }
}

AnsiString TForm::Caption() const {
    return FHandle->native ? AnsiString(Platform().backend->Caption(FHandle->native)) : FHandle->caption;
}

void TForm::SetCaption(const AnsiString& Value) {
    FHandle->caption = Value;
    if (FHandle->native) Platform().backend->SetCaption(FHandle->native, Value);
}

int TForm::Left() const {
    if (!FHandle->native) return FHandle->left;
    int x = 0, y = 0;
    Platform().backend->ClientPosition(FHandle->native, x, y);
    return x - Platform().backend->FrameExtents(FHandle->native).left;
}

int TForm::Top() const {
    if (!FHandle->native) return FHandle->top;
    int x = 0, y = 0;
    Platform().backend->ClientPosition(FHandle->native, x, y);
    return y - Platform().backend->FrameExtents(FHandle->native).top;
}

// The frame is in desktop units, the client area in drawing pixels.
int TForm::Width() const {
    if (!FHandle->native) return FHandle->width;
    const TFrameExtents f = Platform().backend->FrameExtents(FHandle->native);
    return UnitsOf(ClientWidth(), Platform().backend->PixelScale(FHandle->native).x) + f.left + f.right;
}

int TForm::Height() const {
    if (!FHandle->native) return FHandle->height;
    const TFrameExtents f = Platform().backend->FrameExtents(FHandle->native);
    return UnitsOf(ClientHeight(), Platform().backend->PixelScale(FHandle->native).y) + f.top + f.bottom;
}

int TForm::ClientWidth() const {
    if (!FHandle->native) return FHandle->width;
    int w = 0, h = 0;
    Platform().backend->ClientSize(FHandle->native, w, h);
    return w;
}

int TForm::ClientHeight() const {
    if (!FHandle->native) return FHandle->height;
    int w = 0, h = 0;
    Platform().backend->ClientSize(FHandle->native, w, h);
    return h;
}

void TForm::SetClientWidth(int Value) {
    if (!FHandle->native) {
        FHandle->width = Value;
        return;
    }
    const TPixelScale scale = Platform().backend->PixelScale(FHandle->native);
    Platform().backend->SetClientSize(FHandle->native, UnitsOf(Value, scale.x), UnitsOf(ClientHeight(), scale.y));
}

void TForm::SetClientHeight(int Value) {
    if (!FHandle->native) {
        FHandle->height = Value;
        return;
    }
    const TPixelScale scale = Platform().backend->PixelScale(FHandle->native);
    Platform().backend->SetClientSize(FHandle->native, UnitsOf(ClientWidth(), scale.x), UnitsOf(Value, scale.y));
}

bool TForm::Visible() const { return FHandle->native && Platform().backend->IsShown(FHandle->native); }

void TForm::Show() {
    if (Visible()) return;
    if (!MaterializeWindow(FHandle, false)) return;
    ShowInPlace(FHandle);
    // A window that appears is sized and painted, whatever the window system reports.
    TMessage size;
    size.Msg = WM_SIZE;
    size.WParam = SIZE_RESTORED;
    size.LParam = MAKELPARAM(ClientWidth(), ClientHeight());
    Platform().loop.Post(FHandle, size);
    Platform().loop.RequestPaint(FHandle);
}

void TForm::Close() {
    if (Application->MainForm() == this) {
        Application->Terminate();
    } else if (FHandle->native) {
        Platform().backend->HideWindow(FHandle->native);
    }
}

// ---- TApplication -----------------------------------------------------------

TApplication::TApplication() : TApplication(CreateSdlBackend()) {}

TApplication::TApplication(std::unique_ptr<TBackend>&& backend)
    : TComponent(nullptr), FTitle(program_invocation_short_name) {
    if (Application) throw std::logic_error("only one TApplication may exist at a time");
    FPlatform = std::make_unique<TPlatformState>(std::move(backend));
    FPlatform->loop.SetExceptionHandler([this](const Exception* e) { ShowException(e); });
    FPlatform->programName = [this] { return FTitle; };
    Application = this;
}

TApplication::~TApplication() {
    // The forms and timers go first: they leave the loop and close their
    // windows, which the platform state still holds.
    DestroyComponents();
    FPlatform->StopVideo();
    FPlatform.reset();
    Application = nullptr;
}

TPlatformState& Platform() {
    if (!Application) throw std::logic_error("no TApplication: make one in main before any form or timer");
    return *Application->FPlatform;
}

TPlatformState* PlatformIfAny() { return Application ? Application->FPlatform.get() : nullptr; }

bool TApplication::Initialize() { return FPlatform->StartVideo(); }

const TPlatformError& TApplication::Failure() const { return FPlatform->failure; }

void TApplication::FormCreated(TForm* form) {
    if (!FMainForm) {
        FMainForm = form;
        FPlatform->loop.SetMainWindow(form->Handle());
    }
}

void TApplication::FormDestroyed(TForm* form) {
    if (FMainForm == form) {
        FMainForm = nullptr;
        FPlatform->loop.SetMainWindow(nullptr);
    }
}

// Without a display there is nothing to wait for: no input can arrive, and
// nobody could close the main form.
void TApplication::Run() {
    if (FMainForm) FMainForm->Show();
    if (FPlatform->failure) {
        FTerminated = true;
        return;
    }
    FPlatform->Drive([this] { return !FTerminated; }, TPlatformState::TDrive::Waiting);
    if (FPlatform->loop.QuitPending()) FTerminated = true;
}

// A display that could not be had, or went away, outweighs the quit message
// the forms post as they go.
int TApplication::ExitCode() const { return FPlatform->failure ? 1 : FExitCode; }

bool TApplication::ScreenSeen() const { return FPlatform->ScreenSeen(); }

int TApplication::ProcessMessages() {
    const int dispatched = FPlatform->Drive([this] { return !FTerminated; }, TPlatformState::TDrive::UntilIdle);
    if (FPlatform->loop.QuitPending()) FTerminated = true;
    return dispatched;
}

// Also a quit request, so that a box open now ends and its loop returns.
void TApplication::Terminate() {
    FTerminated = true;
    FPlatform->loop.PostQuit();
}

void TApplication::ShowException(const Exception* E) {
    ShowBox(FMainForm ? FMainForm->Handle() : nullptr, FTitle, E ? E->Message() : "", true);
}

// ---- TScreen ----------------------------------------------------------------

namespace {

void ScreenSize(int& w, int& h) {
    w = h = 0;
    if (Platform().StartVideo()) Platform().backend->ScreenSize(w, h);
}

}  // namespace

int TScreen::Width() const {
    int w, h;
    ScreenSize(w, h);
    return w;
}

int TScreen::Height() const {
    int w, h;
    ScreenSize(w, h);
    return h;
}

// ---- globals ----------------------------------------------------------------

namespace {
TScreen gScreen;  // holds nothing: the screen is asked for at each read
}  // namespace

TApplication* Application = nullptr;
TScreen* Screen = &gScreen;

bool EndingSignalReceived() { return TEndingSignals::EverRequested(); }

}  // namespace vexlor
