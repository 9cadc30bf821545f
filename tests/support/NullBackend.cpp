// NullBackend.cpp: windows as records, input as the test scripts it.
#include "NullBackend.h"

#include <algorithm>
#include <utility>

namespace vexlor_test {

namespace {

// The null records behind the contract's handles.
struct NullContext final : TBackendContext {
    // The window is kept so that MakeCurrent can refuse this context for a different window.
    explicit NullContext(NullWindow* w) : window(w) {}
    NullWindow* window;
};
// These casts are unchecked: a handle must come from this backend. A null handle stays null
// through the cast, so callers that may get one test it before following it.
NullWindow* Of(TBackendWindow* w) { return static_cast<NullWindow*>(w); }
NullContext* Of(TBackendContext* c) { return static_cast<NullContext*>(c); }
NullBox* Of(TBackendBox* b) { return static_cast<NullBox*>(b); }

// The application takes the backend before the test can keep its pointer.
NullBackend* gMade = nullptr;
// Ownership goes to the caller; gMade is a plain pointer to the newest backend and is overwritten
// by the next call.
std::unique_ptr<TBackend> MakeNullBackend() {
    auto backend = std::make_unique<NullBackend>();
    gMade = backend.get();
    return backend;
}
}  // namespace

// Members are set up in the order the struct declares them, backend first. MakeNullBackend runs
// while application is being built, so gMade holds the right pointer only once the body is
// reached, and is copied there.
NullApplication::NullApplication() : backend(nullptr), application((MakeNullBackend())) { backend = gMade; }

void NullBackend::Input(HWND window, const TMessage& msg, TShiftState shift) { input.push_back({window, msg, shift}); }

// DestroyWindow clears a record's owner, so a destroyed window is no longer found for its former
// owner. A null owner matches the first record without one, destroyed records included.
NullWindow* NullBackend::WindowOf(HWND owner) const {
    for (const auto& w : windows)
        if (w->request.owner == owner) return w.get();
    return nullptr;
}

TPlatformError NullBackend::StartVideo(const std::string&) {
    // The call is logged before its outcome is known, here and in CreateWindow, CreateContext,
    // MakeCurrent and OpenBox, so refused attempts show in the log too.
    calls.push_back("StartVideo");
    videoStarted = !startFailure;
    return startFailure;
}

void NullBackend::StopVideo() {
    calls.push_back("StopVideo");
    videoStopped = true;
}

TPlatformError NullBackend::DisplayState() {
    // Since lost is set by PumpEvents alone, LoseDisplay does not show here until a pump has run.
    if (lost) return {TPlatformFailure::DisplayLost, "(the null display)"};
    return {};
}

void NullBackend::ScreenSize(int& width, int& height) {
    width = screenWidth;
    height = screenHeight;
}

bool NullBackend::WorkArea(int& left, int& top, int& width, int& height) {
    // One zero dimension is enough to select the whole screen, and workLeft and workTop are then
    // ignored: with workLeft 50 and workWidth 0 the answer starts at 0,0.
    const bool whole = workWidth == 0 || workHeight == 0;
    left = whole ? 0 : workLeft;
    top = whole ? 0 : workTop;
    width = whole ? screenWidth : workWidth;
    height = whole ? screenHeight : workHeight;
    return true;
}

TBackendWindow* NullBackend::CreateWindow(const TWindowRequest& request) {
    calls.push_back(request.opengl ? "CreateWindow opengl" : "CreateWindow");
    if (refuseWindows || lost) return nullptr;
    auto w = std::make_unique<NullWindow>();
    w->request = request;
    w->caption = request.caption;
    w->left = request.left;
    w->top = request.top;
    w->width = request.width;
    w->height = request.height;
    // The pointer is taken before the move empties w. It stays valid as windows grows, because the
    // vector moves the owning pointers and not the records.
    NullWindow* made = w.get();
    windows.push_back(std::move(w));
    return made;
}

void NullBackend::DestroyWindow(TBackendWindow* w) {
    calls.push_back("DestroyWindow");
    Of(w)->shown = false;
    Of(w)->request.owner = nullptr;  // the record stays for the test to read
}

void NullBackend::ShowWindow(TBackendWindow* w) {
    calls.push_back("ShowWindow");
    Of(w)->shown = true;
    if (!placesWindowsItself) return;
    // With the frame's corner at 0,0 the client area starts at the frame's own extents: left 4 and
    // top 24 put it at 4,24.
    Of(w)->left = frame.left;
    Of(w)->top = frame.top;
}

void NullBackend::HideWindow(TBackendWindow* w) {
    calls.push_back("HideWindow");
    Of(w)->shown = false;
}

bool NullBackend::IsShown(TBackendWindow* w) { return Of(w)->shown; }
bool NullBackend::IsMinimized(TBackendWindow* w) { return Of(w)->minimized; }

void NullBackend::MaximizeWindow(TBackendWindow* w) {
    calls.push_back("MaximizeWindow");
    Of(w)->maximized = true;
    Of(w)->minimized = false;
}

void NullBackend::MinimizeWindow(TBackendWindow* w) {
    calls.push_back("MinimizeWindow");
    // The maximized flag is left alone, so a window can be both at once; RestoreWindow clears both
    // in one step.
    Of(w)->minimized = true;
}

void NullBackend::RestoreWindow(TBackendWindow* w) {
    calls.push_back("RestoreWindow");
    Of(w)->maximized = Of(w)->minimized = false;
}

void NullBackend::SetCaption(TBackendWindow* w, const std::string& caption) { Of(w)->caption = caption; }
std::string NullBackend::Caption(TBackendWindow* w) { return Of(w)->caption; }

void NullBackend::ClientPosition(TBackendWindow* w, int& left, int& top) {
    left = Of(w)->left;
    top = Of(w)->top;
}

void NullBackend::ClientSize(TBackendWindow* w, int& width, int& height) {
    // The record holds desktop units while the answer is in drawing pixels, so with a pixelScale
    // other than 1 this differs from what SetClientSize stored.
    width = PixelsOf(Of(w)->width, pixelScale);
    height = PixelsOf(Of(w)->height, pixelScale);
}

TPixelScale NullBackend::PixelScale(TBackendWindow*) { return {pixelScale, pixelScale}; }

void NullBackend::SetClientSize(TBackendWindow* w, int width, int height) {
    calls.push_back("SetClientSize " + std::to_string(width) + "x" + std::to_string(height));
    Of(w)->width = width;
    Of(w)->height = height;
}

// As an X11 window manager takes a request: the frame's corner goes where it
// says, the client area lies inside the frame.
void NullBackend::PlaceWindow(TBackendWindow* w, int left, int top, int width, int height) {
    // Both coordinates must be given for a move; if either is kUndefinedPosition, the window is
    // resized where it stands and the log entry has no " at" part.
    const bool move = left != kUndefinedPosition && top != kUndefinedPosition;
    const std::string size = std::to_string(width) + "x" + std::to_string(height);
    calls.push_back("PlaceWindow " + size + (move ? " at " + std::to_string(left) + "," + std::to_string(top) : ""));
    Of(w)->width = width;
    Of(w)->height = height;
    if (!move) return;
    // A request for 10,20 under a frame with left 4 and top 24 records the client area at 14,44.
    // Width and height are taken as the client's own and are not reduced by the frame.
    Of(w)->left = left + frame.left;
    Of(w)->top = top + frame.top;
}

TFrameExtents NullBackend::FrameExtents(TBackendWindow* w) { return Of(w)->shown ? frame : TFrameExtents{}; }

bool NullBackend::FrameBeforeShowing(TBackendWindow* /*w*/, int /*waitMs*/, TFrameExtents& f) {
    f = frameBeforeShowing ? frame : TFrameExtents{};
    return frameBeforeShowing;
}

// Answers at once, without moving the clock. A hidden window gives false, as does an all-zero
// frame, and f is then written as zeros.
bool NullBackend::WaitForFrame(TBackendWindow* w, int /*waitMs*/, TFrameExtents& f) {
    f = FrameExtents(w);
    return f.top || f.left || f.bottom || f.right;
}

void NullBackend::RequestSurface(const TSurfaceRequest& request) {
    calls.push_back("RequestSurface");
    surface = request;
}

TBackendContext* NullBackend::CreateContext(TBackendWindow* w) {
    calls.push_back("CreateContext");
    // A context needs a window whose request had opengl set. The caller holds the result until it
    // passes it to DeleteContext, which frees it.
    if (refuseContexts || !Of(w)->request.opengl) return nullptr;
    ++contexts;
    return new NullContext(Of(w));
}

bool NullBackend::MakeCurrent(TBackendWindow* w, TBackendContext* c) {
    calls.push_back(c ? "MakeCurrent" : "MakeCurrent none");
    // Clearing all the flags first keeps at most one window current. It also means that a refused
    // call leaves none current, not the previous one. With a null context w is never looked at, so
    // it may be null too.
    for (const auto& each : windows) each->current = false;
    if (!c) return true;
    if (refuseCurrent || Of(c)->window != Of(w)) return false;
    Of(w)->current = true;
    return true;
}

void NullBackend::DeleteContext(TBackendContext* c) {
    calls.push_back("DeleteContext");
    --contexts;
    delete Of(c);
}

void NullBackend::SwapBuffers(TBackendWindow* w) { ++Of(w)->swaps; }

void NullBackend::PumpEvents(int waitMs, const TMessageSink& sink) {
    ++pumps;
    if (loseAtNextPump) lost = true;
    // A lost display ends the pump here: queued input stays undelivered, the clock stands still
    // and a pending screen change is not passed on.
    if (lost) return;
    // The |= keeps a change nobody has taken yet from being wiped by a later pump; the exchange
    // uses up the request so that it is told once.
    screenChanged |= std::exchange(screenChangeAtNextPump, false);
    // Nothing happens while the loop waits, except that time passes.
    if (input.empty() && waitMs > 0) now += waitMs;
    while (!input.empty()) {
        // The message is copied and removed before the sink runs, so a handler that pumps again
        // does not get it twice. Input that a handler adds is delivered in this same pump, as the
        // loop tests the queue anew.
        const Pending p = input.front();
        input.pop_front();
        sink(p.window, p.msg, p.shift);
    }
}

void NullBackend::ChangeScreen(int width, int height) {
    screenWidth = width;
    screenHeight = height;
    // Zeros make WorkArea answer with the whole new screen. ScreenSize gives the new size at once,
    // while TakeScreenChange stays silent until a pump has run.
    workLeft = workTop = workWidth = workHeight = 0;
    screenChangeAtNextPump = true;
}

// Reading clears the flag, so a second call without a pump in between gives false.
bool NullBackend::TakeScreenChange() { return std::exchange(screenChanged, false); }

TBackendBox* NullBackend::OpenBox(TBackendWindow* owner, const TBoxContent& content, TPlatformError& error) {
    calls.push_back("OpenBox " + content.Title);
    // A lost display is the one case refused; refuseWindows has no effect on boxes.
    if (lost) {
        error = {TPlatformFailure::DisplayLost, ""};
        return nullptr;
    }
    auto box = std::make_unique<NullBox>();
    box->content = content;
    box->owner = owner ? Of(owner) : nullptr;
    box->width = boxWidth;
    box->height = boxHeight;
    // The box counts as open from here on, although it is not shown until ShowBox.
    boxes.push_back(std::move(box));
    return boxes.back().get();
}

void NullBackend::BoxSize(TBackendBox* box, int& width, int& height) {
    width = Of(box)->width;
    height = Of(box)->height;
}

bool NullBackend::BoxFrameBeforeShowing(TBackendBox* /*box*/, int /*waitMs*/, TFrameExtents& f) {
    f = frameBeforeShowing ? boxFrame : TFrameExtents{};
    return frameBeforeShowing;
}

bool NullBackend::WaitForBoxFrame(TBackendBox* box, int /*waitMs*/, TFrameExtents& f) {
    // Boxes have a frame of their own, boxFrame, which may be zero while the windows' frame is
    // not; the result is then false even for a shown box.
    f = Of(box)->shown ? boxFrame : TFrameExtents{};
    return f.top || f.left || f.bottom || f.right;
}

// As an X11 window manager takes it, as for PlaceWindow.
void NullBackend::PlaceBox(TBackendBox* box, int left, int top) {
    calls.push_back("PlaceBox " + std::to_string(left) + "," + std::to_string(top));
    Of(box)->left = left + boxFrame.left;
    Of(box)->top = top + boxFrame.top;
}

void NullBackend::ShowBox(TBackendBox* box) {
    calls.push_back("ShowBox");
    // Set before the callback, which therefore sees a shown box. If the callback clears open,
    // BoxOpen is already false when ShowBox returns.
    Of(box)->shown = true;
    if (onBoxOpened) onBoxOpened(*Of(box));
}

bool NullBackend::BoxOpen(TBackendBox* box) { return Of(box)->open; }

void NullBackend::CloseBox(TBackendBox* box) {
    calls.push_back("CloseBox");
    Of(box)->open = false;
}

}  // namespace vexlor_test
