// WebpReader.cpp: libwebp's incremental decoder writing straight into the
// RGBA buffer. libwebp answers with status codes and never jumps, so its
// objects are held by owners that release them on every path.
#include "WebpReader.h"

#include <webp/decode.h>
#include <webp/demux.h>

#include <algorithm>
#include <cstring>
#include <memory>

namespace vexlor {
namespace texture {

namespace {

std::uint32_t Le16(const std::uint8_t* p) { return p[0] | std::uint32_t{p[1]} << 8; }
std::uint32_t Le24(const std::uint8_t* p) { return Le16(p) | std::uint32_t{p[2]} << 16; }
std::uint32_t Le32(const std::uint8_t* p) { return Le24(p) | std::uint32_t{p[3]} << 24; }

// Lossy data is handed over in steps of this much, so that an ending program
// is heard within a few milliseconds of decoding. Lossless data goes in larger
// ones: a lossless decoder that runs out of data mid-way starts again from its
// last saved row, which small steps would make it do over and over.
constexpr std::size_t kLossyStep = 64 * 1024;
constexpr std::size_t kLosslessStep = 4 * 1024 * 1024;

// The sides the first chunk declares, when the first 30 bytes hold them: a
// VP8X canvas, or a simple lossy or lossless picture's own header.
struct DeclaredSize {
    std::uint64_t width = 0;
    std::uint64_t height = 0;
};

DeclaredSize Declared(std::span<const std::uint8_t> head) {
    if (head.size() < 30) return {};
    const std::uint8_t* p = head.data();
    if (std::memcmp(p + 12, "VP8X", 4) == 0) return {std::uint64_t{Le24(p + 24)} + 1, std::uint64_t{Le24(p + 27)} + 1};
    if (std::memcmp(p + 12, "VP8 ", 4) == 0 && p[23] == 0x9D && p[24] == 0x01 && p[25] == 0x2A)
        return {Le16(p + 26) & 0x3FFFu, Le16(p + 28) & 0x3FFFu};
    if (std::memcmp(p + 12, "VP8L", 4) == 0 && p[20] == 0x2F) {
        const std::uint32_t bits = Le32(p + 21);
        return {(bits & 0x3FFFu) + 1, ((bits >> 14) & 0x3FFFu) + 1};
    }
    return {};
}

void CheckSize(std::uint64_t width, std::uint64_t height) {
    if (width > kMaxSide || height > kMaxSide) throw BadImage(Refusal::WebpSideTooLong);
    if (width * height > kMaxPixels) throw BadImage(Refusal::WebpTooLarge);
}

[[noreturn]] void Refuse(VP8StatusCode status) {
    switch (status) {
    case VP8_STATUS_OUT_OF_MEMORY: throw BadImage(Refusal::OutOfMemory);
    case VP8_STATUS_UNSUPPORTED_FEATURE: throw BadImage(Refusal::WebpUnsupported);
    case VP8_STATUS_NOT_ENOUGH_DATA:
    case VP8_STATUS_SUSPENDED: throw BadImage(Refusal::WebpCutShort);
    case VP8_STATUS_BITSTREAM_ERROR: throw BadImage(Refusal::WebpCorrupt);
    default: throw BadImage(Refusal::Unexpected);
    }
}

// The whole file, read window by window.
std::unique_ptr<std::uint8_t[]> ReadAll(ByteSource& source) {
    const std::uint64_t size = source.Size();
    auto data = std::unique_ptr<std::uint8_t[]>(new std::uint8_t[size]);
    for (std::uint64_t at = 0; at < size;) {
        GiveUpIfAbandoned();
        const auto n = static_cast<std::size_t>(std::min<std::uint64_t>(size - at, ByteSource::kMaxRead));
        const auto window = source.Read(at, n);
        std::memcpy(data.get() + at, window.data(), n);
        at += n;
    }
    return data;
}

struct DecoderDeleter {
    void operator()(WebPIDecoder* d) const { WebPIDelete(d); }
};
struct DemuxDeleter {
    void operator()(WebPDemuxer* d) const { WebPDemuxDelete(d); }
};

// Decodes one picture's bitstream (a still file, or a frame's chunks) into
// a rectangle of the canvas: width x height pixels at `out`, `stride` pixels
// from one row to the next. Rows the data did not reach are mid-grey; false
// when it reached none, not even the picture's header.
bool DecodeInto(const std::uint8_t* data, std::size_t size, bool lossless, unsigned int* out, int width, int height,
                int stride) {
    WebPDecoderConfig config;
    if (!WebPInitDecoderConfig(&config)) throw BadImage(Refusal::Unexpected);
    config.options.use_threads = 0;
    config.output.colorspace = MODE_RGBA;
    config.output.is_external_memory = 1;
    config.output.u.RGBA.rgba = reinterpret_cast<std::uint8_t*>(out);
    config.output.u.RGBA.stride = 4 * stride;
    config.output.u.RGBA.size = 4 * (std::size_t(height - 1) * stride + width);
    std::unique_ptr<WebPIDecoder, DecoderDeleter> decoder(WebPIDecode(nullptr, 0, &config));
    if (!decoder) throw BadImage(Refusal::OutOfMemory);
    const std::size_t step = lossless ? kLosslessStep : kLossyStep;
    VP8StatusCode status = VP8_STATUS_SUSPENDED;
    for (std::size_t fed = 0; fed < size && status == VP8_STATUS_SUSPENDED;) {
        GiveUpIfAbandoned();
        fed = std::min(size, fed + step);
        status = WebPIUpdate(decoder.get(), data, fed);
    }
    if (status == VP8_STATUS_OK) return true;
    if (status != VP8_STATUS_SUSPENDED) Refuse(status);
    // Cut short: what was decoded stays.
    int decodedRows = 0;
    if (!WebPIDecGetRGB(decoder.get(), &decodedRows, nullptr, nullptr, nullptr)) return false;
    for (int y = std::max(decodedRows, 0); y < height; ++y) std::fill_n(out + std::size_t(y) * stride, width, kMissingPixel);
    return true;
}

// Alpha dropped: every pixel opaque.
void MakeOpaque(unsigned int* pixels, std::size_t count) {
    auto* bytes = reinterpret_cast<std::uint8_t*>(pixels);
    for (std::size_t i = 0; i < count; ++i) bytes[4 * i + 3] = 255;
}

Picture DecodeWith(ByteSource& source) {
    const std::uint64_t size = source.Size();
    if (size > kMaxWebpFileSize) throw BadImage(Refusal::WebpFileTooLarge);
    if (size < 12) throw BadImage(Refusal::WebpCutShort);
    {
        const auto head = source.Read(0, static_cast<std::size_t>(std::min<std::uint64_t>(size, 30)));
        if (!IsWebpSignature(head)) throw BadImage(Refusal::WebpCorrupt);
        const DeclaredSize declared = Declared(head);
        CheckSize(declared.width, declared.height);
        if (4 * declared.width * declared.height + size > LoadAllowance(size)) throw BadImage(Refusal::WebpMemoryLimit);
    }

    const auto data = ReadAll(source);
    WebPBitstreamFeatures features;
    const VP8StatusCode status = WebPGetFeatures(data.get(), static_cast<std::size_t>(size), &features);
    if (status != VP8_STATUS_OK) Refuse(status);
    if (features.width <= 0 || features.height <= 0) throw BadImage(Refusal::WebpCorrupt);
    const auto width = static_cast<std::uint64_t>(features.width);
    const auto height = static_cast<std::uint64_t>(features.height);
    CheckSize(width, height);
    const std::uint64_t pixels = width * height;
    const bool lossy = features.format == 1;
    if (4 * pixels + size + WebpDecoderBytes(width, pixels, lossy, features.has_alpha) > LoadAllowance(size))
        throw BadImage(Refusal::WebpMemoryLimit);

    Picture picture;
    picture.pixels = AllocatePixels(pixels);
    unsigned int* out = picture.pixels.get();
    const int w = features.width;
    const int h = features.height;
    // A lossless picture's header only hints whether it uses alpha: its
    // pixels may have alpha all the same.
    bool alpha = features.has_alpha || !lossy;
    if (!features.has_animation) {
        if (!DecodeInto(data.get(), static_cast<std::size_t>(size), !lossy, out, w, h, w)) throw BadImage(Refusal::WebpCutShort);
    } else {
        const WebPData whole = {data.get(), static_cast<std::size_t>(size)};
        WebPDemuxState state = WEBP_DEMUX_PARSE_ERROR;
        const std::unique_ptr<WebPDemuxer, DemuxDeleter> demux(WebPDemuxPartial(&whole, &state));
        if (!demux || state == WEBP_DEMUX_PARSE_ERROR) throw BadImage(Refusal::WebpCorrupt);
        WebPIterator frame;
        // No first frame: the file ends before it, or (read to its end) has none.
        if (!WebPDemuxGetFrame(demux.get(), 1, &frame))
            throw BadImage(state == WEBP_DEMUX_DONE ? Refusal::WebpCorrupt : Refusal::WebpCutShort);
        const int x = frame.x_offset;
        const int y = frame.y_offset;
        const int fw = frame.width;
        const int fh = frame.height;
        const std::uint8_t* bytes = frame.fragment.bytes;  // inside data
        const std::size_t length = frame.fragment.size;
        WebPDemuxReleaseIterator(&frame);
        if (x < 0 || y < 0 || fw <= 0 || fh <= 0 || fw > w - x || fh > h - y) throw BadImage(Refusal::WebpCorrupt);
        alpha = true;  // the canvas around the frame is transparent black
        if (fw != w || fh != h) std::fill(out, out + pixels, 0u);
        WebPBitstreamFeatures inFrame;
        const VP8StatusCode found = WebPGetFeatures(bytes, length, &inFrame);
        if (found != VP8_STATUS_OK) Refuse(found);
        if (!DecodeInto(bytes, length, inFrame.format == 2, out + std::size_t(y) * w + x, fw, fh, w))
            throw BadImage(Refusal::WebpCutShort);
    }
    if (alpha) MakeOpaque(out, pixels);
    picture.width = w;
    picture.height = h;
    return picture;
}

}  // namespace

bool IsWebpSignature(std::span<const std::uint8_t> head) {
    return head.size() >= 12 && std::memcmp(head.data(), "RIFF", 4) == 0 && std::memcmp(head.data() + 8, "WEBP", 4) == 0;
}

Picture DecodeWebp(ByteSource& source) { return DecodeWith(source); }

Picture DecodeWebp(std::span<const std::uint8_t> bytes) {
    MemorySource source(bytes);
    return DecodeWith(source);
}

}  // namespace texture
}  // namespace vexlor
