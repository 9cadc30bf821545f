// BmpReader.cpp: header validation first, then one pass over the pixel data
// straight into the RGBA buffer.
#include "BmpReader.h"

#include <algorithm>
#include <array>
#include <bit>
#include <climits>
#include <cstring>

namespace vexlor {

namespace texture {

// ---- Headers ----------------------------------------------------------------

namespace {

// Being noreturn, it can stand as the last statement of a branch that would otherwise have to
// return a value, as in KindOfHeader.
[[noreturn]] void Refuse(Refusal why) { throw BadImage(why); }

std::uint16_t U16(const std::uint8_t* p) { return static_cast<std::uint16_t>(p[0] | p[1] << 8); }
// The top byte is widened before its shift: a uint8_t promotes to int, and 0x80 << 24 does not fit
// one. Putting the value together byte by byte needs no alignment and gives the same result on any
// host.
std::uint32_t U32(const std::uint8_t* p) {
    return p[0] | p[1] << 8 | p[2] << 16 | static_cast<std::uint32_t>(p[3]) << 24;
}
std::int32_t I32(const std::uint8_t* p) { return static_cast<std::int32_t>(U32(p)); }

constexpr std::size_t kFileHeaderSize = 14;
// The longest info header, followed by the four masks a 40-byte one may carry.
constexpr std::size_t kMaxHeadSize = kFileHeaderSize + 124 + 16;

// The order of the values matters: CheckFields treats everything above BI_RLE4 as unusable in an
// OS/2 header. A value not listed here is still carried as a plain number until ValidDepth turns
// it down.
enum Compression : std::uint32_t {
    BI_RGB = 0,
    BI_RLE8 = 1,
    BI_RLE4 = 2,
    BI_BITFIELDS = 3,
    BI_ALPHABITFIELDS = 6,
};

constexpr std::uint32_t kProfileLinked = 0x4C494E4B;    // 'LINK'
constexpr std::uint32_t kProfileEmbedded = 0x4D424544;  // 'MBED'

// Decides the width of the size fields, which compression numbers are acceptable, and whether a
// palette entry takes 3 bytes or 4.
enum class HeaderKind { Os2v1, Os2v2, Windows };

// One colour field of a 16- or 32-bit pixel.
struct Channel {
    // The 5-bit red mask 0x7C00 gives shift 10 and max 31. All three stay 0 for a field the file
    // leaves out.
    std::uint32_t mask = 0;
    int shift = 0;
    std::uint32_t max = 0;  // mask >> shift: the field's full-scale value
};

// What decoding needs to know, filled in and checked by ReadLayout and constant afterwards. Width
// and height are at least 1 here; the sign of the stored height lives on only in topDown.
struct Layout {
    int width = 0;
    int height = 0;
    bool topDown = false;
    int bitsPerPixel = 0;
    std::uint32_t compression = BI_RGB;
    std::array<Channel, 3> channels{};     // R, G, B of 16- and 32-bit pixels
    std::array<unsigned, 256> palette{};  // packed colours; black past the file's entries
    std::uint64_t dataOffset = 0;

