// FallbackFont.h (internal to the SDL backend): a sans-serif font built into
// the layer, so that a message box can still be drawn where fontconfig finds
// no font at all (an empty or broken configuration).
#pragma once

#include <cstddef>

namespace vexlor {

// The bytes of the TrueType file; they live as long as the program.
const unsigned char* FallbackFontData();
std::size_t FallbackFontSize();

}  // namespace vexlor
