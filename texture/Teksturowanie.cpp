// Teksturowanie.cpp: choice of reader and the one failure path.
#include "Teksturowanie.h"

#include "BmpReader.h"
#include "Dialogs.h"
#include "JpegReader.h"

namespace vexlor {

namespace {

bool IsJpegExtension(const AnsiString& ext) { return ext == ".jpg" || ext == ".jpe" || ext == ".jpeg"; }

texture::Picture ReadPicture(const AnsiString& fileName) {
    if (IsJpegExtension(ExtractFileExt(fileName))) return texture::DecodeJpegFile(fileName);
    texture::FileSource source(fileName);
    return texture::DecodeBmp(source);
}

}  // namespace

unsigned int* LoadTexture(AnsiString FileName, int& Width, int& Height) {
    texture::Picture picture;
    try {
        picture = ReadPicture(FileName);
    } catch (...) {
        // Every cause, a missing file or a hostile one, out of memory included,
        // gets the same words: the user can only replace the file.
        ShowMessage("Brak pliku tekstury " + FileName);
        return nullptr;
    }
    Width = picture.width;
    Height = picture.height;
    return picture.pixels.release();
}

}  // namespace vexlor
