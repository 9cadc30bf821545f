// Dialogs.cpp: message boxes, by the layer's one way to a box (ShowBox):
// the hook, the modal box, or standard error.
#include "Dialogs.h"

#include <cerrno>

#include "Forms.h"
#include "PlatformState.h"

namespace vexlor {

void SetMessageBoxHook(TMessageBoxHook hook) { BoxHook() = std::move(hook); }

int MessageBoxA(HWND hWnd, const char* lpText, const char* lpCaption, unsigned uType) {
    const bool stop = (uType & 0xF0) == MB_ICONSTOP;
    ShowBox(hWnd, lpCaption ? lpCaption : "", lpText ? lpText : "", stop);
    return IDOK;
}

// Over a main window on the screen, the box is a dialog of it; at start-up,
// before the main window is shown, it stands alone.
void ShowMessage(const AnsiString& Msg) {
    const AnsiString title = Application ? Application->Title() : AnsiString(program_invocation_short_name);
    TForm* main = Application ? Application->MainForm() : nullptr;
    MessageBoxA(main && main->Visible() ? main->Handle() : nullptr, Msg.c_str(), title.c_str(), MB_OK);
}

}  // namespace vexlor
