// JpegReader.cpp: libjpeg decoding straight into the RGBA buffer.
//
// libjpeg reports fatal errors through error_exit, whose default ends the
// process; ours jumps back to DecodeWith, which throws once libjpeg's frames are
// gone. Nothing between the setjmp and a jump may own resources: the session
// that holds them lives on the heap and is released by its destructor. For the
// same reason no C++ exception may cross libjpeg's frames: the source manager
// catches the byte source's and jumps instead.
//
// A camera's EXIF Orientation (the first APP1 segment that starts "Exif")
// turns the picture upright: its rows then go through a strip of 16 rows to
// where the upright picture has them, so the picture still costs one buffer.
#include "JpegReader.h"

#include <algorithm>
#include <csetjmp>
#include <cstdio>
#include <memory>
#include <new>
#include <optional>

#include "Orientation.h"

// jpeglib.h needs size_t and FILE declared first.
#include <jpeglib.h>
#include <jerror.h>

#if !defined(JCS_EXTENSIONS)
#error "the JPEG reader needs libjpeg-turbo's RGBA output"
#endif

// libjpeg refuses a longer side itself, in jpeg_read_header (JERR_IMAGE_TOO_BIG).
static_assert(vexlor::texture::kMaxSide == JPEG_MAX_DIMENSION);

namespace vexlor {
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
    jpeg_source_mgr source{};
    ByteSource* bytes = nullptr;
    std::uint64_t nextOffset = 0;  // the file offset just past what libjpeg was handed
    std::optional<Refusal> refusal;  // set when we, not libjpeg, stop the decoding
    std::uint64_t workBudget = 0;
    std::uint64_t workCharged = 0;
    int scansCharged = 0;
    // The first Exif APP1 segment's body, and what it says.
    std::unique_ptr<std::uint8_t[]> app1;
    bool exifSeen = false;
    int orientation = kUpright;
    // Rows on their way to the upright picture, when it is not as stored.
    std::unique_ptr<unsigned int[]> strip;
    Picture picture;

    ~Session() { jpeg_destroy_decompress(&cinfo); }
};

Session& SessionOf(j_decompress_ptr cinfo) { return *static_cast<Session*>(cinfo->client_data); }

[[noreturn]] void JumpBack(j_common_ptr cinfo) {
    std::longjmp(reinterpret_cast<ErrorManager*>(cinfo->err)->jump, 1);
}

[[noreturn]] void Stop(j_decompress_ptr cinfo, Refusal why) {
    SessionOf(cinfo).refusal = why;
    JumpBack(reinterpret_cast<j_common_ptr>(cinfo));
}

void IgnoreMessage(j_common_ptr, int) {}
void IgnoreOutput(j_common_ptr) {}

// ---- Work ---------------------------------------------------------------------

std::uint64_t Blocks(const jpeg_component_info& c) { return std::uint64_t{c.width_in_blocks} * c.height_in_blocks; }

// What one block of the scan libjpeg is about to decode costs (see kJpegMinWork).
std::uint64_t BlockWeight(j_decompress_ptr cinfo) {
    const bool refinement = cinfo->Ah != 0;
    if (cinfo->Ss == 0 && cinfo->Se > 0) return 2;  // sequential
    if (cinfo->Ss == 0) return refinement ? 1 : 10;
    if (refinement) return 6;
    return cinfo->arith_code ? 2 : 1;
}

std::uint64_t ScanWork(j_decompress_ptr cinfo) {
    std::uint64_t blocks = 0;
    for (int i = 0; i < cinfo->comps_in_scan; ++i) blocks += Blocks(*cinfo->cur_comp_info[i]);
    return blocks * BlockWeight(cinfo);
}

std::uint64_t OutputWork(j_decompress_ptr cinfo) {
    std::uint64_t blocks = 0;
    for (int i = 0; i < cinfo->num_components; ++i) blocks += Blocks(cinfo->comp_info[i]);
    return blocks * 4;
}

void Charge(j_decompress_ptr cinfo, std::uint64_t work) {
    Session& s = SessionOf(cinfo);
    s.workCharged += work;
    if (s.workCharged > s.workBudget) Stop(cinfo, Refusal::JpegTooMuchWork);
}

