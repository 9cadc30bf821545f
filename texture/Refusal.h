// Refusal.h: why a reader refused a file. Each reason has an identity, which
// code and tests compare, and a text beside it in plain English: the reason
// the loader's line on standard error gives after the path (with, for a PNG
// or WebP that its library found damaged, the library's own words in
// parentheses), and what LastTextureRefusal (Teksturowanie.h) hands a viewer.
//
// The list below makes both the enum and the table of texts, so the two cannot
// drift apart.
#pragma once

#include <cstddef>

namespace vexlor {
namespace texture {

#define VEXLOR_TEXTURE_REFUSALS(X)                                                              \
    /* The file itself */                                                                       \
    X(CannotOpen, "cannot open the file")                                                       \
    X(NotRegularFile, "not a regular file")                                                     \
    X(IsFolder, "is a folder")                                                                  \
    X(EmptyFile, "the file is empty")                                                           \
    X(CannotRead, "cannot read the file")                                                       \
    X(ReadPastEnd, "read past the end of the data")                                             \
    X(OutOfMemory, "out of memory")                                                             \
    X(Unexpected, "an unexpected error while reading")                                          \
    X(Abandoned, "the program is ending")                                                       \
    /* BMP */                                                                                   \
    X(BmpFileTooLarge, "BMP larger than any picture we accept needs")                           \
    X(BmpFileTooShort, "BMP shorter than its headers")                                          \
    X(BmpNotBitmap, "not a picture this program reads (BMP, JPEG, PNG, WebP)")                                                         \
    X(BmpUnknownHeader, "unknown BMP header size")                                              \
    X(BmpTruncatedHeader, "BMP header cut short")                                               \
    X(BmpOs2Compression, "OS/2 Huffman, RLE24 or unknown OS/2 compression")                     \
    X(BmpPlanes, "planes other than 1")                                                         \
    X(BmpDepthOrCompression, "unsupported depth or compression")                                \
    X(BmpColourProfile, "colours depend on an ICC profile")                                     \
    X(BmpBadSize, "negative width or impossible height")                                        \
    X(BmpNoPixels, "BMP with a side of no pixels")                                              \
    X(BmpTopDownRle, "top-down RLE")                                                            \
    X(BmpTooLarge, "more pixels than we accept")                                                \
    X(BmpSideTooLong, "BMP side longer than any texture takes")                                 \
    X(BmpTruncatedBitFields, "bit fields cut short")                                            \
    X(BmpBadDataOffset, "pixel data offset outside the file or inside the headers")             \
    X(BmpBitFieldOutsidePixel, "bit field outside the 16-bit pixel")                            \
    X(BmpBitFieldGaps, "bit field with gaps")                                                   \
    X(BmpRleTooShort, "more pixels than the compressed data can paint")                         \
    X(BmpPixelDataMissing, "pixel data cut short")                                              \
    X(BmpMemoryLimit, "the picture needs more memory than the file's size allows")               \
    /* JPEG */                                                                                  \
    X(JpegEmpty, "empty file")                                                                  \
    X(JpegNotJpeg, "not a picture this program reads (BMP, JPEG, PNG, WebP)")                                             \
    X(JpegNoPicture, "JPEG without a frame")                                                    \
    X(JpegNoPixels, "JPEG with a side of no pixels")                                            \
    X(JpegTooLarge, "more pixels than we accept")                                               \
    X(JpegSideTooLong, "JPEG side longer than any texture takes")                               \
    X(JpegFileTooLarge, "JPEG larger than any picture we accept needs")                         \
    X(JpegTooManyScans, "more progressive scans than any honest encoder writes")                \
    X(JpegTooMuchWork, "scans that cost more than the file's size allows")                      \
    X(JpegMemoryLimit, "the picture and libjpeg need more memory than the file's size allows")  \
    X(JpegOutOfMemory, "out of memory in libjpeg")                                              \
    X(JpegUnsupportedColours, "JPEG colour space we cannot convert")                            \
    X(JpegCorrupt, "libjpeg met a fatal error in the data")                                     \
    /* PNG */                                                                                   \
    X(PngCutShort, "PNG cut short before its picture")                                          \
    X(PngNoPixels, "PNG with a side of no pixels")                                              \
    X(PngTooLarge, "more pixels than we accept")                                                \
    X(PngSideTooLong, "PNG side longer than any texture takes")                                 \
    X(PngFileTooLarge, "PNG larger than any picture we accept needs")                           \
    X(PngMemoryLimit, "the picture needs more memory than the file's size allows")              \
    X(PngCorrupt, "damaged PNG")                                                                \
    /* WebP */                                                                                  \
    X(WebpCutShort, "WebP cut short before its picture")                                        \
    X(WebpTooLarge, "more pixels than we accept")                                               \
    X(WebpSideTooLong, "WebP side longer than any texture takes")                               \
    X(WebpFileTooLarge, "WebP larger than any picture we accept needs")                         \
    X(WebpMemoryLimit, "the picture and libwebp need more memory than the file's size allows")  \
    X(WebpUnsupported, "a WebP feature libwebp does not decode")                                \
    X(WebpCorrupt, "damaged WebP")

// No enumerator means "not refused": zero is CannotOpen, which is why Session in the PNG reader
// keeps its reason in a std::optional. Compare these values rather than their texts, since several
// share one: BmpTooLarge, JpegTooLarge, PngTooLarge and WebpTooLarge all read "more pixels than we
// accept". Abandoned also steers control flow: ReadWithFallback rethrows it without trying the
// other format, and LoadTexture returns null on it without a message.
enum class Refusal {
// Keeps the name and drops the text. The commas inside some texts do not split the arguments,
// because they stand within string literals.
#define VEXLOR_REFUSAL_ENUM(name, text) name,
    // The list gets the macro's bare name and applies it to each entry, so values count up from 0
    // in list order: CannotOpen is 0, Abandoned 8, BmpPlanes 15. Inserting or moving an entry
    // renumbers those after it, which is harmless to the tables as they are rebuilt from the same
    // list, but a number stored elsewhere would change its meaning.
    VEXLOR_TEXTURE_REFUSALS(VEXLOR_REFUSAL_ENUM)
#undef VEXLOR_REFUSAL_ENUM
};

namespace detail {
// The comma after each text matters: without it the compiler would join neighbouring literals into
// a single string, and the array would no longer line up with the enum. Its length comes from the
// list, so there is no count to maintain.
inline constexpr const char* kRefusalTexts[] = {
#define VEXLOR_REFUSAL_TEXT(name, text) text,
    VEXLOR_TEXTURE_REFUSALS(VEXLOR_REFUSAL_TEXT)
#undef VEXLOR_REFUSAL_TEXT
};
// The # operator turns the identifier itself into a string, so renaming an entry also changes what
// LoadTexture stores as the refusal's name for LastTextureRefusal.
inline constexpr const char* kRefusalNames[] = {
#define VEXLOR_REFUSAL_NAME(name, text) #name,
    VEXLOR_TEXTURE_REFUSALS(VEXLOR_REFUSAL_NAME)
#undef VEXLOR_REFUSAL_NAME
};
}  // namespace detail

// The enumerator's value is the index: BmpPlanes is 15, and element 15 is "planes other than 1".
// Nothing checks the range, so r must be one of the listed enumerators, not a number cast to
// Refusal. The pointer refers to a string literal, so it stays valid for the whole run and must
// not be freed. RefusalTextWith copies it into a string before adding a library's words.
constexpr const char* RefusalText(Refusal r) { return detail::kRefusalTexts[static_cast<std::size_t>(r)]; }
// The identity as written in code, e.g. "BmpPlanes", for test output.
constexpr const char* RefusalName(Refusal r) { return detail::kRefusalNames[static_cast<std::size_t>(r)]; }

}  // namespace texture
}  // namespace vexlor
