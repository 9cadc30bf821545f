// Orientation.cpp: reading the EXIF Orientation tag with every offset checked
// against the block, and writing stored rows where the upright picture has
// them.
#include "Orientation.h"

#include <algorithm>
#include <cstddef>
#include <vector>

namespace vexlor {
namespace texture {

namespace {

constexpr std::uint32_t kOrientationTag = 0x0112;
constexpr std::uint32_t kTypeShort = 3;
constexpr std::uint32_t kTypeLong = 4;
constexpr std::size_t kEntrySize = 12;

class TiffReader {
public:
    TiffReader(std::span<const std::uint8_t> bytes, bool little) : FBytes(bytes), FLittle(little) {}

    // Whether n bytes from `at` lie inside the block.
    bool Holds(std::uint64_t at, std::uint64_t n) const { return at <= FBytes.size() && n <= FBytes.size() - at; }
    // Only for offsets Holds has passed.
    std::uint32_t U16(std::uint64_t at) const {
        const std::uint8_t* p = FBytes.data() + at;
        return FLittle ? (p[0] | p[1] << 8) : (p[0] << 8 | p[1]);
    }
    std::uint32_t U32(std::uint64_t at) const {
        return FLittle ? (U16(at) | U16(at + 2) << 16) : (U16(at) << 16 | U16(at + 2));
    }

private:
    std::span<const std::uint8_t> FBytes;
    bool FLittle;
};

}  // namespace

int ExifOrientation(std::span<const std::uint8_t> tiff) {
    if (tiff.size() < 8) return kUpright;
    bool little = false;
    if (tiff[0] == 'I' && tiff[1] == 'I') {
        little = true;
    } else if (!(tiff[0] == 'M' && tiff[1] == 'M')) {
        return kUpright;
    }
    const TiffReader r(tiff, little);
    if (r.U16(2) != 42) return kUpright;
    const std::uint64_t directory = r.U32(4);
    if (!r.Holds(directory, 2)) return kUpright;
    const std::uint32_t entries = r.U16(directory);
    for (std::uint32_t i = 0; i < entries; ++i) {
        const std::uint64_t entry = directory + 2 + std::uint64_t{i} * kEntrySize;
        if (!r.Holds(entry, kEntrySize)) return kUpright;
        if (r.U16(entry) != kOrientationTag) continue;
        const std::uint32_t type = r.U16(entry + 2);
        const std::uint32_t count = r.U32(entry + 4);
        if (count < 1) return kUpright;
        // A value that fits in the entry's 4 bytes is stored there, first.
        std::uint32_t value = 0;
        if (type == kTypeShort) {
            value = r.U16(entry + 8);
        } else if (type == kTypeLong) {
            value = r.U32(entry + 8);
        } else {
            return kUpright;
        }
        return value >= 1 && value <= 8 ? static_cast<int>(value) : kUpright;
    }
    return kUpright;
}

int JpegApp1Orientation(std::span<const std::uint8_t> app1) {
    static constexpr std::uint8_t kExif[] = {'E', 'x', 'i', 'f', 0};
    if (app1.size() < 6 || !std::equal(std::begin(kExif), std::end(kExif), app1.begin())) return kUpright;
    return ExifOrientation(app1.subspan(6));
}

namespace {

// Puts pixel(i, x), the pixel x of stored row first + i, where the upright
// picture has it.
template <typename Pixel>
void Put(unsigned int* out, std::size_t width, std::size_t height, int orientation, int first, int count, Pixel pixel) {
    if (count <= 0) return;
    const auto rows = static_cast<std::size_t>(count);
    const auto top = static_cast<std::size_t>(first);
    switch (orientation) {
    case 2:
    case 3:
    case 4:
        for (std::size_t i = 0; i < rows; ++i) {
            const std::size_t y = top + i;
            unsigned int* row = out + (orientation == 2 ? y : height - 1 - y) * width;
            if (orientation == 4) {
                for (std::size_t x = 0; x < width; ++x) row[x] = pixel(i, x);
            } else {
                for (std::size_t x = 0; x < width; ++x) row[width - 1 - x] = pixel(i, x);
            }
        }
        return;
    case 5:
    case 6:
    case 7:
    case 8: {
        // The upright picture is `height` wide: stored row y is its column
        // y (5, 8) or height - 1 - y (6, 7); stored column x is its row x
        // (5, 6) or width - 1 - x (7, 8).
        const bool rowsToLeftColumns = orientation == 5 || orientation == 8;
        const bool columnsToTopRows = orientation == 5 || orientation == 6;
        for (std::size_t x = 0; x < width; ++x) {
            unsigned int* row = out + (columnsToTopRows ? x : width - 1 - x) * height;
            if (rowsToLeftColumns) {
                unsigned int* at = row + top;
                for (std::size_t i = 0; i < rows; ++i) at[i] = pixel(i, x);
            } else {
                unsigned int* at = row + (height - 1 - top);
                for (std::size_t i = 0; i < rows; ++i) *(at - i) = pixel(i, x);
            }
        }
        return;
    }
    default:
        for (std::size_t i = 0; i < rows; ++i) {
            unsigned int* row = out + (top + i) * width;
            for (std::size_t x = 0; x < width; ++x) row[x] = pixel(i, x);
        }
        return;
    }
}

void FlipRows(unsigned int* p, std::size_t width, std::size_t height) {
    for (std::size_t y = 0; y < height / 2; ++y) std::swap_ranges(p + y * width, p + (y + 1) * width, p + (height - 1 - y) * width);
}

void MirrorRows(unsigned int* p, std::size_t width, std::size_t height) {
    for (std::size_t y = 0; y < height; ++y) std::reverse(p + y * width, p + (y + 1) * width);
}

// Element y * width + x moves to x * height + y: the permutation i -> i *
// height mod (n - 1), followed cycle by cycle, with a bit for each element
// already in place.
void Transpose(unsigned int* p, std::size_t width, std::size_t height) {
    const std::size_t n = width * height;
    if (width == 1 || height == 1) return;
    std::vector<bool> placed(n, false);
    for (std::size_t start = 1; start + 1 < n; ++start) {
        if (placed[start]) continue;
        unsigned int carried = p[start];
        std::size_t i = start;
        do {
            const std::size_t j = static_cast<std::size_t>((static_cast<std::uint64_t>(i) * height) % (n - 1));
            std::swap(carried, p[j]);
            placed[j] = true;
            i = j;
        } while (i != start);
    }
}

}  // namespace

void UprightWriter::Rows(const unsigned int* rows, int first, int count) const {
    const auto width = static_cast<std::size_t>(FWidth);
    Put(FOut, width, static_cast<std::size_t>(FHeight), FOrientation, first, count,
        [rows, width](std::size_t i, std::size_t x) { return rows[i * width + x]; });
}

void UprightWriter::Fill(unsigned int pixel, int first, int count) const {
    Put(FOut, static_cast<std::size_t>(FWidth), static_cast<std::size_t>(FHeight), FOrientation, first, count,
        [pixel](std::size_t, std::size_t) { return pixel; });
}

void TurnUprightInPlace(unsigned int* pixels, int& width, int& height, int orientation) {
    const auto w = static_cast<std::size_t>(width);
    const auto h = static_cast<std::size_t>(height);
    switch (orientation) {
    case 2: MirrorRows(pixels, w, h); return;
    case 3: std::reverse(pixels, pixels + w * h); return;
    case 4: FlipRows(pixels, w, h); return;
    case 5:
    case 6:
    case 7:
    case 8:
        Transpose(pixels, w, h);  // now h wide, w tall, as 5 wants it
        if (orientation == 6) MirrorRows(pixels, h, w);
        if (orientation == 7) std::reverse(pixels, pixels + w * h);
        if (orientation == 8) FlipRows(pixels, h, w);
        std::swap(width, height);
        return;
    default: return;
    }
}

}  // namespace texture
}  // namespace vexlor
