// PictureFile.h: reading a picture file into a Picture or the reason it was
// refused; LoadTexture is this plus the one message its users see.
#pragma once

#include <string>
#include <variant>

#include "Picture.h"

namespace vexlor {
namespace texture {

// A refusal, and what libpng said beside it where it said something.
struct Refused {
    Refusal reason = Refusal::Unexpected;
    std::string detail;
    // The reason in plain English, with the detail in parentheses.
    std::string Text() const { return RefusalTextWith(reason, detail); }
};

// PNG and WebP files are known by their signatures, whatever their names.
// Otherwise the extension chooses the reader: ".jpg", ".jpe" and ".jpeg",
// exactly so written, select JPEG; anything else BMP. Only when that reader
// refuses a file that plainly starts as the other format (FF D8 FF, or "BM")
// is the other reader tried, so misnamed files load and every correctly named
// one reads as before. Anything but a regular file is refused without being
// read, and so is an empty one. Never throws: every failure, out of memory
// included, is a refusal.
std::variant<Picture, Refused> ReadPicture(const std::string& path);
// The same, with the reason alone.
std::variant<Picture, Refusal> ReadPictureFile(const std::string& path);

}  // namespace texture
}  // namespace vexlor
