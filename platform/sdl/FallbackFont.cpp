// FallbackFont.cpp: the built-in font, DejaVu Sans as the build machine's
// fonts-dejavu-core has it (its licence is in packaging/debian/copyright and
// LICENSE), taken in whole by the assembler when the layer is compiled.
#include "FallbackFont.h"

#ifndef VEXLOR_FALLBACK_FONT_FILE
#error "VEXLOR_FALLBACK_FONT_FILE must name the font file to build in"
#endif

// Hidden symbols, so that the font is the layer's alone.
__asm__(".pushsection .rodata.vexlor_fallback_font,\"a\",@progbits\n"
        ".balign 16\n"
        ".globl vexlor_fallback_font_begin\n"
        ".hidden vexlor_fallback_font_begin\n"
        "vexlor_fallback_font_begin:\n"
        ".incbin \"" VEXLOR_FALLBACK_FONT_FILE "\"\n"
        ".globl vexlor_fallback_font_end\n"
        ".hidden vexlor_fallback_font_end\n"
        "vexlor_fallback_font_end:\n"
        ".popsection\n");

extern "C" const unsigned char vexlor_fallback_font_begin[];
extern "C" const unsigned char vexlor_fallback_font_end[];

namespace vexlor {

const unsigned char* FallbackFontData() { return vexlor_fallback_font_begin; }

std::size_t FallbackFontSize() {
    return static_cast<std::size_t>(vexlor_fallback_font_end - vexlor_fallback_font_begin);
}

}  // namespace vexlor