// Each scan is charged as libjpeg starts on it, before it decodes a block:
// its parameters are read by then.
void ChargeNewScans(j_decompress_ptr cinfo) {
    if (cinfo->input_scan_number > kMaxJpegScans) Stop(cinfo, Refusal::JpegTooManyScans);
    Session& s = SessionOf(cinfo);
    if (cinfo->input_scan_number <= s.scansCharged) return;
    s.scansCharged = cinfo->input_scan_number;
    Charge(cinfo, ScanWork(cinfo));
}

// libjpeg calls this before each row of blocks it reads, and before each
// batch of rows it hands out.
void WatchProgress(j_common_ptr cinfo) {
    auto* d = reinterpret_cast<j_decompress_ptr>(cinfo);
    if (Abandoning()) Stop(d, Refusal::Abandoned);
    ChargeNewScans(d);
}

// ---- Source manager over a ByteSource -----------------------------------------

const JOCTET kFakeEoi[2] = {0xFF, JPEG_EOI};

void InitSource(j_decompress_ptr) {}
void TermSource(j_decompress_ptr) {}

// Hands libjpeg the next window of the file. At the end it inserts an end of
// image after a warning, as libjpeg's own file source does, so a cut file is
// completed rather than refused.
boolean FillInputBuffer(j_decompress_ptr cinfo) {
    if (Abandoning()) Stop(cinfo, Refusal::Abandoned);
    Session& s = SessionOf(cinfo);
    const std::uint64_t size = s.bytes->Size();
    const std::uint64_t left = s.nextOffset < size ? size - s.nextOffset : 0;
    if (left == 0) {
        if (s.nextOffset == 0) ERREXIT(cinfo, JERR_INPUT_EMPTY);
        WARNMS(cinfo, JWRN_JPEG_EOF);
        cinfo->src->next_input_byte = kFakeEoi;
        cinfo->src->bytes_in_buffer = sizeof kFakeEoi;
        return TRUE;
    }
    std::span<const std::uint8_t> window;
    bool failed = false;
    try {
        window = s.bytes->Read(s.nextOffset, static_cast<std::size_t>(std::min<std::uint64_t>(left, ByteSource::kMaxRead)));
    } catch (...) {
        failed = true;
    }
    if (failed) Stop(cinfo, Refusal::CannotRead);  // outside the handler: a jump must not leave it
    s.nextOffset += window.size();
    cinfo->src->next_input_byte = window.data();
    cinfo->src->bytes_in_buffer = window.size();
    return TRUE;
}

void SkipInputData(j_decompress_ptr cinfo, long count) {
    if (count <= 0) return;
    jpeg_source_mgr& src = *cinfo->src;
    const auto n = static_cast<std::uint64_t>(count);
    if (n <= src.bytes_in_buffer) {
        src.next_input_byte += n;
        src.bytes_in_buffer -= static_cast<std::size_t>(n);
    } else {
        SessionOf(cinfo).nextOffset += n - src.bytes_in_buffer;
        src.bytes_in_buffer = 0;
    }
}

// ---- EXIF ---------------------------------------------------------------------

// One byte of the segment through the source manager, which always has more
// (past the end of the file it makes up an end of image), or jumps.
std::uint8_t NextByte(j_decompress_ptr cinfo) {
    jpeg_source_mgr& src = *cinfo->src;
    if (src.bytes_in_buffer == 0) src.fill_input_buffer(cinfo);
    --src.bytes_in_buffer;
    return *src.next_input_byte++;
}

