// TextureFixtures.h: small pictures made on the spot for the texture tests and
// the fuzzing seeds: a BMP writer for any header, depth and layout, a JPEG
// encoder and a plain libjpeg decode to compare the loader against.
#pragma once

#include <algorithm>
#include <array>
#include <csetjmp>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include <jpeglib.h>

namespace fixtures {

using Bytes = std::vector<std::uint8_t>;

inline void PutU16(Bytes& b, std::size_t at, std::uint32_t v) {
    b[at] = static_cast<std::uint8_t>(v);
    b[at + 1] = static_cast<std::uint8_t>(v >> 8);
}
inline void PutU32(Bytes& b, std::size_t at, std::uint32_t v) {
    PutU16(b, at, v & 0xFFFF);
    PutU16(b, at + 2, v >> 16);
}
inline void AppendU16(Bytes& b, std::uint32_t v) {
    b.resize(b.size() + 2);
    PutU16(b, b.size() - 2, v);
}
inline void AppendU32(Bytes& b, std::uint32_t v) {
    b.resize(b.size() + 4);
    PutU32(b, b.size() - 4, v);
}

// Offsets of header fields that tests overwrite.
inline constexpr std::size_t kOffBitsAt = 10;
inline constexpr std::size_t kWidthAt = 18;
inline constexpr std::size_t kHeightAt = 22;
inline constexpr std::size_t kPlanesAt = 26;
inline constexpr std::size_t kBitCountAt = 28;
inline constexpr std::size_t kCompressionAt = 30;
inline constexpr std::size_t kColorsUsedAt = 46;

// Writes a BMP file. Pixel values are given top row first: palette indices up
// to 8 bits, the raw pixel word for 16 and 32 bits, 0xRRGGBB for 24 bits.
class BmpBuilder {
public:
    BmpBuilder(int width, int height, int bitsPerPixel) : FWidth(width), FHeight(height), FBpp(bitsPerPixel) {}

    BmpBuilder& Header(std::uint32_t size) { FInfoSize = size; return *this; }
    BmpBuilder& TopDown() { FTopDown = true; return *this; }
    BmpBuilder& Compression(std::uint32_t c) { FCompression = c; return *this; }
    // Colours as 0xRRGGBB.
    BmpBuilder& Palette(std::vector<std::uint32_t> colors) { FPalette = std::move(colors); return *this; }
    BmpBuilder& ColorsUsed(std::uint32_t n) { FColorsUsed = n; return *this; }
    BmpBuilder& Masks(std::uint32_t r, std::uint32_t g, std::uint32_t b, std::uint32_t a = 0) {
        FMasks = {r, g, b, a};
        return *this;
    }
    BmpBuilder& ColorSpace(std::uint32_t type) { FColorSpace = type; return *this; }
    BmpBuilder& GapBeforePixels(std::size_t n) { FGap = n; return *this; }
    BmpBuilder& Pixels(std::vector<std::uint32_t> valuesTopFirst) { FValues = std::move(valuesTopFirst); return *this; }
    // Pixel data exactly as stored, for RLE and damaged files.
    BmpBuilder& RawData(Bytes data) { FRaw = std::move(data); return *this; }

