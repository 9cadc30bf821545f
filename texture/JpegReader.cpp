// JpegReader.cpp: libjpeg decoding straight into the RGBA buffer.
//
// libjpeg reports fatal errors through error_exit, whose default ends the
// process; ours jumps back to DecodeWith, which throws once libjpeg's frames are
// gone. Nothing between the setjmp and a jump may own resources: the session
// that holds them lives on the heap and is released by its destructor.
#include "JpegReader.h"

#include <sys/stat.h>

#include <algorithm>
#include <csetjmp>
#include <cstdio>
#include <memory>

// jpeglib.h needs size_t and FILE declared first.
#include <jpeglib.h>

namespace vexlor {

#if !defined(JCS_EXTENSIONS)
#error "the JPEG reader needs libjpeg-turbo's RGBA output"
#endif

namespace texture {
namespace {

struct ErrorManager {
    jpeg_error_mgr pub;  // first, so libjpeg's pointer to it is a pointer to us
    std::jmp_buf jump;
};

struct Session {
    jpeg_decompress_struct cinfo{};
    ErrorManager error{};
    jpeg_progress_mgr progress{};
    Picture picture;
    std::FILE* file = nullptr;                 // the source: a file ...
    std::span<const std::uint8_t> memory;      // ... or bytes in memory
    std::uint64_t inputSize = 0;

    ~Session() {
        jpeg_destroy_decompress(&cinfo);
        if (file) std::fclose(file);
    }
};

[[noreturn]] void JumpBack(j_common_ptr cinfo) {
    std::longjmp(reinterpret_cast<ErrorManager*>(cinfo->err)->jump, 1);
}

void IgnoreMessage(j_common_ptr, int) {}
void IgnoreOutput(j_common_ptr) {}

void LimitScans(j_common_ptr cinfo) {
    if (reinterpret_cast<j_decompress_ptr>(cinfo)->input_scan_number > kMaxJpegScans) JumpBack(cinfo);
}

// Everything libjpeg may jump out of. Only trivially destructible locals here.
void Decode(Session& s) {
    jpeg_decompress_struct* cinfo = &s.cinfo;
    jpeg_create_decompress(cinfo);
    s.progress.progress_monitor = LimitScans;
    cinfo->progress = &s.progress;
    if (s.file) {
        jpeg_stdio_src(cinfo, s.file);
    } else {
        jpeg_mem_src(cinfo, s.memory.data(), static_cast<unsigned long>(s.memory.size()));
    }

    jpeg_read_header(cinfo, TRUE);
    const std::uint64_t pixels = std::uint64_t{cinfo->image_width} * cinfo->image_height;
    if (pixels > kMaxPixels || pixels > std::max(kJpegMinPixelAllowance, s.inputSize * kJpegPixelsPerByte))
        JumpBack(reinterpret_cast<j_common_ptr>(cinfo));

    // RGBA output is libjpeg's RGB conversion with a constant 255 byte added, so
    // rows land in the texture buffer with no copy of our own.
    cinfo->out_color_space = JCS_EXT_RGBA;
    cinfo->dct_method = JDCT_FLOAT;
    // A progressive picture keeps every coefficient: 2 bytes a sample, at most
    // three full-size components, that is 6 bytes a pixel. Twice the output
    // covers that; the constant covers padding and the small buffers.
    cinfo->mem->max_memory_to_use = static_cast<long>(2 * 4 * pixels + (16L << 20));

    jpeg_start_decompress(cinfo);
    const JDIMENSION width = cinfo->output_width;
    const JDIMENSION height = cinfo->output_height;
    s.picture.pixels = AllocatePixels(std::uint64_t{width} * height);
    auto* base = reinterpret_cast<JSAMPLE*>(s.picture.pixels.get());
    constexpr int kMaxRowsPerCall = 16;
    JSAMPROW rows[kMaxRowsPerCall];
    while (cinfo->output_scanline < height) {
        const JDIMENSION first = cinfo->output_scanline;
        const JDIMENSION count = std::min<JDIMENSION>(kMaxRowsPerCall, height - first);
        for (JDIMENSION i = 0; i < count; ++i) rows[i] = base + std::size_t{first + i} * width * 4;
        jpeg_read_scanlines(cinfo, rows, count);
    }
    jpeg_finish_decompress(cinfo);
    s.picture.width = static_cast<int>(width);
    s.picture.height = static_cast<int>(height);
}

Picture DecodeWith(std::unique_ptr<Session> s) {
    s->cinfo.err = jpeg_std_error(&s->error.pub);
    s->error.pub.error_exit = JumpBack;
    s->error.pub.emit_message = IgnoreMessage;
    s->error.pub.output_message = IgnoreOutput;
    if (setjmp(s->error.jump)) throw BadImage(Refusal::JpegCorrupt);
    Decode(*s);
    return std::move(s->picture);
}

}  // namespace

Picture DecodeJpegFile(const std::string& path) {
    auto s = std::make_unique<Session>();
    s->file = std::fopen(path.c_str(), "rb");
    if (!s->file) throw BadImage(Refusal::CannotOpen);
    struct stat info {};
    if (fstat(fileno(s->file), &info) != 0) throw BadImage(Refusal::CannotRead);
    s->inputSize = static_cast<std::uint64_t>(info.st_size);
    return DecodeWith(std::move(s));
}

Picture DecodeJpeg(std::span<const std::uint8_t> bytes) {
    auto s = std::make_unique<Session>();
    s->memory = bytes;
    s->inputSize = bytes.size();
    return DecodeWith(std::move(s));
}

}  // namespace texture

}  // namespace vexlor
