// PngReader.cpp: libpng decoding straight into the RGBA buffer.
//
// libpng reports errors through our error function, which jumps back to
// DecodeWith; nothing between the setjmp and a jump owns resources, so the
// session that holds them lives on the heap and its destructor releases them.
// No C++ exception crosses libpng's frames: the read function catches the
// byte source's and jumps instead.
#include "PngReader.h"

#include <png.h>

#include <algorithm>
#include <csetjmp>
#include <cstring>
#include <optional>
#include <string>

#include "Orientation.h"

namespace vexlor {
namespace texture {

namespace {

constexpr std::uint8_t kSignature[8] = {0x89, 'P', 'N', 'G', 0x0D, 0x0A, 0x1A, 0x0A};
// Rows on their way to an upright picture go in strips of this many.
constexpr int kStripRows = 16;
// The IHDR chunk, right after the signature: length, type, then width,
// height and five bytes of depth, colour type and methods, and its CRC.
constexpr std::size_t kHeaderBytes = 8 + 8 + 13 + 4;

// The ancillary chunks libpng knows and we have no use for: read past
// without being looked at. (Unknown chunks are read past too; eXIf is kept.)
constexpr png_byte kSkippedChunks[] = "bKGD\0cHRM\0gAMA\0hIST\0iCCP\0iTXt\0oFFs\0pCAL\0pHYs\0sBIT\0sCAL\0sPLT\0sRGB\0"
                                      "tEXt\0tIME\0tRNS\0zTXt";
constexpr int kSkippedChunkCount = static_cast<int>(sizeof kSkippedChunks / 5);

std::uint32_t BigEndian32(const std::uint8_t* p) {
    return std::uint32_t{p[0]} << 24 | std::uint32_t{p[1]} << 16 | std::uint32_t{p[2]} << 8 | p[3];
}

struct Session {
    png_structp png = nullptr;
    png_infop info = nullptr;
    std::jmp_buf jump;
    ByteSource* bytes = nullptr;
    std::uint64_t offset = 0;        // the file offset just past what libpng was handed
    std::optional<Refusal> refusal;  // set when we, not libpng, stop the decoding
    bool cutShort = false;           // libpng asked for bytes past the end of the file
    bool nearTheEnd = false;         // fewer bytes left than libpng asks for at once
    char message[200] = {};          // libpng's words for any other error

    // Set from the moment rows are read: from then on a cut is no refusal.
    bool reading = false;
    bool interlaced = false;
    int orientation = kUpright;
    int width = 0;  // as stored
    int height = 0;
    int rowsDone = 0;  // stored rows already in the picture (not interlaced)
    int stripFirst = 0;
    int stripRows = 0;  // rows read into the strip and not yet written out
    std::unique_ptr<unsigned int[]> strip;
    std::unique_ptr<png_bytep[]> rowPointers;
    Picture picture;

