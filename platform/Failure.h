// Failure.h: why the layer could not do what it was asked: start the window
// system, keep it, or show a message box. Each reason has an identity, which
// code compares, and a text beside it for the person reading the program's
// one line about it.
//
// The list below makes both the enum and the table of texts, so the two cannot
// drift apart.
#pragma once

#include <string>

#include "Export.h"

namespace vexlor {

#define VEXLOR_PLATFORM_FAILURES(X)                                                   \
    X(NoFailure, "")                                                                       \
    /* The window system */                                                           \
    X(NoDisplay, "cannot open a display")                                             \
    X(DisplayLost, "the display was lost")                                            \
    /* Message boxes */                                                               \
    X(NoFontConfiguration, "fontconfig could not load its configuration")             \
    X(NoSansSerifFont, "fontconfig found no sans-serif font")                         \
    X(FontUnreadable, "cannot open the font")                                         \
    X(FontLibrary, "SDL_ttf could not start")                                         \
    X(BoxWindow, "cannot open the message box window")                                \
    X(BoxMemory, "no memory for the message box")

// The reasons, by identity.
enum class TPlatformFailure {
#define VEXLOR_FAILURE_ENUM(name, text) name,
    VEXLOR_PLATFORM_FAILURES(VEXLOR_FAILURE_ENUM)
#undef VEXLOR_FAILURE_ENUM
};

// The text of a reason ("" for NoFailure; Xlib takes the name None).
VEXLOR_API const char* FailureText(TPlatformFailure reason);

// A failure as it happened: the reason and what the window system said of it.
struct VEXLOR_API TPlatformError {
    TPlatformFailure Reason = TPlatformFailure::NoFailure;
    // What was tried and what the window system answered; may be empty.
    std::string Detail;

    explicit operator bool() const { return Reason != TPlatformFailure::NoFailure; }
    // The reason's text, then the detail: one line for a person.
    std::string Message() const;
};

}  // namespace vexlor
