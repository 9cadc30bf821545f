/// @file Failure.h
/// @brief Why the layer could not do what it was asked: start the window
/// system, keep it, or show a message box.
///
/// Each reason has an identity, which code compares, and a text beside it for
/// the person reading the program's one line about it.
///
/// The list below makes both the enum and the table of texts, so the two cannot
/// drift apart.
#pragma once

#include <string>

#include "Export.h"

namespace vexlor {

/// @brief The list of the layer's failures: X(identity, text) for each.
///
/// Expanded once into TPlatformFailure and once, inside the library, into the
/// table of texts FailureText reads. The texts are English, for the program's
/// one line on standard error.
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

/// @brief The reasons, by identity; FailureText gives each one's text.
///
/// The display failures reach a program through TApplication::Failure. The
/// message box failures never keep a box's text from the user: it then goes to
/// standard error as "title: text" instead.
enum class TPlatformFailure {
    // A helper for this list alone, gone again after it; the reference sees the
    // enumerators it makes (the documentation's configuration defines it too).
    /// @cond
#define VEXLOR_FAILURE_ENUM(name, text) name,
    /// @endcond
    VEXLOR_PLATFORM_FAILURES(VEXLOR_FAILURE_ENUM)
#undef VEXLOR_FAILURE_ENUM
};
/// @var TPlatformFailure::NoFailure
/// Nothing failed; the text is empty.
/// @var TPlatformFailure::NoDisplay
/// "cannot open a display": TApplication::Initialize found no X server or
/// Wayland compositor (DISPLAY or WAYLAND_DISPLAY unset, or naming none).
/// @var TPlatformFailure::DisplayLost
/// "the display was lost": the X server ended or the compositor quit while the
/// program ran. A lost X server ends the program at once with this line
/// (TApplication::Initialize); after a lost compositor the message loop has
/// ended and TApplication::ExitCode is 1.
/// @var TPlatformFailure::NoFontConfiguration
/// "fontconfig could not load its configuration": a message box found no font set-up.
/// @var TPlatformFailure::NoSansSerifFont
/// "fontconfig found no sans-serif font": a message box found no font to draw its text.
/// @var TPlatformFailure::FontUnreadable
/// "cannot open the font": the font fontconfig named could not be read.
/// @var TPlatformFailure::FontLibrary
/// "SDL_ttf could not start": the font renderer of the message boxes failed.
/// @var TPlatformFailure::BoxWindow
/// "cannot open the message box window": the window system refused the box's window.
/// @var TPlatformFailure::BoxMemory
/// "no memory for the message box": the box's text could not be laid out.

/// @brief The text of a reason ("" for NoFailure; Xlib takes the name None).
/// @param[in] reason Any TPlatformFailure.
/// @return A static, English, lower-case text without a final full stop.
/// @threading Any thread.
VEXLOR_API const char* FailureText(TPlatformFailure reason);

/// @brief A failure as it happened: the reason and what the window system said of it.
///
/// Converts to true when something failed, so `if (const auto& e = Application->Failure())`
/// reads as "if it failed".
struct VEXLOR_API TPlatformError {
    /// @brief Which failure; NoFailure while all is well.
    TPlatformFailure Reason = TPlatformFailure::NoFailure;
    /// @brief What was tried and what the window system answered; may be empty.
    ///
    /// E.g. `(X11 connection to ":0" broken)` or the display names tried.
    std::string Detail;

    /// @brief Whether something failed (Reason is not NoFailure).
    explicit operator bool() const { return Reason != TPlatformFailure::NoFailure; }
    /// @brief The reason's text, then the detail: one line for a person.
    ///
    /// E.g. `the display was lost (X11 connection to ":0" broken)`; empty for NoFailure
    /// without detail.
    std::string Message() const;
    /// @brief The program's one line about it: `program: ` and Message().
    ///
    /// E.g. `vexlor: the display was lost (X11 connection to ":0" broken)`, as the
    /// layer itself writes it when an X server goes away.
    /// @param[in] program The program's name, as TApplication::Title gives it.
    std::string Line(const std::string& program) const;
};

}  // namespace vexlor