// libjpeg's reader of APP1 segments: the first that starts "Exif" is kept
// (a segment holds at most 65533 bytes) and its Orientation read; any other
// is skipped, as libjpeg skips what it does not save. Without the memory for
// it the segment is skipped too: nothing may throw here.
boolean ReadApp1(j_decompress_ptr cinfo) {
    static constexpr std::uint8_t kExif[] = {'E', 'x', 'i', 'f', 0};
    Session& s = SessionOf(cinfo);
    const unsigned high = NextByte(cinfo);
    const long length = static_cast<long>(high << 8 | NextByte(cinfo)) - 2;
    if (length <= 0) return TRUE;
    long read = 0;
    if (!s.exifSeen && length >= static_cast<long>(sizeof kExif)) {
        std::uint8_t start[sizeof kExif];
        for (; read < static_cast<long>(sizeof kExif); ++read) start[read] = NextByte(cinfo);
        if (std::equal(std::begin(kExif), std::end(kExif), start)) {
            s.exifSeen = true;
            s.app1.reset(new (std::nothrow) std::uint8_t[static_cast<std::size_t>(length)]);
            if (s.app1) {
                std::copy(std::begin(start), std::end(start), s.app1.get());
                for (; read < length; ++read) s.app1[static_cast<std::size_t>(read)] = NextByte(cinfo);
                s.orientation = JpegApp1Orientation(std::span<const std::uint8_t>(s.app1.get(), static_cast<std::size_t>(read)));
                s.app1.reset();
            }
        }
    }
    if (length > read) cinfo->src->skip_input_data(cinfo, length - read);
    return TRUE;
}

void UseSource(Session& s) {
    s.source.init_source = InitSource;
    s.source.fill_input_buffer = FillInputBuffer;
    s.source.skip_input_data = SkipInputData;
    s.source.resync_to_restart = jpeg_resync_to_restart;
    s.source.term_source = TermSource;
    s.cinfo.src = &s.source;
}

// ---- Colours ------------------------------------------------------------------

bool IsInk(J_COLOR_SPACE space) { return space == JCS_CMYK || space == JCS_YCCK; }

// libjpeg gives CMYK (YCCK turned into CMYK) but no RGB for it. CMYK JPEGs
// come from Adobe's software, which stores every ink inverted (255 is none),
// and readers take files without its marker the same way, so we do too. A
// component's light is what its ink and the black let through.
void InkToRgba(std::uint8_t* p, std::size_t count) {
    for (std::size_t i = 0; i < count; ++i, p += 4) {
        const unsigned black = p[3];
        for (int c = 0; c < 3; ++c) p[c] = static_cast<std::uint8_t>((p[c] * black + 127) / 255);
        p[3] = 255;
    }
}

// ---- Decoding -----------------------------------------------------------------

Refusal ReasonOf(const Session& s) {
    if (s.refusal) return *s.refusal;
    switch (s.error.pub.msg_code) {
    case JERR_INPUT_EMPTY: return Refusal::JpegEmpty;
    case JERR_NO_SOI: return Refusal::JpegNotJpeg;
    case JERR_NO_IMAGE: return Refusal::JpegNoPicture;
    case JERR_EMPTY_IMAGE: return Refusal::JpegNoPixels;
    case JERR_IMAGE_TOO_BIG: return Refusal::JpegSideTooLong;
    case JERR_NO_BACKING_STORE: return Refusal::JpegMemoryLimit;
    case JERR_OUT_OF_MEMORY: return Refusal::JpegOutOfMemory;
    case JERR_CONVERSION_NOTIMPL: return Refusal::JpegUnsupportedColours;
    default: return Refusal::JpegCorrupt;
    }
}