    std::uint64_t Pixels() const { return static_cast<std::uint64_t>(width) * static_cast<std::uint64_t>(height); }
    // Stored rows are padded to a multiple of 4 bytes, and RowBytes leaves the padding out: 5
    // pixels of 24 bits are 120 bits, so the stride is 16 and the row itself 15.
    std::uint64_t Stride() const { return (static_cast<std::uint64_t>(width) * bitsPerPixel + 31) / 32 * 4; }
    std::uint64_t RowBytes() const { return (static_cast<std::uint64_t>(width) * bitsPerPixel + 7) / 8; }
};

// The header carries no version number; its length alone tells which one it is.
HeaderKind KindOfHeader(std::uint32_t infoSize) {
    switch (infoSize) {
    case 12: return HeaderKind::Os2v1;
    case 16:
    case 64: return HeaderKind::Os2v2;
    case 40:
    case 52:
    case 56:
    case 108:
    case 124: return HeaderKind::Windows;
    default: Refuse(Refusal::BmpUnknownHeader);
    }
}

// Besides matching depth to compression, this keeps out a depth of 0 or an odd one such as 3,
// which the shifts and the division by depth in the palette code could not handle.
bool ValidDepth(std::uint32_t compression, int bpp) {
    switch (compression) {
    case BI_RGB: return bpp == 1 || bpp == 2 || bpp == 4 || bpp == 8 || bpp == 16 || bpp == 24 || bpp == 32;
    case BI_RLE8: return bpp == 8;
    case BI_RLE4: return bpp == 4;
    case BI_BITFIELDS:
    case BI_ALPHABITFIELDS: return bpp == 16 || bpp == 32;
    default: return false;  // JPEG, PNG, CMYK and anything unknown
    }
}

Channel MakeChannel(std::uint32_t mask, int bpp) {
    if (bpp == 16 && mask > 0xFFFF) Refuse(Refusal::BmpBitFieldOutsidePixel);
    Channel c;
    if (mask == 0) return c;  // an absent field reads as 0
    c.mask = mask;
    c.shift = std::countr_zero(mask);
    c.max = mask >> c.shift;
    // A contiguous field, shifted down, is all ones, so adding 1 shares no bit with it: 0x1F &
    // 0x20 is 0. A mask with a gap such as 5 gives 5 & 6 = 4 and is refused. A full 32-bit mask
    // wraps to 0 and passes.
    if ((c.max & (c.max + 1)) != 0) Refuse(Refusal::BmpBitFieldGaps);
    return c;
}

void ReadChannels(Layout& layout, const std::uint8_t* masks) {
    std::array<std::uint32_t, 3> values{};
    // A null pointer means that the file names no masks; the defaults are then 5-5-5 for 16 bits
    // and one byte per colour for 32. An alpha mask, where there is one, is not read.
    if (masks) {
        values = {U32(masks), U32(masks + 4), U32(masks + 8)};
    } else if (layout.bitsPerPixel == 16) {
        values = {0x7C00, 0x03E0, 0x001F};
    } else {
        values = {0x00FF0000, 0x0000FF00, 0x000000FF};
    }
    for (std::size_t i = 0; i < 3; ++i) layout.channels[i] = MakeChannel(values[i], layout.bitsPerPixel);
}

// Entries beyond the colour count, beyond the space before the pixel data or
// beyond 2^bpp are never read; indices that reach them give black.
void ReadPalette(ByteSource& source, Layout& layout, std::uint64_t start, std::uint32_t colorsUsed,
                 std::size_t entrySize) {
    const std::uint64_t indexable = std::uint64_t{1} << layout.bitsPerPixel;
    // A count of 0 stands for the full table.
    std::uint64_t entries = colorsUsed == 0 ? indexable : std::min<std::uint64_t>(colorsUsed, indexable);
    // ReadLayout has already made sure that dataOffset is not below start, so the subtraction
    // cannot wrap. With 8 bits, start 54, pixel data at 94 and 4-byte entries, only 10 entries are
    // read.
    entries = std::min<std::uint64_t>(entries, (layout.dataOffset - start) / entrySize);
    // Filled before the early return, so that all 256 indices have a colour even when the file
    // supplies none.
    layout.palette.fill(PackRGBA(0, 0, 0));
    if (entries == 0) return;
    const auto bytes = source.Read(start, static_cast<std::size_t>(entries * entrySize));
    for (std::size_t i = 0; i < entries; ++i) {
        const std::uint8_t* e = &bytes[i * entrySize];
        // Entries are stored blue, green, red; the fourth byte of a 4-byte entry is ignored.
        layout.palette[i] = PackRGBA(e[2], e[1], e[0]);
    }
}

// The fields of the info header that decoding uses, whatever its version.
struct InfoFields {
    std::int64_t width = 0;
    std::int64_t height = 0;  // negative: top-down
    unsigned planes = 0;
    int bitsPerPixel = 0;
    std::uint32_t compression = BI_RGB;
    std::uint32_t colorsUsed = 0;
    std::uint32_t colorSpace = 0;
};

InfoFields ReadInfoFields(HeaderKind kind, std::uint32_t infoSize, const std::uint8_t* info) {
    InfoFields f;
    // This header has unsigned 16-bit sizes and no compression field, so such a picture is
    // bottom-up and uncompressed, and the remaining fields keep their defaults.
    if (kind == HeaderKind::Os2v1) {
        f.width = U16(info + 4);
        f.height = U16(info + 6);
        f.planes = U16(info + 8);
        f.bitsPerPixel = U16(info + 10);
        return f;
    }
    f.width = I32(info + 4);
    f.height = I32(info + 8);
    f.planes = U16(info + 12);
    f.bitsPerPixel = U16(info + 14);
    // The 16-byte header ends after the depth. Reading on would take palette bytes for a
    // compression number.
    if (infoSize >= 40) {
        f.compression = U32(info + 16);
        f.colorsUsed = U32(info + 32);
    }
    if (infoSize >= 108) f.colorSpace = U32(info + 56);
    return f;
}

void CheckFields(HeaderKind kind, const InfoFields& f) {
    // OS/2 gives 3 and 4 meanings of its own, Huffman and RLE24; without this test a 3 would pass
    // for BI_BITFIELDS.
    if (kind == HeaderKind::Os2v2 && f.compression > BI_RLE4) Refuse(Refusal::BmpOs2Compression);
    if (f.planes != 1) Refuse(Refusal::BmpPlanes);
    if (!ValidDepth(f.compression, f.bitsPerPixel)) Refuse(Refusal::BmpDepthOrCompression);
    if (f.colorSpace == kProfileLinked || f.colorSpace == kProfileEmbedded) Refuse(Refusal::BmpColourProfile);
    if (f.width < 0 || f.height == INT_MIN) Refuse(Refusal::BmpBadSize);
    if (f.width == 0 || f.height == 0) Refuse(Refusal::BmpNoPixels);
    const bool rle = f.compression == BI_RLE8 || f.compression == BI_RLE4;
    // DecodeRle places rows counting from the bottom and never looks at topDown.
    if (rle && f.height < 0) Refuse(Refusal::BmpTopDownRle);
    const std::int64_t height = f.height < 0 ? -f.height : f.height;
    // Both factors are below 2^31, so the product fits in 64 bits. The area is tested before the
    // sides: 70000 x 70000 is reported as too large, 70000 x 1 as having too long a side. Only
    // after both tests does ReadLayout narrow the sizes to int.
    if (static_cast<std::uint64_t>(f.width) * static_cast<std::uint64_t>(height) > kMaxPixels) Refuse(Refusal::BmpTooLarge);
    if (f.width > kMaxSide || height > kMaxSide) Refuse(Refusal::BmpSideTooLong);
}

// Uncompressed rows must all be in the file; compressed data must be able to
// paint the picture it claims.
void CheckPixelDataFits(const Layout& layout, std::uint64_t fileSize) {
    if (layout.compression == BI_RLE8 || layout.compression == BI_RLE4) {
        const std::uint64_t compressed = fileSize - layout.dataOffset;
        // With 10000 compressed bytes the limit is 1280000 pixels, so 1100 x 1100 passes and 1200
        // x 1200 is refused. Below 8192 bytes the fixed allowance of 2^20 is the larger one and
        // applies.
        if (layout.Pixels() > std::max(kRleMinPixelAllowance, compressed * kRlePixelsPerByte))
            Refuse(Refusal::BmpRleTooShort);
    } else {
        // The last row's padding may be missing: nothing reads it.
        const std::uint64_t end = layout.dataOffset + layout.Stride() * (layout.height - 1) + layout.RowBytes();
        // Two rows of 5 pixels at 24 bits, starting at byte 54, need 54 + 16 + 15 = 85 bytes.
        if (end > fileSize) Refuse(Refusal::BmpPixelDataMissing);
    }
}

Layout ReadLayout(ByteSource& source) {
    const std::uint64_t fileSize = source.Size();
    if (fileSize > kMaxBmpFileSize) Refuse(Refusal::BmpFileTooLarge);
    // 18 bytes reach just past the info header's length field, the first thing needed to tell the
    // versions apart.
    if (fileSize < kFileHeaderSize + 4) Refuse(Refusal::BmpFileTooShort);

    // Zeroed and of full size, so reads at fixed offsets stay inside the array however short the
    // file is; `available` records how many of the bytes really came from it.
    std::array<std::uint8_t, kMaxHeadSize> head{};
    const auto headBytes = source.Read(0, static_cast<std::size_t>(std::min<std::uint64_t>(fileSize, kMaxHeadSize)));
    std::copy(headBytes.begin(), headBytes.end(), head.begin());
    const std::size_t available = headBytes.size();

    if (head[0] != 'B' || head[1] != 'M') Refuse(Refusal::BmpNotBitmap);
    const std::uint32_t infoSize = U32(&head[14]);
    const HeaderKind kind = KindOfHeader(infoSize);
    // KindOfHeader has let through lengths up to 124 only, so this sum cannot wrap.
    if (kFileHeaderSize + infoSize > available) Refuse(Refusal::BmpTruncatedHeader);
    const std::uint8_t* info = &head[kFileHeaderSize];
    const InfoFields fields = ReadInfoFields(kind, infoSize, info);
    CheckFields(kind, fields);

    Layout layout;
    layout.width = static_cast<int>(fields.width);
    layout.height = static_cast<int>(fields.height < 0 ? -fields.height : fields.height);
    layout.topDown = fields.height < 0;
    layout.bitsPerPixel = fields.bitsPerPixel;
    layout.compression = fields.compression;
    layout.dataOffset = U32(&head[10]);

    // Bit fields of a 40-byte header follow it; longer headers hold them.
    std::uint64_t paletteStart = kFileHeaderSize + infoSize;
    const std::uint8_t* masks = nullptr;
    if (layout.compression == BI_BITFIELDS || layout.compression == BI_ALPHABITFIELDS) {
        if (infoSize == 40) {
            // Three masks take 12 bytes and four take 16, which moves the earliest pixel data from
            // byte 54 to 66 or 70.
            paletteStart += layout.compression == BI_ALPHABITFIELDS ? 16 : 12;
            if (paletteStart > available) Refuse(Refusal::BmpTruncatedBitFields);
        }
        // One expression serves both cases: the longer headers keep their masks at offset 40,
        // exactly where those following a 40-byte header begin.
        masks = info + 40;
    }
    // Later subtractions depend on both bounds: ReadPalette takes paletteStart from dataOffset,
    // and CheckPixelDataFits takes dataOffset from the file size.
    if (layout.dataOffset < paletteStart || layout.dataOffset > fileSize) Refuse(Refusal::BmpBadDataOffset);

    if (layout.bitsPerPixel <= 8) {
        ReadPalette(source, layout, paletteStart, fields.colorsUsed, kind == HeaderKind::Os2v1 ? 3 : 4);
    } else if (layout.bitsPerPixel != 24) {
        ReadChannels(layout, masks);
    }
    CheckPixelDataFits(layout, fileSize);
    // Four bytes for each output pixel, weighed against what a file of this size is allowed. It
    // has to come before DecodeBmp allocates.
    if (4 * layout.Pixels() > LoadAllowance(fileSize)) Refuse(Refusal::BmpMemoryLimit);
    return layout;
}

// ---- Uncompressed pixels ----------------------------------------------------

void ConvertIndexed(const std::uint8_t* src, std::size_t n, const Layout& layout, unsigned* out) {
    const int bpp = layout.bitsPerPixel;
    if (bpp == 8) {
        for (std::size_t i = 0; i < n; ++i) out[i] = layout.palette[src[i]];
        return;
    }
    const unsigned perByte = 8 / static_cast<unsigned>(bpp);
    const unsigned mask = (1u << bpp) - 1;
    for (std::size_t i = 0; i < n; ++i) {
        // The leftmost pixel sits in the highest bits. At 4 bits, pixels 0 and 1 use shifts 4 and
        // 0; at 1 bit, pixel 10 is in byte 1 with shift 5.
        const unsigned shift = 8 - static_cast<unsigned>(bpp) * (static_cast<unsigned>(i % perByte) + 1);
        out[i] = layout.palette[(src[i / perByte] >> shift) & mask];
    }
}

void Convert24(const std::uint8_t* src, std::size_t n, unsigned* out) {
    std::size_t i = 0;
    // The shifts below expect the first byte in the file to be the lowest of its word, which holds
    // on little-endian hosts only.
    if constexpr (std::endian::native == std::endian::little) {
        // Four pixels from three 32-bit words: B0 G0 R0 B1 | G1 R1 B2 G2 | R2 B3 G3 R3.
        for (; i + 4 <= n; i += 4, src += 12) {
            std::uint32_t a, b, c;
            // Rows of 3-byte pixels start at no particular alignment, so the words are copied out
            // rather than read through a cast pointer.
            std::memcpy(&a, src, 4);
            std::memcpy(&b, src + 4, 4);
            std::memcpy(&c, src + 8, 4);
            // Red ends up in the lowest byte and blue in the third: file bytes 10 20 30 (hex)
            // become 0xFF102030.
            out[i] = 0xFF000000u | (a & 0xFF) << 16 | (a & 0xFF00) | (a >> 16 & 0xFF);
            out[i + 1] = 0xFF000000u | (a >> 24) << 16 | (b & 0xFF) << 8 | (b >> 8 & 0xFF);
            out[i + 2] = 0xFF000000u | (b >> 16 & 0xFF) << 16 | (b >> 24) << 8 | (c & 0xFF);
            out[i + 3] = 0xFF000000u | (c >> 8 & 0xFF) << 16 | (c >> 16 & 0xFF) << 8 | (c >> 24);
        }
    }
    // Finishes the last 0 to 3 pixels of a row, or does the whole row on a big-endian host.
    for (; i < n; ++i, src += 3) out[i] = PackRGBA(src[2], src[1], src[0]);
}

// Full-scale field values map to 255 and the rest proportionally, rounded:
// a 5-bit 31 is 255, not 248.
std::uint8_t ScaleField(std::uint32_t pixel, const Channel& c) {
    // An absent field has max 0, which would otherwise be the divisor below.
    if (c.max == 0) return 0;
    const std::uint64_t value = (pixel & c.mask) >> c.shift;
    // Adding half of max rounds to the nearest value: 16 of 31 gives (4080 + 15) / 31 = 132. The
    // value is 64-bit because a field may be up to 32 bits wide, too wide to multiply by 255 in
    // 32.
    return static_cast<std::uint8_t>((value * 255 + c.max / 2) / c.max);
}

void ConvertFields(const std::uint8_t* src, std::size_t n, const Layout& layout, unsigned* out) {
    const auto& [r, g, b] = layout.channels;
    // For 8-bit fields scaling would return the value unchanged, so a shift and a cast are enough,
    // whatever the order of the fields; the cast drops the neighbouring bits.
    const bool bytes = r.max == 255 && g.max == 255 && b.max == 255;
    const bool wide = layout.bitsPerPixel == 32;
    for (std::size_t i = 0; i < n; ++i) {
        const std::uint32_t pixel = wide ? U32(src + 4 * i) : U16(src + 2 * i);
        if (bytes) {
            out[i] = PackRGBA(static_cast<std::uint8_t>(pixel >> r.shift), static_cast<std::uint8_t>(pixel >> g.shift),
                              static_cast<std::uint8_t>(pixel >> b.shift));
        } else {
            out[i] = PackRGBA(ScaleField(pixel, r), ScaleField(pixel, g), ScaleField(pixel, b));
        }
    }
}

void ConvertPixels(const std::uint8_t* src, std::size_t n, const Layout& layout, unsigned* out) {
    switch (layout.bitsPerPixel) {
    case 24: Convert24(src, n, out); break;
    case 16:
    case 32: ConvertFields(src, n, layout, out); break;
    default: ConvertIndexed(src, n, layout, out); break;
    }
}

// The longest row, 65500 pixels of 32 bits, is one read.
static_assert(std::uint64_t{kMaxSide} * 4 <= ByteSource::kMaxRead);

void DecodeRows(ByteSource& source, const Layout& layout, unsigned* out) {
    const std::uint64_t width = static_cast<std::uint64_t>(layout.width);
    for (std::uint64_t stored = 0; stored < static_cast<std::uint64_t>(layout.height); ++stored) {
        GiveUpIfAbandoned();
        // Bottom-up files store the lowest row first: with 3 rows, stored row 0 goes to output row
        // 2.
        const std::uint64_t row = layout.topDown ? stored : layout.height - 1 - stored;
        // Steps by the stride but reads only the row's own bytes, since CheckPixelDataFits accepts
        // a file without the last row's padding.
        const auto bytes = source.Read(layout.dataOffset + stored * layout.Stride(), static_cast<std::size_t>(layout.RowBytes()));
        ConvertPixels(bytes.data(), static_cast<std::size_t>(width), layout, out + row * width);
    }
}

// ---- RLE --------------------------------------------------------------------

// The compressed data as a stream of bytes, read window by window.
class ByteStream {
public:
    ByteStream(ByteSource& source, std::uint64_t begin) : FSource(source), FPos(begin), FEnd(source.Size()) {}

