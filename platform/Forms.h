// Forms.h: the application object, forms and the screen.
//
// A form is a top-level window. Every message for it, whatever its source (SDL
// events, paint requests, the close command), reaches its virtual WndProc from
// the application's message loop; the base WndProc is the platform's own
// handling (the key event, the close command).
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

// The design-time properties a form is created with, applied by TForm's
// constructor before the derived class's own construction runs. A form class
// hands its resource down to TForm's constructor (see TForm1 in the demo).
struct TFormResource {
    const char* Name = "";
    int Left = 0;
    int Top = 0;
    int Width = 0;   // outer width, frame included
    int Height = 0;  // outer height, frame and title bar included
    AnsiString Caption;
    TColor Color = clBtnFace;
    bool KeyPreview = false;
    // Binds the resource's event handlers to the new form.
    std::function<void(TForm& form)> BindEvents;
};

// Binds a form method with the key-event signature, as a resource names it.
template <class T>
std::function<void(TForm&)> BindOnKeyDown(void (T::*handler)(TObject*, WORD&, TShiftState));

class VEXLOR_API TForm : public TComponent {
public:
    // A form with the resource's position, size, caption and events; without
    // one, a 320 × 240 window where the window manager puts it.
    explicit TForm(TComponent* AOwner, const TFormResource* Resource = nullptr);
    ~TForm() override;

    // The platform's own handling of a window message.
    virtual void WndProc(TMessage& Message);

    AnsiString Caption() const;
    void SetCaption(const AnsiString& Value);
    int Left() const;
    int Top() const;
    int Width() const;
    int Height() const;
    int ClientWidth() const;
    int ClientHeight() const;
    void SetClientWidth(int Value);
    void SetClientHeight(int Value);
    TColor Color() const { return FColor; }
    void SetColor(TColor Value) { FColor = Value; }
    bool KeyPreview() const { return FKeyPreview; }
    void SetKeyPreview(bool Value) { FKeyPreview = Value; }
    bool Visible() const;

    // The window handle; the window exists from the first read on.
    HWND Handle() const { return FHandle; }

    void Show();
    // The close command: the main form's ends the application's message loop,
    // any other form is hidden.
    void Close();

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

// The application: the message loop and the window system, for the program's
// whole run. The program makes one, on main's stack, before any form, timer or
// message box, and lets it go at the end:
//
//     int main() {
//         TApplication application;  // Application points to it from here on
//         if (!Application->Initialize()) return 1;
//         Application->CreateForm(Form1);
//         Application->Run();
//         return Application->ExitCode();
//     }
//
// Nothing of the window system is torn down by static destructors, so exit()
// from anywhere never reaches into a display that has gone.
class VEXLOR_API TApplication : public TComponent {
public:
    TApplication();
    // An application over another window system than SDL's: the layer's
    // internal contract (Backend.h), which tests implement with a null one.
    explicit TApplication(std::unique_ptr<TBackend>&& backend);
    ~TApplication() override;

    // Starts the window system; false when no display can be opened
    // (Failure() says why). Forms made without it start it themselves.
    bool Initialize();
    // Why the window system could not be started, or went away while the
    // program ran (the loop has ended then); Reason NoFailure while all is well.
    const TPlatformError& Failure() const;

    // Constructs a T owned by the application and stores it in Reference;
    // the first form created so is the main form.
    template <class T>
    void CreateForm(T*& Reference);

    // Shows the main form and runs the message loop until the main form
    // closes or the display goes away (ExitCode() is 1 then). An exception out
    // of a handler is shown and the loop goes on.
    void Run();

    // Dispatches every message that is pending now (and due timer ticks) without
    // waiting for more; returns the number dispatched.
    int ProcessMessages();

    void Terminate();
    bool Terminated() const { return FTerminated; }
    int ExitCode() const { return FExitCode; }
    void SetExitCode(int code) { FExitCode = code; }

    void ShowException(const Exception* E);

    AnsiString Title() const { return FTitle; }
    void SetTitle(const AnsiString& Value) { FTitle = Value; }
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

class VEXLOR_API TScreen {
public:
    int Width() const;
    int Height() const;
};

// The application while one exists (set by its constructor, cleared by its
// destructor); null before and after.
extern VEXLOR_API TApplication* Application;
extern VEXLOR_API TScreen* Screen;

}  // namespace vexlor
