// SdlBoxLibraries.h (internal to the layer): the message box's own libraries,
// SDL_ttf and fontconfig (with freetype and harfbuzz under them), opened the
// first time a box is shown. A program that never shows a box never loads
// them, and starts that much sooner.
#pragma once

#include <SDL_ttf.h>
#include <fontconfig/fontconfig.h>

#include "Failure.h"

namespace vexlor {

#define VEXLOR_TTF_FUNCTIONS(X) \
    X(TTF_Init)                 \
    X(TTF_Quit)                 \
    X(TTF_OpenFontDPI)          \
    X(TTF_OpenFontDPIRW)        \
    X(TTF_CloseFont)            \
    X(TTF_SizeUTF8)             \
    X(TTF_FontHeight)           \
    X(TTF_FontLineSkip)         \
    X(TTF_RenderUTF8_Blended)

#define VEXLOR_FONTCONFIG_FUNCTIONS(X) \
    X(FcInitLoadConfigAndFonts)        \
    X(FcConfigDestroy)                 \
    X(FcNameParse)                     \
    X(FcConfigSubstitute)              \
    X(FcDefaultSubstitute)             \
    X(FcFontMatch)                     \
    X(FcPatternGetString)              \
    X(FcPatternDestroy)

// The functions the box calls, by their own names.
struct TBoxLibraries {
#define VEXLOR_BOX_FUNCTION(name) decltype(&::name) name = nullptr;
    VEXLOR_TTF_FUNCTIONS(VEXLOR_BOX_FUNCTION)
    VEXLOR_FONTCONFIG_FUNCTIONS(VEXLOR_BOX_FUNCTION)
#undef VEXLOR_BOX_FUNCTION
};

// Opens both libraries once, on the GUI thread, and keeps them to the end;
// null, and the reason in error, when either cannot be had.
const TBoxLibraries* OpenBoxLibraries(TPlatformError& error);

// The libraries once OpenBoxLibraries has given them.
const TBoxLibraries& BoxLibraries();

}  // namespace vexlor
