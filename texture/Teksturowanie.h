/// @file Teksturowanie.h
/// @brief The texture loader ("Teksturowanie": texturing).
#pragma once

#include "SysUtils.h"

namespace vexlor {

/// @brief Reads a BMP, JPEG, PNG or WebP file into a new buffer of Width x
/// Height pixels, rows top first, each pixel the bytes R, G, B, 255
/// (GL_RGBA / GL_UNSIGNED_BYTE), the picture upright.
///
/// PNG and WebP files are known by their first bytes, whatever their names.
/// For the others the extension chooses the reader: ".jpg", ".jpe" and
/// ".jpeg", exactly so written, select JPEG; anything else BMP. A file that
/// reader refuses but whose first bytes are plainly the other format's is
/// read by the other. The caller releases the buffer with delete[]. When the
/// file cannot be read the loader says so in a message box and why on
/// standard error, and returns null, leaving Width and Height untouched;
/// LastTextureRefusal() then gives the reason.
///
/// Pictures come upright, as browsers and photo viewers show them: a JPEG's
/// EXIF Orientation (its APP1 segment) and a PNG's (its eXIf chunk), 1 to 8,
/// mirrored ones included, turn the picture before it is handed over, so
/// Width and Height are the upright picture's (a portrait photo is taller
/// than wide); a damaged or hostile EXIF block is ignored. Alpha is dropped
/// in every format: each pixel is opaque, with the colour the file stores
/// under it. PNG: every colour type and bit depth (16 scaled to 8), Adam7
/// interlacing; gamma and colour chunks are not applied. WebP: lossy,
/// lossless, with alpha; of an animation the first frame, on its canvas.
///
/// Pixel (x, y) is element y × Width + x, row 0 the picture's top row; read as a
/// little-endian 32-bit word a pixel is 0xFFBBGGRR. OpenGL takes the buffer's
/// first row as texture coordinate t = 0, so t = 0 is the picture's top and
/// t = 1 its bottom.
/// Upload it with, for example, `gluBuild2DMipmaps(GL_TEXTURE_2D, GL_RGBA,
/// Width, Height, GL_RGBA, GL_UNSIGNED_BYTE, pixels)`, which also scales a
/// picture whose sides are not powers of two.
///
/// @param[in] FileName The file's path, UTF-8, used as given (a relative path
/// from the working directory). Only a regular file is read.
/// @param[out] Width The picture's width in pixels, written on success only.
/// @param[out] Height The picture's height in pixels, written on success only.
/// @return The new buffer, 4 × Width × Height bytes, or null when the file
/// could not be read.
/// @errors Any file that cannot be read gives the one box
/// "Brak pliku tekstury " ("no texture file") followed by the path, and null:
/// a file missing, a folder, empty, not a regular file, not a picture the
/// readers accept or damaged; a picture with a side of no pixels or of more
/// than 65500, or over 2^28 pixels; one needing more memory than its file's
/// size allows (48 MiB and 128 bytes for each byte of the file, 1.5 GiB at
/// most); a JPEG over 1.25 GiB, or whose scans would cost more decoding than
/// its size allows. Before the box, one line on standard error names the path
/// and the reason, as "title: path: reason" (the title as ShowMessage's, the
/// reason in plain English, e.g. "vexlor: tekstura.bmp: cannot open the
/// file", "vexlor: Pictures: is a folder", "vexlor: x.png: damaged PNG (IDAT:
/// CRC error)"). Without a display the box's text goes to standard error too.
/// A JPEG, PNG or WebP cut short inside its image data is no error: the
/// picture is what was read, the rest filled in (by libjpeg, or mid-grey);
/// one cut short before it is refused, and a BMP cut short is refused. Once
/// an ending signal has come (EndingSignalReceived), the reading stops within
/// a few milliseconds and LoadTexture returns null with neither box nor line:
/// the program is ending.
/// @threading GUI thread only, as it may show a modal box; the loop keeps
/// serving timers and paints while the box is open. No GL call is made: it
/// needs no rendering context.
VEXLOR_API unsigned int* LoadTexture(AnsiString FileName, int& Width, int& Height);

/// @brief Why a LoadTexture refused its file: the identity of the reason and
/// its text.
struct TTextureRefusal {
    /// @brief The reason's identity, a name that stays as it is from release
    /// to release, for code to compare: "CannotOpen", "IsFolder",
    /// "EmptyFile", "NotRegularFile", "OutOfMemory", "Abandoned" (the
    /// program is ending), "BmpNotBitmap" and "JpegNotJpeg" (not a picture
    /// the readers know), and one for each reader's own reasons, named after
    /// it ("Bmp...", "Jpeg...", "Png...", "Webp...", e.g. "PngCorrupt",
    /// "WebpCutShort"). Empty when the last LoadTexture gave a picture, or
    /// none was made.
    AnsiString Name;
    /// @brief The reason in plain English, as the line on standard error
    /// gives it after the path, e.g. "is a folder", "not a picture this
    /// program reads (BMP, JPEG, PNG, WebP)", "damaged PNG (IDAT: CRC
    /// error)"; empty with Name.
    AnsiString Reason;
};

/// @brief The reason the last LoadTexture of this thread returned null.
///
/// Every LoadTexture sets it: to the reason of its refusal, shown in its box
/// and line, or to nothing (Name and Reason empty) when it gave a picture.
/// A refusal after an ending signal, which shows nothing, sets it too
/// ("Abandoned").
///
/// @return A copy of the reason.
/// @errors None.
/// @threading Each thread has its own: it answers for the LoadTexture calls
/// made on the calling thread.
VEXLOR_API TTextureRefusal LastTextureRefusal();

/// @brief Starts reading a picture on a thread of its own, for a LoadTexture
/// of the same name later.
///
/// A big picture takes a while to decode (a 24-megapixel JPEG some 100 ms):
/// started before the window system and the window, the reading overlaps
/// them. The next LoadTexture of the same FileName takes the picture from
/// there, waiting for the reading to end if it must, instead of reading the
/// file again, and shows its message box as it always does; the file is read
/// once. A file under 256 KiB is left for LoadTexture to read (it takes less
/// time than a thread may wait to run on a busy machine). Only the newest
/// such reading is kept: a second call drops the one before, and the
/// program's end drops one nobody asked for. A dropped reading is not waited
/// for: its thread is let go, and stops within a few milliseconds, as an
/// ending signal stops it (and LoadTexture's own), so neither a second call,
/// nor the program's end (a program without a display included), nor a
/// LoadTexture waiting after a signal waits for a decode nobody wants.
///
/// @param[in] FileName The file's path, exactly as LoadTexture will be given it.
/// @errors None here: whatever the reading finds is reported by LoadTexture.
/// @threading Call it and LoadTexture on the same thread (the GUI thread); the
/// reading itself runs on a thread of its own.
VEXLOR_API void PrefetchTexture(AnsiString FileName);

}  // namespace vexlor
