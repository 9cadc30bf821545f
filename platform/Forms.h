/// @file Forms.h
/// @brief The application object, forms and the screen.
///
/// A form is a top-level window. Every message for it, whatever its source (SDL
/// events, paint requests, the close command), reaches its virtual WndProc from
/// the application's message loop; the base WndProc is the platform's own
/// handling (the key event, the close command).
///
/// @threading GUI thread only: the thread that made the TApplication makes the
/// forms, runs the loop and receives every message.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "Classes.h"
#include "Failure.h"
#include "Graphics.h"
#include "Messages.h"
#include "SysUtils.h"

namespace vexlor {

class TForm;
class TBackend;
struct TPlatformState;

/// @brief The design-time properties a form is created with, applied by TForm's
/// constructor before the derived class's own construction runs.
///
/// A form class hands its resource down to TForm's constructor (see TForm1 in
/// the demo). It must outlive the constructor only; a function-local static, as
/// in the examples, is the usual home. Sizes and positions are in the desktop's
/// units: on a desktop scaled 2 a width of 870 is 1740 pixels, so the window
/// looks as large as at scale 1. Under a Wayland compositor, which places and
/// sizes windows itself, the position and size may not apply.
struct TFormResource {
    const char* Name = "";    ///< The form's name, for the reader; the layer does not use it.
    int Left = 0;             ///< Screen x of the outer frame's left edge.
    int Top = 0;              ///< Screen y of the outer frame's top edge (the title bar's).
    int Width = 0;            ///< Outer width, frame included.
    int Height = 0;           ///< Outer height, frame and title bar included.
    AnsiString Caption;       ///< The title, UTF-8; a TVexlor replaces it with its version caption.
    TColor Color = clBtnFace; ///< The form's Color; a TVexlor paints with KolorTla instead.
    bool KeyPreview = false;  ///< The form's KeyPreview; it gets its key events either way.
    /// @brief Binds the resource's event handlers to the new form (see BindOnKeyDown); empty: none.
    std::function<void(TForm& form)> BindEvents;
};

/// @brief Binds a form method with the key-event signature, as a resource names it.
///
/// `r.BindEvents = BindOnKeyDown(&TForm1::FormKeyDown);` makes the new form's
/// OnKeyDown call that method on the form.
///
/// @tparam T The form class that has the method; the form being made must be a T.
/// @param[in] handler The method: `void T::Name(TObject* Sender, WORD& Key, TShiftState Shift)`.
/// @return The binder, for TFormResource::BindEvents.
template <class T>
std::function<void(TForm&)> BindOnKeyDown(void (T::*handler)(TObject*, WORD&, TShiftState));

/// @brief A top-level window and the messages that reach it.
///
/// The window appears when the form is shown: TApplication::Run shows the main
/// form. Until then the geometry and caption are what the form will get. A
/// form made with the application as owner (TApplication::CreateForm) lives
/// until the application ends; one made with another owner goes with that
/// owner; one made with none is the caller's to delete.
///
/// @threading GUI thread only. Needs a TApplication: make the form after it.
class VEXLOR_API TForm : public TComponent {
public:
    /// @brief A form with the resource's position, size, caption and events;
    /// without one, a 320 × 240 window where the window manager puts it.
    /// @param[in] AOwner The owner that will destroy the form, or null.
    /// @param[in] Resource The design-time properties, read during the call only; may be null.
    /// @errors Throws std::logic_error when no TApplication exists.
    explicit TForm(TComponent* AOwner, const TFormResource* Resource = nullptr);
    /// @brief Destroys the window, then the components the form owns (its timers).
    ~TForm() override;

    /// @brief The platform's own handling of a window message.
    ///
    /// Raises OnKeyDown for WM_KEYDOWN and WM_SYSKEYDOWN (and writes the
    /// handler's Key back into WParam), and calls Close for WM_CLOSE. An
    /// override calls it first, then acts on the message (TVexlor does).
    /// @param[in,out] Message The message; its WParam after a key handler.
    virtual void WndProc(TMessage& Message);

