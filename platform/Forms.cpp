// Forms.cpp: forms, the application object with its message loop, and the
// screen, written against the backend's contract.
#include "Forms.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>

#include "PlatformState.h"
#include "PlatformWindow.h"

namespace vexlor {

namespace {

const TFormResource*& PendingResource() {
    static const TFormResource* pending = nullptr;
    return pending;
}

// How long to wait for a window manager to report the frame it drew around a
// new window; without one no frame is ever reported.
constexpr int kFrameReportWaitMs = 500;

// Sizes and places the window so that its outer frame has the resource's
// position and size, once the window manager has said how wide the frame is.
void PlaceOuterFrame(TPlatformWindow* w) {
    TBackend& backend = *Platform().backend;
    if (!backend.WaitForFrame(w->native, kFrameReportWaitMs)) return;
    const TFrameExtents f = backend.FrameExtents(w->native);
    backend.SetClientSize(w->native, w->width - f.left - f.right, w->height - f.top - f.bottom);
    // A form without a position of its own is left where the window manager put it.
    if (w->left != TBackend::kUndefinedPosition && w->top != TBackend::kUndefinedPosition)
        backend.SetClientPosition(w->native, w->left + f.left, w->top + f.top);
}

}  // namespace

// ---- TForm ----------------------------------------------------------------

TForm::TForm(TComponent* AOwner) : TComponent(AOwner), FHandle(new TPlatformWindow) {
    FHandle->form = this;
    FHandle->deliver = [this](TMessage& m) { WndProc(m); };
    FHandle->width = 320;
    FHandle->height = 240;
    FHandle->left = TBackend::kUndefinedPosition;
    FHandle->top = TBackend::kUndefinedPosition;
    if (const TFormResource* resource = PendingResource()) {
        PendingResource() = nullptr;
        ApplyResource(*resource);
    }
}

TForm::~TForm() {
    Application->FormDestroyed(this);
    Platform().loop.Forget(FHandle);
    if (FHandle->native) Platform().backend->DestroyWindow(FHandle->native);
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

int TForm::Width() const {
    if (!FHandle->native) return FHandle->width;
    const TFrameExtents f = Platform().backend->FrameExtents(FHandle->native);
    return ClientWidth() + f.left + f.right;
}

int TForm::Height() const {
    if (!FHandle->native) return FHandle->height;
    const TFrameExtents f = Platform().backend->FrameExtents(FHandle->native);
    return ClientHeight() + f.top + f.bottom;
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
    Platform().backend->SetClientSize(FHandle->native, Value, ClientHeight());
}

void TForm::SetClientHeight(int Value) {
    if (!FHandle->native) {
        FHandle->height = Value;
        return;
    }
    Platform().backend->SetClientSize(FHandle->native, ClientWidth(), Value);
}

bool TForm::Visible() const { return FHandle->native && Platform().backend->IsShown(FHandle->native); }

void TForm::Show() {
    if (Visible()) return;
    if (!MaterializeWindow(FHandle, false)) return;
    Platform().backend->ShowWindow(FHandle->native);
    PlaceOuterFrame(FHandle);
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

TApplication::TApplication()
    : TComponent(nullptr), FPlatform(std::make_unique<TPlatformState>()), FTitle(program_invocation_short_name) {
    FPlatform->loop.SetExceptionHandler([this](const Exception* e) { ShowException(e); });
}

TApplication::~TApplication() {
    // The forms and timers go first: they leave the loop and close their
    // windows, which the platform state still holds.
    DestroyComponents();
    FPlatform->backend->StopVideo();
}

TPlatformState& Platform() { return *Application->FPlatform; }

// Without a window system there is nothing to show: the program says why in
// one line and ends, before any form is made.
void TApplication::Initialize() {
    if (FPlatform->backend->StartVideo()) return;
    std::fprintf(stderr, "%s: %s\n", FTitle.c_str(), FPlatform->backend->VideoError().c_str());
    std::exit(1);
}

void TApplication::SetPendingResource(const TFormResource* resource) { PendingResource() = resource; }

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

void TApplication::Run() {
    TMessageLoop& loop = FPlatform->loop;
    if (FMainForm) FMainForm->Show();
    while (!FTerminated) {
        if (loop.TakeQuit()) {
            FTerminated = true;
            break;
        }
        FPlatform->PumpEvents(0);
        if (loop.DispatchOne()) continue;
        const int wait = loop.MillisecondsToNextTimer();
        // Without a timer, wake now and then all the same: a quit request from a
        // signal handler arrives as an event too, but costs nothing to check.
        FPlatform->PumpEvents(wait < 0 ? 100 : std::max(wait, 1));
    }
}

int TApplication::ProcessMessages() {
    TMessageLoop& loop = FPlatform->loop;
    int dispatched = 0;
    FPlatform->PumpEvents(0);
    while (!FTerminated) {
        if (loop.TakeQuit()) {
            FTerminated = true;
            break;
        }
        if (!loop.DispatchOne()) break;
        ++dispatched;
        FPlatform->PumpEvents(0);
    }
    return dispatched;
}

// Also a quit request, so that a box open now ends and its loop returns.
void TApplication::Terminate() {
    FTerminated = true;
    FPlatform->loop.PostQuit();
}

void TApplication::ResetTerminated() {
    FTerminated = false;
    FPlatform->loop.ClearQuit();
}

void TApplication::ShowException(const Exception* E) {
    FPlatform->RunMessageBox(FMainForm ? FMainForm->Handle() : nullptr, FTitle, E ? E->Message() : "", true);
}

// ---- TScreen ----------------------------------------------------------------

int TScreen::Width() const {
    int w = 0, h = 0;
    Platform().backend->ScreenSize(w, h);
    return w;
}

int TScreen::Height() const {
    int w = 0, h = 0;
    Platform().backend->ScreenSize(w, h);
    return h;
}

// ---- globals ----------------------------------------------------------------

namespace {
TApplication gApplication;
TScreen gScreen;
}  // namespace

TApplication* Application = &gApplication;
TScreen* Screen = &gScreen;


}  // namespace vexlor
