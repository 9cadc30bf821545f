// Dialogs.cpp: message boxes, shown by the platform state's modal loop.
#include "Dialogs.h"

#include "Forms.h"
#include "PlatformState.h"

namespace vexlor {

void SetMessageBoxHook(TMessageBoxHook hook) { Platform().boxHook = std::move(hook); }

int MessageBoxA(HWND hWnd, const char* lpText, const char* lpCaption, unsigned uType) {
    const bool stop = (uType & 0xF0) == MB_ICONSTOP;
    Platform().RunMessageBox(hWnd, lpCaption ? lpCaption : "", lpText ? lpText : "", stop);
    return IDOK;
}

void ShowMessage(const AnsiString& Msg) { MessageBoxA(nullptr, Msg.c_str(), Application->Title().c_str(), MB_OK); }

}  // namespace vexlor
