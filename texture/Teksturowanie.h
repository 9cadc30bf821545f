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

}  // namespace vexlor
