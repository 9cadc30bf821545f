// Teksturowanie.h: the texture loader.
#pragma once

#include "SysUtils.h"

namespace vexlor {

// Reads a BMP or JPEG file into a new buffer of Width x Height pixels, rows top
// first, each pixel the bytes R, G, B, 255 (GL_RGBA / GL_UNSIGNED_BYTE). The
// extension chooses the reader: ".jpg", ".jpe" and ".jpeg", exactly so written,
// select JPEG; anything else BMP. A file that reader refuses but whose first
// bytes are plainly the other format's is read by the other. The caller releases
// the buffer with delete[]. When the file cannot be read the loader says so in a
// message box and returns null, leaving Width and Height untouched.
VEXLOR_API unsigned int* LoadTexture(AnsiString FileName, int& Width, int& Height);

// Starts reading FileName on a thread of its own, so that a big picture is
// decoded while the program starts its window system and makes its window;
// the next LoadTexture of the same FileName takes the picture from there
// (waiting for the reading to end if it must) instead of reading the file
// again, and shows its message box as it always does. Only the newest such
// reading is kept; a picture nobody asks for is dropped at the program's end.
// Call it and LoadTexture on the same thread.
VEXLOR_API void PrefetchTexture(AnsiString FileName);

}  // namespace vexlor
