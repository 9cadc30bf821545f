// PictureFile.h: reading a picture file into a Picture or the reason it was
// refused; LoadTexture is this plus the one message its users see.
#pragma once

#include <string>
#include <variant>

#include "Picture.h"

namespace vexlor {
namespace texture {

// The extension alone chooses the reader: ".jpg", ".jpe" and ".jpeg", exactly
// so written, select JPEG; anything else BMP. Only when that reader refuses a
// file that plainly starts as the other format (FF D8 FF, or "BM") is the
// other reader tried, so misnamed files load and every correctly named one
// reads as before. Anything but a regular file is refused without being read.
// Never throws: every failure, out of memory included, is a Refusal.
std::variant<Picture, Refusal> ReadPictureFile(const std::string& path);

}  // namespace texture
}  // namespace vexlor