    ~Session() {
        if (png) png_destroy_read_struct(&png, &info, nullptr);
    }
};

Session& SessionOf(png_structp png) { return *static_cast<Session*>(png_get_error_ptr(png)); }

[[noreturn]] void Stop(Session& s, Refusal why) {
    s.refusal = why;
    std::longjmp(s.jump, 1);
}

[[noreturn]] void OnError(png_structp png, png_const_charp message) {
    Session& s = SessionOf(png);
    if (!s.cutShort && message) std::strncpy(s.message, message, sizeof s.message - 1);
    std::longjmp(s.jump, 1);
}

void OnWarning(png_structp, png_const_charp) {}

// libpng asks for image data in pieces of this size (its own default)...
constexpr std::size_t kImageDataRead = 8192;
// ... and, once fewer bytes than that are left in the file, byte by byte: a
// file cut short then gives libpng every byte it holds before the end.
constexpr std::size_t kLastImageDataRead = 1;

void SlowDownNearTheEnd(Session& s) {
    if (!s.nearTheEnd && s.bytes->Size() - s.offset < kImageDataRead) {
        s.nearTheEnd = true;
        png_set_compression_buffer_size(s.png, kLastImageDataRead);
    }
}

// Hands libpng the next bytes of the file; past its end, the file was cut short.
void ReadData(png_structp png, png_bytep out, std::size_t n) {
    Session& s = *static_cast<Session*>(png_get_io_ptr(png));
    if (Abandoning()) Stop(s, Refusal::Abandoned);
    const std::uint64_t size = s.bytes->Size();
    while (n > 0) {
        if (s.offset >= size) {
            s.cutShort = true;
            png_error(png, "cut short");
        }
        const auto take = static_cast<std::size_t>(std::min<std::uint64_t>({n, size - s.offset, ByteSource::kMaxRead}));
        std::span<const std::uint8_t> window;
        bool failed = false;
        try {
            window = s.bytes->Read(s.offset, take);
        } catch (...) {
            failed = true;
        }
        if (failed) Stop(s, Refusal::CannotRead);  // outside the handler: a jump must not leave it
        std::memcpy(out, window.data(), take);
        out += take;
        n -= take;
        s.offset += take;
    }
    SlowDownNearTheEnd(s);
}

// Every bound the header alone can be held to, before libpng is started: a
// few hundred bytes claiming a huge picture cost nothing. A header that is
// not a plain IHDR is left to libpng to refuse in its words.
void CheckHeader(ByteSource& bytes) {
    const std::uint64_t size = bytes.Size();
    if (size > kMaxPngFileSize) throw BadImage(Refusal::PngFileTooLarge);
    if (size < kHeaderBytes) throw BadImage(Refusal::PngCutShort);
    const auto head = bytes.Read(0, kHeaderBytes);
    if (!IsPngSignature(head) || BigEndian32(head.data() + 8) != 13 || std::memcmp(head.data() + 12, "IHDR", 4) != 0) return;
    const std::uint64_t width = BigEndian32(head.data() + 16);
    const std::uint64_t height = BigEndian32(head.data() + 20);
    if (width == 0 || height == 0) throw BadImage(Refusal::PngNoPixels);
    if (width > kMaxSide || height > kMaxSide) throw BadImage(Refusal::PngSideTooLong);
    if (width * height > kMaxPixels) throw BadImage(Refusal::PngTooLarge);
    if (4 * width * height + PngDecoderBytes(width) > LoadAllowance(size)) throw BadImage(Refusal::PngMemoryLimit);
}

// libpng's transformations into R, G, B, 255.
void AskForRgbx(png_structp png, int depth, int colour) {
    if (colour == PNG_COLOR_TYPE_PALETTE) png_set_palette_to_rgb(png);
    if (colour == PNG_COLOR_TYPE_GRAY && depth < 8) png_set_expand_gray_1_2_4_to_8(png);
    if (depth == 16) png_set_scale_16(png);
    if (colour & PNG_COLOR_MASK_ALPHA) png_set_strip_alpha(png);
    if (!(colour & PNG_COLOR_MASK_COLOR)) png_set_gray_to_rgb(png);
    png_set_filler(png, 0xFF, PNG_FILLER_AFTER);
}

void StopIfAbandoned(Session& s) {
    if (Abandoning()) Stop(s, Refusal::Abandoned);
}

// Everything libpng may jump out of. Only trivially destructible locals here.
void Decode(Session& s) {
    png_structp png = s.png;
    s.info = png_create_info_struct(png);
    if (!s.info) Stop(s, Refusal::OutOfMemory);
    png_infop info = s.info;
    png_set_read_fn(png, &s, ReadData);
    png_set_compression_buffer_size(png, kImageDataRead);
    SlowDownNearTheEnd(s);
    png_set_user_limits(png, kMaxSide, kMaxSide);
    png_set_chunk_malloc_max(png, std::size_t{1} << 20);
    png_set_keep_unknown_chunks(png, PNG_HANDLE_CHUNK_NEVER, nullptr, 0);
    png_set_keep_unknown_chunks(png, PNG_HANDLE_CHUNK_NEVER, kSkippedChunks, kSkippedChunkCount);

    png_read_info(png, info);
    png_uint_32 width = 0;
    png_uint_32 height = 0;
    int depth = 0;
    int colour = 0;
    png_get_IHDR(png, info, &width, &height, &depth, &colour, nullptr, nullptr, nullptr);
    png_bytep exif = nullptr;
    png_uint_32 exifBytes = 0;
    if (png_get_eXIf_1(png, info, &exifBytes, &exif) != 0 && exif)
        s.orientation = ExifOrientation(std::span<const std::uint8_t>(exif, exifBytes));

    AskForRgbx(png, depth, colour);
    const int passes = png_set_interlace_handling(png);
    png_read_update_info(png, info);
    if (png_get_rowbytes(png, info) != std::size_t{width} * 4) Stop(s, Refusal::Unexpected);

    // The header check has held the sides and the buffer to their bounds;
    // here what the orientation adds.
    const std::uint64_t pixels = std::uint64_t{width} * height;
    s.interlaced = passes > 1;
    const bool turned = s.orientation != kUpright;
    const std::uint64_t extra = s.interlaced ? UprightInPlaceBytes(pixels, s.orientation) + height * sizeof(png_bytep)
                                             : (turned ? std::uint64_t{kStripRows} * width * 4 : 0);
    if (4 * pixels + PngDecoderBytes(width) + extra > LoadAllowance(s.bytes->Size())) Stop(s, Refusal::PngMemoryLimit);
    s.width = static_cast<int>(width);
    s.height = static_cast<int>(height);
    s.picture.pixels = AllocatePixels(pixels);
    unsigned int* out = s.picture.pixels.get();

    if (s.interlaced) {
        // Each pass fills in pixels among those before it: the buffer holds
        // the whole stored picture from the start, so a cut leaves grey.
        std::fill(out, out + pixels, kMissingPixel);
        s.rowPointers.reset(new png_bytep[height]);
        for (png_uint_32 y = 0; y < height; ++y) s.rowPointers[y] = reinterpret_cast<png_bytep>(out + std::size_t{y} * width);
        s.reading = true;
        for (int pass = 0; pass < passes; ++pass) {
            for (png_uint_32 y = 0; y < height; ++y) {
                if ((y & 15) == 0) StopIfAbandoned(s);
                png_read_row(png, s.rowPointers[y], nullptr);
            }
        }
    } else if (!turned) {
        s.reading = true;
        for (png_uint_32 y = 0; y < height; ++y) {
            if ((y & 15) == 0) StopIfAbandoned(s);
            png_read_row(png, reinterpret_cast<png_bytep>(out + std::size_t{y} * width), nullptr);
            s.rowsDone = static_cast<int>(y) + 1;
        }
    } else {
        s.strip.reset(new unsigned int[std::size_t{kStripRows} * width]);
        const UprightWriter upright(out, s.width, s.height, s.orientation);
        s.reading = true;
        for (int first = 0; first < s.height; first += kStripRows) {
            StopIfAbandoned(s);
            const int count = std::min(kStripRows, s.height - first);
            s.stripFirst = first;
            for (s.stripRows = 0; s.stripRows < count; ++s.stripRows)
                png_read_row(png, reinterpret_cast<png_bytep>(s.strip.get() + std::size_t(s.stripRows) * width), nullptr);
            upright.Rows(s.strip.get(), first, count);
            s.stripRows = 0;
            s.rowsDone = first + count;
        }
    }
}

// The picture as read, upright; what a cut left unread mid-grey.
Picture Finish(Session& s) {
    unsigned int* out = s.picture.pixels.get();
    int width = s.width;
    int height = s.height;
    if (s.interlaced) {
        TurnUprightInPlace(out, width, height, s.orientation);
    } else if (s.orientation == kUpright) {
        std::fill(out + std::size_t(s.rowsDone) * width, out + std::size_t(height) * width, kMissingPixel);
    } else {
        const UprightWriter upright(out, width, height, s.orientation);
        if (s.stripRows > 0) upright.Rows(s.strip.get(), s.stripFirst, s.stripRows);
        const int done = s.stripRows > 0 ? s.stripFirst + s.stripRows : s.rowsDone;
        upright.Fill(kMissingPixel, done, height - done);
        if (SwapsSides(s.orientation)) std::swap(width, height);
    }
    s.picture.width = width;
    s.picture.height = height;
    return std::move(s.picture);
}

Picture AfterJump(Session& s) {
    if (s.refusal) throw BadImage(*s.refusal);
    if (s.cutShort) {
        if (!s.reading) throw BadImage(Refusal::PngCutShort);
        return Finish(s);
    }
    const std::string words(s.message);
    if (words.find("memory") != std::string::npos) throw BadImage(Refusal::OutOfMemory);
    throw BadImage(Refusal::PngCorrupt, words);
}

Picture DecodeWith(ByteSource& bytes) {
    CheckHeader(bytes);
    auto s = std::make_unique<Session>();
    s->bytes = &bytes;
    s->png = png_create_read_struct(PNG_LIBPNG_VER_STRING, s.get(), OnError, OnWarning);
    if (!s->png) throw BadImage(Refusal::OutOfMemory);
    if (setjmp(s->jump)) return AfterJump(*s);
    Decode(*s);
    return Finish(*s);
}

}  // namespace

bool IsPngSignature(std::span<const std::uint8_t> head) {
    return head.size() >= sizeof kSignature && std::equal(std::begin(kSignature), std::end(kSignature), head.begin());
}

Picture DecodePng(ByteSource& source) { return DecodeWith(source); }

Picture DecodePng(std::span<const std::uint8_t> bytes) {
    MemorySource source(bytes);
    return DecodeWith(source);
}

}  // namespace texture
}  // namespace vexlor