    Bytes Build() const {
        const Bytes data = FRaw ? *FRaw : PackRows();
        Bytes info;
        AppendU32(info, FInfoSize);
        if (FInfoSize == 12) {
            AppendU16(info, static_cast<std::uint32_t>(FWidth));
            AppendU16(info, static_cast<std::uint32_t>(FHeight));
            AppendU16(info, 1);
            AppendU16(info, static_cast<std::uint32_t>(FBpp));
        } else {
            AppendU32(info, static_cast<std::uint32_t>(FWidth));
            AppendU32(info, static_cast<std::uint32_t>(FTopDown ? -FHeight : FHeight));
            AppendU16(info, 1);
            AppendU16(info, static_cast<std::uint32_t>(FBpp));
        }
        if (FInfoSize >= 40) {
            AppendU32(info, FCompression);
            AppendU32(info, static_cast<std::uint32_t>(data.size()));
            AppendU32(info, 2835);
            AppendU32(info, 2835);
            AppendU32(info, FColorsUsed ? *FColorsUsed : static_cast<std::uint32_t>(FPalette.size()));
            AppendU32(info, 0);
        }
        const bool v4 = FInfoSize >= 52 && FInfoSize != 64;
        if (v4) {
            for (std::size_t i = 0; i < (FInfoSize >= 56 ? 4u : 3u); ++i) AppendU32(info, FMasks ? (*FMasks)[i] : 0);
        }
        if (FInfoSize >= 108 && FInfoSize != 64) AppendU32(info, FColorSpace);
        info.resize(FInfoSize, 0);
        if (FInfoSize == 40 && FMasks && (FCompression == 3 || FCompression == 6)) {
            for (std::size_t i = 0; i < (FCompression == 6 ? 4u : 3u); ++i) AppendU32(info, (*FMasks)[i]);
        }
        for (std::uint32_t c : FPalette) {
            info.push_back(static_cast<std::uint8_t>(c));
            info.push_back(static_cast<std::uint8_t>(c >> 8));
            info.push_back(static_cast<std::uint8_t>(c >> 16));
            if (FInfoSize != 12) info.push_back(0);
        }
        info.resize(info.size() + FGap, 0xEE);

        Bytes file = {'B', 'M'};
        AppendU32(file, static_cast<std::uint32_t>(14 + info.size() + data.size()));
        AppendU32(file, 0);
        AppendU32(file, static_cast<std::uint32_t>(14 + info.size()));
        file.insert(file.end(), info.begin(), info.end());
        file.insert(file.end(), data.begin(), data.end());
        return file;
    }

private:
    Bytes PackRows() const {
        const std::size_t stride = (static_cast<std::size_t>(FWidth) * FBpp + 31) / 32 * 4;
        Bytes data(stride * static_cast<std::size_t>(FHeight), 0);
        for (int stored = 0; stored < FHeight; ++stored) {
            const int row = FTopDown ? stored : FHeight - 1 - stored;
            std::uint8_t* out = data.data() + static_cast<std::size_t>(stored) * stride;
            for (int x = 0; x < FWidth; ++x) {
                const std::uint32_t v = FValues.at(static_cast<std::size_t>(row) * FWidth + x);
                if (FBpp < 8) {
                    const int bit = x * FBpp;
                    out[bit / 8] |= static_cast<std::uint8_t>(v << (8 - FBpp - bit % 8));
                } else {
                    for (int i = 0; i < FBpp / 8; ++i) out[x * (FBpp / 8) + i] = static_cast<std::uint8_t>(v >> (8 * i));
                }
            }
        }
        return data;
    }