    /// @brief The window's title, UTF-8.
    AnsiString Caption() const;
    /// @brief Sets the window's title, UTF-8.
    void SetCaption(const AnsiString& Value);
    /// @brief Screen x of the outer frame's left edge, in the desktop's units.
    int Left() const;
    /// @brief Screen y of the outer frame's top edge, in the desktop's units.
    int Top() const;
    /// @brief The outer width in the desktop's units, frame included.
    int Width() const;
    /// @brief The outer height in the desktop's units, frame and title bar included.
    int Height() const;
    /// @brief The client area's width in the pixels the window draws: what
    /// OpenGL draws on, and what mouse positions count.
    ///
    /// On a scaled desktop these are more than the desktop's units (twice as
    /// many at scale 2, as the output has). Before the window exists it is
    /// the width asked for, in desktop units.
    int ClientWidth() const;
    /// @brief The client area's height in the pixels the window draws.
    ///
    /// Before the window exists it is the height asked for, in desktop units.
    int ClientHeight() const;
    /// @brief Asks for a client area Value drawing pixels wide (as near as the
    /// desktop's units allow); a WM_SIZE follows once the window system has done it.
    void SetClientWidth(int Value);
    /// @brief Asks for a client area Value drawing pixels high (as near as the
    /// desktop's units allow); a WM_SIZE follows once the window system has done it.
    void SetClientHeight(int Value);
    /// @brief The form's colour, from the resource; nothing draws with it.
    TColor Color() const { return FColor; }
    /// @brief Sets the form's colour; nothing draws with it.
    void SetColor(TColor Value) { FColor = Value; }
    /// @brief Whether the form previews its controls' keys; it has none, so it gets every key either way.
    bool KeyPreview() const { return FKeyPreview; }
    /// @brief Sets KeyPreview.
    void SetKeyPreview(bool Value) { FKeyPreview = Value; }
    /// @brief Whether the window exists and is shown (not hidden).
    bool Visible() const;

    /// @brief The window handle; the window exists from the first read on.
    ///
    /// The handle is valid for the form's whole life; the window system's
    /// window behind it is made when the pixel format is set or the form shown.
    HWND Handle() const { return FHandle; }

    /// @brief Shows the window: creates it if need be, puts it on the screen
    /// and posts a WM_SIZE and a paint request for it.
    /// @errors Nothing happens when no display can be opened.
    void Show();
    /// @brief The close command: the main form's ends the application's message
    /// loop, any other form is hidden.
    ///
    /// The form is not destroyed: the application destroys its forms when it ends.
    void Close();

    /// @brief Called for every key that goes down (and each auto-repeat) while
    /// the window has the keyboard, before the form's own handling of the key.
    ///
    /// Key codes are those of Messages.h. The keys are dropped while a message
    /// box is open. Empty: no handler.
    TKeyEvent OnKeyDown;

private:
    void ApplyResource(const TFormResource& resource);

    HWND FHandle = nullptr;
    TColor FColor = clBtnFace;
    bool FKeyPreview = false;
};

template <class T>
std::function<void(TForm&)> BindOnKeyDown(void (T::*handler)(TObject*, WORD&, TShiftState)) {
    return [handler](TForm& form) {
        TForm* target = &form;
        form.OnKeyDown = [target, handler](TObject* Sender, WORD& Key, TShiftState Shift) {
            (static_cast<T*>(target)->*handler)(Sender, Key, Shift);
        };
    };
}

/// @brief The application: the message loop and the window system, for the
/// program's whole run.
///
/// The program makes one, on main's stack, before any form, timer or message
/// box, and lets it go at the end:
///
///     int main() {
///         TApplication application;  // Application points to it from here on
///         if (!Application->Initialize()) return 1;
///         Application->CreateForm(Form1);
///         Application->Run();
///         return Application->ExitCode();
///     }
///
/// Nothing of the window system is torn down by static destructors, so exit()
/// from anywhere never reaches into a display that has gone.
///
/// Ending: Run returns when the main form closes (Esc in a TVexlor, the window
/// manager's close, SIGTERM, SIGINT, SIGHUP or SIGQUIT), when PostQuitMessage
/// or Terminate is called, or when the Wayland compositor goes away. The
/// destructor then
/// destroys the forms, newest first; each TVexlor's destructor posts the quit
/// message with exit code 0, which ends nothing any more but sets ExitCode to
/// 0, so read ExitCode before the application goes.
///
/// @threading Only one may exist at a time, on the GUI thread; every other
/// name of the layer is used on the thread that made it.
class VEXLOR_API TApplication : public TComponent {
public:
    /// @brief The application over SDL's window system, not started yet; sets Application.
    /// @errors Throws std::logic_error when another TApplication exists.
    TApplication();
    /// @brief An application over another window system than SDL's: the layer's
    /// internal contract (Backend.h), which tests implement with a null one.
    /// @errors Throws std::logic_error when another TApplication exists.
    explicit TApplication(std::unique_ptr<TBackend>&& backend);
    /// @brief Destroys the forms and timers it owns, newest first, then closes
    /// the window system; clears Application.
    ~TApplication() override;

