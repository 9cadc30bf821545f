// SdlBoxLibraries.cpp: SDL_ttf and fontconfig, opened by name at the first box.
#include "SdlBoxLibraries.h"

#include <dlfcn.h>

#include <string>

namespace vexlor {

namespace {

// Every pointer in here is null until OpenBoxLibraries succeeds, so nothing may be called through
// BoxLibraries() before that.
TBoxLibraries gLibraries;
bool gOpened = false;

// A function of the library, or false with what is missing.
template <class F>
bool Find(void* library, const char* name, F& function, std::string& missing) {
    function = reinterpret_cast<F>(dlsym(library, name));
    // Names add up across calls, so one message lists all that is absent, such as "TTF_Init,
    // FcFontMatch".
    if (!function) missing += (missing.empty() ? "" : ", ") + std::string(name);
    return function != nullptr;
}

void* Open(const char* file, TPlatformError& error) {
    // RTLD_NOW makes an unresolved symbol fail here, where it can be reported, rather than at a
    // later call.
    void* library = dlopen(file, RTLD_NOW | RTLD_LOCAL);
    if (!library) error = {TPlatformFailure::FontLibrary, std::string("(") + dlerror() + ")"};
    return library;
}

}  // namespace

const TBoxLibraries* OpenBoxLibraries(TPlatformError& error) {
    if (gOpened) return &gLibraries;
    void* ttf = Open("libSDL2_ttf-2.0.so.0", error);
    // Tried only once SDL_ttf is open, so error keeps the reason of the first failure.
    void* fontconfig = ttf ? Open("libfontconfig.so.1", error) : nullptr;
    if (!fontconfig) return nullptr;
    // Filled aside and copied only when complete: a failed attempt leaves gLibraries untouched and
    // gOpened false, and the next box tries again.
    TBoxLibraries found;
    std::string missing;
#define VEXLOR_FIND_TTF(name) Find(ttf, #name, found.name, missing);
#define VEXLOR_FIND_FONTCONFIG(name) Find(fontconfig, #name, found.name, missing);
    VEXLOR_TTF_FUNCTIONS(VEXLOR_FIND_TTF)
    VEXLOR_FONTCONFIG_FUNCTIONS(VEXLOR_FIND_FONTCONFIG)
#undef VEXLOR_FIND_TTF
#undef VEXLOR_FIND_FONTCONFIG
    if (!missing.empty()) {
        error = {TPlatformFailure::FontLibrary, "(without " + missing + ")"};
        return nullptr;
    }
    gLibraries = found;
    gOpened = true;
    return &gLibraries;
}

const TBoxLibraries& BoxLibraries() { return gLibraries; }

}  // namespace vexlor