// Everything libjpeg may jump out of. Only trivially destructible locals here.
void Decode(Session& s) {
    jpeg_decompress_struct* cinfo = &s.cinfo;
    jpeg_create_decompress(cinfo);
    cinfo->client_data = &s;
    s.progress.progress_monitor = WatchProgress;
    cinfo->progress = &s.progress;
    UseSource(s);
    jpeg_set_marker_processor(cinfo, JPEG_APP0 + 1, ReadApp1);

    jpeg_read_header(cinfo, TRUE);
    const std::uint64_t pixels = std::uint64_t{cinfo->image_width} * cinfo->image_height;
    if (pixels > kMaxPixels) Stop(cinfo, Refusal::JpegTooLarge);

    // RGBA output is libjpeg's RGB conversion with a constant 255 byte added, so
    // rows land in the texture buffer with no copy of our own; CMYK has four
    // bytes a pixel too and is turned into RGBA in place.
    const bool ink = IsInk(cinfo->jpeg_color_space);
    cinfo->out_color_space = ink ? JCS_CMYK : JCS_EXT_RGBA;
    cinfo->dct_method = JDCT_FLOAT;
    // libjpeg's whole-image buffers are laid out here, within the allowance,
    // before the pixel buffer exists: a file that would need more is refused
    // having cost little. (0 would be no limit at all to libjpeg.)
    // A picture to be turned upright also holds its strip of rows.
    constexpr int kMaxRowsPerCall = 16;
    const bool turned = s.orientation != kUpright;
    const std::uint64_t strip = turned ? std::uint64_t{kMaxRowsPerCall} * cinfo->image_width * 4 : 0;
    std::uint64_t allowance = JpegMemoryAllowance(pixels, s.bytes->Size());
    allowance = allowance > strip ? allowance - strip : 0;
    if (allowance == 0) Stop(cinfo, Refusal::JpegMemoryLimit);
    cinfo->mem->max_memory_to_use = static_cast<long>(allowance);
    // The first scan and the pass into pixels, before anything is allocated.
    s.workBudget = JpegWorkBudget(s.bytes->Size());
    Charge(cinfo, OutputWork(cinfo));
    ChargeNewScans(cinfo);

    jpeg_start_decompress(cinfo);
    const JDIMENSION width = cinfo->output_width;
    const JDIMENSION height = cinfo->output_height;
    s.picture.pixels = AllocatePixels(std::uint64_t{width} * height);
    if (turned) s.strip = std::unique_ptr<unsigned int[]>(new unsigned int[std::size_t{kMaxRowsPerCall} * width]);
    const UprightWriter upright(s.picture.pixels.get(), static_cast<int>(width), static_cast<int>(height), s.orientation);
    auto* base = reinterpret_cast<JSAMPLE*>(turned ? s.strip.get() : s.picture.pixels.get());
    JSAMPROW rows[kMaxRowsPerCall];
    while (cinfo->output_scanline < height) {
        const JDIMENSION first = cinfo->output_scanline;
        const JDIMENSION count = std::min<JDIMENSION>(kMaxRowsPerCall, height - first);
        const JDIMENSION top = turned ? 0 : first;
        for (JDIMENSION i = 0; i < count; ++i) rows[i] = base + std::size_t{top + i} * width * 4;
        const JDIMENSION got = jpeg_read_scanlines(cinfo, rows, count);
        if (ink) InkToRgba(rows[0], std::size_t{got} * width);
        if (turned) upright.Rows(s.strip.get(), static_cast<int>(first), static_cast<int>(got));
    }
    jpeg_finish_decompress(cinfo);
    s.picture.width = static_cast<int>(SwapsSides(s.orientation) ? height : width);
    s.picture.height = static_cast<int>(SwapsSides(s.orientation) ? width : height);
}

Picture DecodeWith(ByteSource& bytes) {
    if (bytes.Size() > kMaxJpegFileSize) throw BadImage(Refusal::JpegFileTooLarge);
    auto s = std::make_unique<Session>();
    s->bytes = &bytes;
    s->cinfo.err = jpeg_std_error(&s->error.pub);
    s->error.pub.error_exit = JumpBack;
    s->error.pub.emit_message = IgnoreMessage;
    s->error.pub.output_message = IgnoreOutput;
    if (setjmp(s->error.jump)) throw BadImage(ReasonOf(*s));
    Decode(*s);
    return std::move(s->picture);
}

}  // namespace

std::uint64_t JpegMemoryAllowance(std::uint64_t pixels, std::uint64_t fileBytes) {
    const std::uint64_t total = LoadAllowance(fileBytes);
    const std::uint64_t buffer = 4 * pixels;
    return buffer < total ? total - buffer : 0;
}

std::uint64_t JpegWorkBudget(std::uint64_t fileBytes) {
    constexpr std::uint64_t kCeilingFrom = (kMaxJpegWork - kJpegMinWork) / kJpegWorkPerFileByte;
    return fileBytes >= kCeilingFrom ? kMaxJpegWork : kJpegMinWork + fileBytes * kJpegWorkPerFileByte;
}

Picture DecodeJpeg(ByteSource& source) { return DecodeWith(source); }

Picture DecodeJpeg(std::span<const std::uint8_t> bytes) {
    MemorySource source(bytes);
    return DecodeWith(source);
}

}  // namespace texture
}  // namespace vexlor