    /// @brief Starts the window system; false when no display can be opened
    /// (Failure() says why). Forms made without it start it themselves.
    ///
    /// Call it once, before the first form, and decide what to do on false: the
    /// library does not end the process for it. Forms made after a false still
    /// work as records (their captions, sizes and timers), without windows.
    ///
    /// The one time the library ends the process is when an X server goes away
    /// under it: from that moment neither the window system's libraries nor the
    /// OpenGL driver can go on safely with the broken connection (they crash
    /// or spin on it), so the program ends where the break is found, with the
    /// line "<program>: the display was lost (X11 connection to ":0" broken)" on
    /// standard error and exit code 1; no destructor runs. A lost Wayland
    /// compositor ends Run instead, as described there.
    /// @return True when a display is open; after a false, a later call tries again.
    bool Initialize();
    /// @brief Why the window system could not be started, or went away while
    /// the program ran (the loop has ended then); Reason NoFailure while all is well.
    const TPlatformError& Failure() const;
    /// @brief Whether windows and boxes reach somebody: a display is open and
    /// its windows go to a screen.
    ///
    /// False before the window system is started, after it failed or went
    /// away, and on SDL's `offscreen` and `dummy` video drivers
    /// (SDL_VIDEODRIVER), which draw into memory alone: a run in CI. Message
    /// boxes then go to standard error as "title: text" and return at once; a
    /// viewer may decide to save a frame (TVexlor::SaveFrame) and end instead
    /// of waiting for input that cannot come.
    bool ScreenSeen() const;

    /// @brief Constructs a T owned by the application and stores it in Reference;
    /// the first form created so is the main form.
    ///
    /// Reference is set after T's constructor has returned; until then it keeps
    /// what it held (usually null), so a constructor must not rely on it.
    /// @tparam T A form class with a constructor taking the owner, TComponent*.
    /// @param[out] Reference Where the new form's address is stored.
    /// @errors Whatever T's constructor throws passes on; nothing is stored then.
    template <class T>
    void CreateForm(T*& Reference);

    /// @brief Shows the main form and runs the message loop until the main form
    /// closes or the Wayland compositor goes away (ExitCode() is 1 then; a
    /// lost X server ends the program, see Initialize). An exception out
    /// of a handler is shown and the loop goes on.
    ///
    /// Without a display (Initialize failed, or a form could not start the
    /// window system) it returns at once, Terminated() true and ExitCode() 1:
    /// no input could come and nobody could close the main form.
    void Run();

    /// @brief Dispatches every message that is pending now (and due timer ticks)
    /// without waiting for more; returns the number dispatched.
    ///
    /// For code that must keep the windows alive during a long task of its own.
    int ProcessMessages();

    /// @brief Ends the message loop once the current message is handled; a box
    /// open now is closed. ExitCode is left as it is.
    void Terminate();
    /// @brief Whether the loop has been told to end (Terminate, the main form's Close, a quit message).
    bool Terminated() const { return FTerminated; }
    /// @brief The code the program should return: 0, the code given to
    /// PostQuitMessage or SetExitCode, or 1 while no display could be opened
    /// (Failure() says why) and once the display went away.
    int ExitCode() const;
    /// @brief Sets what ExitCode gives.
    void SetExitCode(int code) { FExitCode = code; }

    /// @brief Shows the exception's Message() in a box with the stop icon,
    /// titled Title(); a null E shows an empty box.
    void ShowException(const Exception* E);

    /// @brief The title of ShowMessage's and ShowException's boxes: the program's
    /// name (as it was started) unless set.
    AnsiString Title() const { return FTitle; }
    /// @brief Sets Title, UTF-8.
    void SetTitle(const AnsiString& Value) { FTitle = Value; }
    /// @brief The main form: the first made by CreateForm; null before it and once it is destroyed.
    TForm* MainForm() const { return FMainForm; }

private:
    friend class TForm;
    friend TPlatformState& Platform();
    friend TPlatformState* PlatformIfAny();
    void FormCreated(TForm* form);
    void FormDestroyed(TForm* form);

    // The loop, the windows and the window system: they outlive every form
    // and timer the application owns, which its destructor removes first.
    std::unique_ptr<TPlatformState> FPlatform;
    AnsiString FTitle;
    TForm* FMainForm = nullptr;
    bool FTerminated = false;
    int FExitCode = 0;
};

template <class T>
void TApplication::CreateForm(T*& Reference) {
    Reference = new T(this);
    FormCreated(Reference);
}

/// @brief The screen the windows are on; reach it through Screen.
///
/// @threading GUI thread only; needs a TApplication.
class VEXLOR_API TScreen {
public:
    /// @brief The screen's width in the desktop's units, as forms are placed;
    /// 0 when no display can be opened.
    int Width() const;
    /// @brief The screen's height in the desktop's units; 0 when no display can be opened.
    int Height() const;
};

/// @brief Whether an ending signal (SIGTERM, SIGINT, SIGHUP or SIGQUIT) has
/// come to the running application: its loop closes the main form at its next
/// turn, and the program ends.
///
/// Long work that keeps the loop from turning (reading a big picture, say) asks
/// now and then and gives up when it is true: nothing it would give is wanted
/// any more.
/// @return False until the first such signal while an application exists;
/// true from then on, also once that application has gone.
/// @threading Any thread, at any time.
VEXLOR_API bool EndingSignalReceived();

/// @brief The application while one exists (set by its constructor, cleared by
/// its destructor); null before and after.
extern VEXLOR_API TApplication* Application;
/// @brief The screen, for its size; always set (Xlib's Screen is ::Screen).
extern VEXLOR_API TScreen* Screen;

}  // namespace vexlor