    bool Next(std::uint8_t& value) {
        // Also true on the first call, when the window is still empty, so the constructor need not
        // read anything.
        if (FIndex == FChunk.size()) {
            if (FPos == FEnd) return false;
            GiveUpIfAbandoned();
            const auto n = static_cast<std::size_t>(std::min<std::uint64_t>(ByteSource::kMaxRead, FEnd - FPos));
            FChunk = FSource.Read(FPos, n);
            FPos += n;
            FIndex = 0;
        }
        value = FChunk[FIndex++];
        return true;
    }

private:
    ByteSource& FSource;
    std::uint64_t FPos;
    std::uint64_t FEnd;
    // A view of bytes the source owns. DecodeRle reads the source through this stream alone, so no
    // other read comes between two windows.
    std::span<const std::uint8_t> FChunk;
    std::size_t FIndex = 0;
};

// Runs and literal pixels past the end of a row are dropped, as are rows past
// the top; data that ends without an end-of-bitmap code ends the picture there.
void DecodeRle(ByteSource& source, const Layout& layout, unsigned* out) {
    const std::uint64_t width = static_cast<std::uint64_t>(layout.width);
    const std::uint64_t height = static_cast<std::uint64_t>(layout.height);
    const bool rle4 = layout.compression == BI_RLE4;
    // Deltas, short lines and an early end leave pixels unpainted, so black goes in first.
    std::fill(out, out + layout.Pixels(), PackRGBA(0, 0, 0));

    ByteStream in(source, layout.dataOffset);
    std::uint64_t x = 0;
    std::uint64_t y = 0;  // counted from the bottom row, as stored
    // Valid only while y is below height, or the subtraction would wrap. The loop tests that
    // before every code, and a branch that raises y does not call this afterwards.
    auto rowAt = [&] { return out + (height - 1 - y) * width; };

    std::uint8_t count = 0;
    std::uint8_t code = 0;
    while (y < height && in.Next(count) && in.Next(code)) {
        if (count > 0) {
            const std::uint64_t n = x < width ? std::min<std::uint64_t>(count, width - x) : 0;
            unsigned* row = rowAt();
            for (std::uint64_t i = 0; i < n; ++i) {
                // In RLE4 a run alternates the two halves of its byte: count 5 with code 0x3A
                // paints 3, A, 3, A, 3.
                const unsigned index = rle4 ? (i % 2 == 0 ? code >> 4 : code & 0x0F) : code;
                row[x + i] = layout.palette[index];
            }
            // Clamping keeps x at or below width, which the unsigned `width - x` above depends on.
            x = std::min(x + count, width);
        } else if (code == 0) {  // end of line
            GiveUpIfAbandoned();
            x = 0;
            ++y;
        } else if (code == 1) {  // end of bitmap
            break;
        } else if (code == 2) {  // delta: skip right and up
            std::uint8_t dx = 0;
            std::uint8_t dy = 0;
            if (!in.Next(dx) || !in.Next(dy)) break;
            x = std::min<std::uint64_t>(x + dx, width);
            // May go past the top; the loop condition then ends the picture before another row is
            // addressed.
            y += dy;
        } else {  // a literal run of `code` pixels, padded to a whole word
            const unsigned bytes = rle4 ? (code + 1u) / 2 : code;
            unsigned* row = rowAt();
            std::uint8_t packed = 0;
            bool ended = false;
            // Pixels beyond the right edge are still taken from the stream, though not painted, so
            // that the next code is read from the right place.
            for (unsigned i = 0; i < code && !ended; ++i) {
                if (!rle4 || i % 2 == 0) ended = !in.Next(packed);
                const unsigned index = rle4 ? (i % 2 == 0 ? packed >> 4 : packed & 0x0F) : packed;
                if (!ended && x < width) row[x++] = layout.palette[index];
            }
            std::uint8_t pad = 0;
            // The padding byte must be consumed or every later pair would be read one byte off. In
            // RLE4, 5 pixels take 3 bytes and so 1 of padding; 7 take 4 and need none.
            if (ended || (bytes % 2 == 1 && !in.Next(pad))) break;
        }
    }
}

}  // namespace

// ---- Decoding ---------------------------------------------------------------

Picture DecodeBmp(ByteSource& source) {
    // Throws for a refused file before any pixel memory has been requested.
    const Layout layout = ReadLayout(source);
    Picture picture;
    picture.pixels = AllocatePixels(layout.Pixels());
    if (layout.compression == BI_RLE8 || layout.compression == BI_RLE4) {
        DecodeRle(source, layout, picture.pixels.get());
    } else {
        DecodeRows(source, layout, picture.pixels.get());
    }
    picture.width = layout.width;
    picture.height = layout.height;
    return picture;
}

Picture DecodeBmp(std::span<const std::uint8_t> bytes) {
    // The source lives only for this call; the returned picture has a pixel buffer of its own.
    MemorySource source(bytes);
    return DecodeBmp(source);
}

}  // namespace texture

}  // namespace vexlor