    int FWidth;
    int FHeight;
    int FBpp;
    std::uint32_t FInfoSize = 40;
    bool FTopDown = false;
    std::uint32_t FCompression = 0;
    std::vector<std::uint32_t> FPalette;
    std::optional<std::uint32_t> FColorsUsed;
    std::optional<std::array<std::uint32_t, 4>> FMasks;
    std::uint32_t FColorSpace = 0x73524742;  // 'sRGB'
    std::size_t FGap = 0;
    std::vector<std::uint32_t> FValues;
    std::optional<Bytes> FRaw;
};

// RLE8 data painting one row of `pixels` pixels of palette index 1 in runs of
// 255, then the end of the bitmap: some 2 bytes for every 255 pixels.
inline Bytes Rle8Row(std::uint64_t pixels) {
    Bytes data;
    for (std::uint64_t left = pixels; left > 0; left -= std::min<std::uint64_t>(left, 255))
        data.insert(data.end(), {static_cast<std::uint8_t>(std::min<std::uint64_t>(left, 255)), 1});
    data.insert(data.end(), {0, 1});
    return data;
}

// ---- JPEG -------------------------------------------------------------------

struct JpegOptions {
    int width = 32;
    int height = 24;
    int components = 3;  // 1 for grayscale, 2 for a colour space no one can convert, 4 for CMYK
    bool progressive = false;
    bool arithmetic = false;  // arithmetic coding instead of Huffman
    bool ycck = false;        // with 4 components: stored as YCCK rather than CMYK
    bool adobeMarker = true;  // with 4 components: the APP14 marker, whose files hold inverted inks
    bool fullChroma = false;  // every component at full size, none subsampled
    int quality = 85;
    // Every sample this value instead of the pattern.
    std::optional<std::uint8_t> flat = std::nullopt;
    // A custom progression, as (component, Ss, Se, Ah, Al) per scan.
    std::vector<std::array<int, 5>> scans = {};
};

// A picture with edges, gradients and noise, so every part of the decoder works.
inline std::uint8_t PatternSample(int x, int y, int c) {
    const unsigned noise = (static_cast<unsigned>(x) * 73856093u ^ static_cast<unsigned>(y) * 19349663u ^
                            static_cast<unsigned>(c) * 83492791u) % 23u;
    const int edge = ((x / 5 + y / 3) % 2) * 60;
    return static_cast<std::uint8_t>((x * 7 + y * 3 + c * 50 + edge + static_cast<int>(noise)) & 0xFF);
}

namespace detail {
struct JpegError {
    jpeg_error_mgr pub;
    std::jmp_buf jump;
};
[[noreturn]] inline void JumpOut(j_common_ptr c) { std::longjmp(reinterpret_cast<JpegError*>(c->err)->jump, 1); }
inline void Quiet(j_common_ptr, int) {}
}  // namespace detail

inline Bytes EncodeJpeg(const JpegOptions& o) {
    jpeg_compress_struct cinfo{};
    detail::JpegError err{};
    cinfo.err = jpeg_std_error(&err.pub);
    err.pub.error_exit = detail::JumpOut;
    unsigned char* out = nullptr;
    unsigned long size = 0;
    std::vector<jpeg_scan_info> script;
    std::vector<JSAMPLE> row(static_cast<std::size_t>(o.width) * o.components);
    if (setjmp(err.jump)) {
        jpeg_destroy_compress(&cinfo);
        std::free(out);
        throw std::runtime_error("JPEG encoding failed");
    }
    jpeg_create_compress(&cinfo);
    jpeg_mem_dest(&cinfo, &out, &size);
    cinfo.image_width = static_cast<JDIMENSION>(o.width);
    cinfo.image_height = static_cast<JDIMENSION>(o.height);
    cinfo.input_components = o.components;
    cinfo.in_color_space = o.components == 1 ? JCS_GRAYSCALE : o.components == 3 ? JCS_RGB : o.components == 4 ? JCS_CMYK : JCS_UNKNOWN;
    jpeg_set_defaults(&cinfo);
    if (o.components == 4) {
        jpeg_set_colorspace(&cinfo, o.ycck ? JCS_YCCK : JCS_CMYK);
        cinfo.write_Adobe_marker = o.adobeMarker;
    }
    jpeg_set_quality(&cinfo, o.quality, TRUE);
    cinfo.arith_code = o.arithmetic;
    if (o.fullChroma) {
        for (int c = 0; c < cinfo.num_components; ++c) cinfo.comp_info[c].h_samp_factor = cinfo.comp_info[c].v_samp_factor = 1;
    }
    if (!o.scans.empty()) {
        for (const auto& s : o.scans) {
            jpeg_scan_info info{};
            info.comps_in_scan = 1;
            info.component_index[0] = s[0];
            info.Ss = s[1];
            info.Se = s[2];
            info.Ah = s[3];
            info.Al = s[4];
            script.push_back(info);
        }
        cinfo.scan_info = script.data();
        cinfo.num_scans = static_cast<int>(script.size());
    } else if (o.progressive) {
        jpeg_simple_progression(&cinfo);
    }
    jpeg_start_compress(&cinfo, TRUE);
    while (cinfo.next_scanline < cinfo.image_height) {
        const int y = static_cast<int>(cinfo.next_scanline);
        for (int x = 0; x < o.width; ++x)
            for (int c = 0; c < o.components; ++c) row[static_cast<std::size_t>(x) * o.components + c] = o.flat ? *o.flat : PatternSample(x, y, c);
        JSAMPROW rows[1] = {row.data()};
        jpeg_write_scanlines(&cinfo, rows, 1);
    }
    jpeg_finish_compress(&cinfo);
    jpeg_destroy_compress(&cinfo);
    Bytes result(out, out + size);
    std::free(out);
    return result;
}

// The same file claiming another size in its start-of-frame marker.
inline Bytes WithFrameSize(Bytes jpeg, unsigned width, unsigned height) {
    for (std::size_t i = 0; i + 9 < jpeg.size(); ++i) {
        const std::uint8_t m = jpeg[i + 1];
        if (jpeg[i] == 0xFF && (m == 0xC0 || m == 0xC1 || m == 0xC2 || m == 0xC9 || m == 0xCA)) {
            jpeg[i + 5] = static_cast<std::uint8_t>(height >> 8);
            jpeg[i + 6] = static_cast<std::uint8_t>(height);
            jpeg[i + 7] = static_cast<std::uint8_t>(width >> 8);
            jpeg[i + 8] = static_cast<std::uint8_t>(width);
            return jpeg;
        }
    }
    throw std::runtime_error("no start-of-frame marker");
}

// The same file grown to `size` bytes by comment segments after its signature.
inline Bytes PaddedWithComments(Bytes jpeg, std::size_t size) {
    Bytes comments;
    while (jpeg.size() + comments.size() + 4 <= size) {
        const std::size_t payload = std::min<std::size_t>(65533, size - jpeg.size() - comments.size() - 4);
        comments.insert(comments.end(), {0xFF, 0xFE, static_cast<std::uint8_t>((payload + 2) >> 8), static_cast<std::uint8_t>(payload + 2)});
        comments.insert(comments.end(), payload, 'x');
    }
    jpeg.insert(jpeg.begin() + 2, comments.begin(), comments.end());
    return jpeg;
}

// One scan of a progressive file: its spectral band and successive approximation.
struct ScanBand {
    int Ss, Se, Ah, Al;
};

// A grayscale arithmetic-coded progressive JPEG written marker by marker: SOI,
// a quantisation table, the frame, then a scan header for each band with no
// coded data behind it, and EOI. Arithmetic coding needs no tables, so the
// file is a few bytes a scan; libjpeg still decodes every scan over every
// block of the picture, reading zeros where the data is missing.
inline Bytes EmptyArithmeticScans(unsigned width, unsigned height, const std::vector<ScanBand>& scans) {
    Bytes jpeg = {0xFF, 0xD8, 0xFF, 0xDB, 0, 67, 0};
    jpeg.insert(jpeg.end(), 64, 1);
    jpeg.insert(jpeg.end(), {0xFF, 0xCA, 0, 11, 8, static_cast<std::uint8_t>(height >> 8), static_cast<std::uint8_t>(height),
                             static_cast<std::uint8_t>(width >> 8), static_cast<std::uint8_t>(width), 1, 1, 0x11, 0});
    for (const ScanBand& b : scans) {
        jpeg.insert(jpeg.end(), {0xFF, 0xDA, 0, 8, 1, 1, 0, static_cast<std::uint8_t>(b.Ss), static_cast<std::uint8_t>(b.Se),
                                 static_cast<std::uint8_t>(b.Ah << 4 | b.Al)});
    }
    jpeg.insert(jpeg.end(), {0xFF, 0xD9});
    return jpeg;
}

// The first DC scan, then `count` refinements of every AC coefficient: the
// costliest scans a few bytes can ask for.
inline std::vector<ScanBand> DcThenAcRefinements(int count) {
    std::vector<ScanBand> scans = {{0, 0, 0, 1}};
    scans.insert(scans.end(), static_cast<std::size_t>(count), ScanBand{1, 63, 1, 0});
    return scans;
}

// libjpeg's own decoding of a file as the loader is meant to see it: full
// scale, RGB out, float IDCT, defaults otherwise; then 255 added to each pixel.
struct ReferenceImage {
    int width = 0;
    int height = 0;
    Bytes rgba;
};

inline ReferenceImage DecodeJpegReference(const Bytes& jpeg) {
    jpeg_decompress_struct cinfo{};
    detail::JpegError err{};
    cinfo.err = jpeg_std_error(&err.pub);
    err.pub.error_exit = detail::JumpOut;
    err.pub.emit_message = detail::Quiet;
    ReferenceImage image;
    Bytes row;
    if (setjmp(err.jump)) {
        jpeg_destroy_decompress(&cinfo);
        throw std::runtime_error("reference decoding failed");
    }
    jpeg_create_decompress(&cinfo);
    jpeg_mem_src(&cinfo, jpeg.data(), static_cast<unsigned long>(jpeg.size()));
    jpeg_read_header(&cinfo, TRUE);
    cinfo.out_color_space = JCS_RGB;
    cinfo.dct_method = JDCT_FLOAT;
    jpeg_start_decompress(&cinfo);
    image.width = static_cast<int>(cinfo.output_width);
    image.height = static_cast<int>(cinfo.output_height);
    row.resize(static_cast<std::size_t>(image.width) * 3);
    while (cinfo.output_scanline < cinfo.output_height) {
        JSAMPROW rows[1] = {row.data()};
        jpeg_read_scanlines(&cinfo, rows, 1);
        for (int x = 0; x < image.width; ++x) {
            image.rgba.insert(image.rgba.end(), &row[static_cast<std::size_t>(x) * 3], &row[static_cast<std::size_t>(x) * 3 + 3]);
            image.rgba.push_back(255);
        }
    }
    jpeg_finish_decompress(&cinfo);
    jpeg_destroy_decompress(&cinfo);
    return image;
}

// ---- Files ------------------------------------------------------------------

class TempDir {
public:
    TempDir() {
        std::string pattern = (std::filesystem::temp_directory_path() / "vexlor-texture-XXXXXX").string();
        if (!mkdtemp(pattern.data())) throw std::runtime_error("mkdtemp failed");
        FPath = pattern;
    }
    ~TempDir() {
        std::error_code ignored;
        std::filesystem::remove_all(FPath, ignored);
    }
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;

    const std::filesystem::path& Path() const { return FPath; }
    // Writes the bytes under the relative name, creating folders on the way.
    std::string Write(const std::string& name, const Bytes& bytes) const {
        const auto path = FPath / name;
        std::filesystem::create_directories(path.parent_path());
        std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()),
                                                    static_cast<std::streamsize>(bytes.size()));
        return path.string();
    }

    // A file of `size` bytes that starts with `head` and is a hole after it:
    // it takes no room on the disk and reads as zeros.
    std::string WriteSparse(const std::string& name, const Bytes& head, std::uint64_t size) const {
        const std::string path = Write(name, head);
        std::filesystem::resize_file(path, size);
        return path;
    }

private:
    std::filesystem::path FPath;
};

}  // namespace fixtures
