// PhotoFixtures.h: PNG and WebP files made on the spot for the texture tests,
// the fuzzing seeds and the benchmark, with libpng's and libwebp's own
// encoders; EXIF blocks of any orientation; and the picture of an arrow that
// points up, with a colour in each corner, stored as a camera would store it
// for each of the eight orientations.
#pragma once

#include <png.h>
#include <webp/encode.h>
#include <webp/mux.h>
#include <zlib.h>

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <stdexcept>
#include <string>
#include <vector>

#include "TextureFixtures.h"

namespace fixtures {

// ---- Pictures ---------------------------------------------------------------

// A picture as 0xRRGGBB values, rows top first, and an alpha for each pixel.
struct Rgb {
    int width = 0;
    int height = 0;
    std::vector<std::uint32_t> rgb;
    std::vector<std::uint8_t> alpha;  // empty: opaque
    std::uint32_t At(int x, int y) const { return rgb[static_cast<std::size_t>(y) * width + x]; }
};

// The test pattern of the JPEG fixtures, in colour.
inline Rgb Pattern(int width, int height) {
    Rgb p{width, height, {}, {}};
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            p.rgb.push_back(std::uint32_t{PatternSample(x, y, 0)} << 16 | std::uint32_t{PatternSample(x, y, 1)} << 8 | PatternSample(x, y, 2));
    return p;
}

// A picture a photo could be: smooth gradients and a few soft shapes under a
// camera's grain of up to `grain` levels either way, which lossy coders take
// as they take photos (with a grain of 12, some 1 to 2 bits a pixel at the
// usual qualities, as a camera's photo).
inline Rgb Photo(int width, int height, int grain = 4) {
    Rgb p{width, height, {}, {}};
    p.rgb.reserve(static_cast<std::size_t>(width) * height);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            const double u = double(x) / width, v = double(y) / height;
            const double d = (u - 0.6) * (u - 0.6) + (v - 0.4) * (v - 0.4);
            const unsigned hash = static_cast<unsigned>(x) * 73856093u ^ static_cast<unsigned>(y) * 19349663u;
            const int n = static_cast<int>((hash >> 7) % static_cast<unsigned>(2 * grain + 1)) - grain;
            const int r = std::clamp(static_cast<int>(200 * (1 - v) + 40 * (d < 0.04)) + n, 0, 255);
            const int g = std::clamp(static_cast<int>(90 + 120 * u * v + ((x / 64 + y / 64) % 2) * 20) + n, 0, 255);
            const int b = std::clamp(static_cast<int>(60 + 150 * v + 30 * ((x * 7 + y * 3) % 11 == 0)) + n, 0, 255);
            p.rgb.push_back(std::uint32_t(r) << 16 | std::uint32_t(g) << 8 | std::uint32_t(b));
        }
    return p;
}

// The corners of the arrow picture, and its arrow and background.
inline constexpr std::uint32_t kTopLeft = 0xE02020, kTopRight = 0x20C040, kBottomLeft = 0x2040E0, kBottomRight = 0xF0D020;
inline constexpr std::uint32_t kArrow = 0x101010, kPaper = 0xF0F0F0;

// An upright picture of an arrow pointing up from the bottom to the top edge,
// a square of its own colour in each corner: turned or mirrored, it shows.
inline Rgb ArrowPicture(int width, int height) {
    Rgb p{width, height, std::vector<std::uint32_t>(static_cast<std::size_t>(width) * height, kPaper), {}};
    const int corner = std::min(width, height) / 6;
    const int cx = width / 2;
    const int shaft = std::max(1, width / 16);
    const int head = height / 3;
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            std::uint32_t& c = p.rgb[static_cast<std::size_t>(y) * width + x];
            const bool left = x < corner, right = x >= width - corner, top = y < corner, bottom = y >= height - corner;
            if (top && left) c = kTopLeft;
            else if (top && right) c = kTopRight;
            else if (bottom && left) c = kBottomLeft;
            else if (bottom && right) c = kBottomRight;
            // The head: a triangle from the top edge's middle down to a third.
            else if (y < head && std::abs(x - cx) <= (y * (width / 3)) / head) c = kArrow;
            // The shaft, down to the bottom edge.
            else if (y >= head && std::abs(x - cx) <= shaft) c = kArrow;
        }
    return p;
}

// What a camera stores for an upright picture with this Orientation: the
// stored pixel (x, y) is the one the tag's turn puts at (X, Y).
inline Rgb StoredFor(const Rgb& upright, int orientation) {
    const bool swaps = orientation >= 5;
    const int w = swaps ? upright.height : upright.width;  // stored sides
    const int h = swaps ? upright.width : upright.height;
    Rgb s{w, h, std::vector<std::uint32_t>(static_cast<std::size_t>(w) * h), {}};
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            int X = x, Y = y;
            switch (orientation) {
            case 2: X = w - 1 - x; break;
            case 3: X = w - 1 - x; Y = h - 1 - y; break;
            case 4: Y = h - 1 - y; break;
            case 5: X = y; Y = x; break;
            case 6: X = h - 1 - y; Y = x; break;
            case 7: X = h - 1 - y; Y = w - 1 - x; break;
            case 8: X = y; Y = w - 1 - x; break;
            default: break;
            }
            s.rgb[static_cast<std::size_t>(y) * w + x] = upright.At(X, Y);
        }
    return s;
}

// ---- EXIF -------------------------------------------------------------------

// A TIFF-structured EXIF block whose first directory holds the Orientation
// tag (with another tag before it), in either byte order.
inline Bytes ExifTiff(int orientation, bool bigEndian = false) {
    Bytes t;
    auto u16 = [&](std::uint32_t v) {
        if (bigEndian) t.insert(t.end(), {std::uint8_t(v >> 8), std::uint8_t(v)});
        else t.insert(t.end(), {std::uint8_t(v), std::uint8_t(v >> 8)});
    };
    auto u32 = [&](std::uint32_t v) {
        if (bigEndian) { u16(v >> 16); u16(v & 0xFFFF); }
        else { u16(v & 0xFFFF); u16(v >> 16); }
    };
    t.insert(t.end(), bigEndian ? std::initializer_list<std::uint8_t>{'M', 'M'} : std::initializer_list<std::uint8_t>{'I', 'I'});
    u16(42);
    u32(8);
    u16(2);
    u16(0x010F); u16(2); u32(4); t.insert(t.end(), {'V', 'x', 'l', 0});  // Make, "Vxl"
    u16(0x0112); u16(3); u32(1); u16(static_cast<std::uint32_t>(orientation)); u16(0);
    u32(0);
    return t;
}

// The JPEG with an APP1 segment holding "Exif\0\0" and the block, right
// after its start-of-image marker.
inline Bytes WithExif(Bytes jpeg, const Bytes& tiff) {
    Bytes segment = {0xFF, 0xE1, 0, 0, 'E', 'x', 'i', 'f', 0, 0};
    segment.insert(segment.end(), tiff.begin(), tiff.end());
    const std::size_t length = segment.size() - 2;
    segment[2] = static_cast<std::uint8_t>(length >> 8);
    segment[3] = static_cast<std::uint8_t>(length);
    jpeg.insert(jpeg.begin() + 2, segment.begin(), segment.end());
    return jpeg;
}

// A JPEG of the picture (every component at full size, quality 95).
inline Bytes EncodeJpegOf(const Rgb& p, int quality = 95) {
    jpeg_compress_struct cinfo{};
    detail::JpegError err{};
    cinfo.err = jpeg_std_error(&err.pub);
    err.pub.error_exit = detail::JumpOut;
    unsigned char* out = nullptr;
    unsigned long size = 0;
    std::vector<JSAMPLE> row(static_cast<std::size_t>(p.width) * 3);
    if (setjmp(err.jump)) {
        jpeg_destroy_compress(&cinfo);
        std::free(out);
        throw std::runtime_error("JPEG encoding failed");
    }
    jpeg_create_compress(&cinfo);
    jpeg_mem_dest(&cinfo, &out, &size);
    cinfo.image_width = static_cast<JDIMENSION>(p.width);
    cinfo.image_height = static_cast<JDIMENSION>(p.height);
    cinfo.input_components = 3;
    cinfo.in_color_space = JCS_RGB;
    jpeg_set_defaults(&cinfo);
    jpeg_set_quality(&cinfo, quality, TRUE);
    for (int c = 0; c < cinfo.num_components; ++c) cinfo.comp_info[c].h_samp_factor = cinfo.comp_info[c].v_samp_factor = 1;
    jpeg_start_compress(&cinfo, TRUE);
    while (cinfo.next_scanline < cinfo.image_height) {
        const int y = static_cast<int>(cinfo.next_scanline);
        for (int x = 0; x < p.width; ++x) {
            const std::uint32_t c = p.At(x, y);
            row[3 * x] = static_cast<JSAMPLE>(c >> 16);
            row[3 * x + 1] = static_cast<JSAMPLE>(c >> 8);
            row[3 * x + 2] = static_cast<JSAMPLE>(c);
        }
        JSAMPROW rows[1] = {row.data()};
        jpeg_write_scanlines(&cinfo, rows, 1);
    }
    jpeg_finish_compress(&cinfo);
    jpeg_destroy_compress(&cinfo);
    Bytes result(out, out + size);
    std::free(out);
    return result;
}

// ---- PNG --------------------------------------------------------------------

struct PngOptions {
    int colour = PNG_COLOR_TYPE_RGB;  // PNG_COLOR_TYPE_*
    int depth = 8;
    bool interlaced = false;
    // The samples as written: for 16 bits each 8-bit value v becomes v * 257
    // plus this (so that scaling to 8 bits has something to round).
    int lowByte16 = 0;
    bool transparency = false;  // a tRNS chunk (palette, gray and RGB)
    Bytes exif = {};            // an eXIf chunk's body; empty: none
    bool exifAfterImage = false;
    bool withTextAndGamma = false;  // gAMA, cHRM, tEXt and zTXt chunks
    int compression = 6;            // zlib's level
};

namespace detail {
inline void PngFail(png_structp png, png_const_charp) { png_longjmp(png, 1); }
inline void PngAppend(png_structp png, png_bytep data, std::size_t n) {
    auto* out = static_cast<Bytes*>(png_get_io_ptr(png));
    out->insert(out->end(), data, data + n);
}
inline void PngFlush(png_structp) {}
}  // namespace detail

// For a palette picture, the palette is the picture's colours in order of
// appearance (at most 2^depth of them); for gray, each pixel's green byte
// taken down to the depth.
inline Bytes EncodePng(const Rgb& p, const PngOptions& o = {}) {
    Bytes out;
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, detail::PngFail, nullptr);
    png_infop info = png_create_info_struct(png);
    std::vector<png_color> palette;
    std::vector<std::vector<png_byte>> rows(static_cast<std::size_t>(p.height));
    if (setjmp(png_jmpbuf(png))) {
        png_destroy_write_struct(&png, &info);
        throw std::runtime_error("PNG encoding failed");
    }
    png_set_write_fn(png, &out, detail::PngAppend, detail::PngFlush);
    png_set_compression_level(png, o.compression);
    png_set_IHDR(png, info, static_cast<png_uint_32>(p.width), static_cast<png_uint_32>(p.height), o.depth, o.colour,
                 o.interlaced ? PNG_INTERLACE_ADAM7 : PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    std::vector<std::uint32_t> indices;
    if (o.colour == PNG_COLOR_TYPE_PALETTE) {
        std::vector<std::uint32_t> colours;
        for (std::uint32_t c : p.rgb) {
            auto at = std::find(colours.begin(), colours.end(), c);
            if (at == colours.end()) {
                if (colours.size() >= (1u << o.depth)) throw std::runtime_error("too many colours for the palette");
                colours.push_back(c);
                at = colours.end() - 1;
            }
            indices.push_back(static_cast<std::uint32_t>(at - colours.begin()));
        }
        for (std::uint32_t c : colours) palette.push_back({png_byte(c >> 16), png_byte(c >> 8), png_byte(c)});
        png_set_PLTE(png, info, palette.data(), static_cast<int>(palette.size()));
    }
    std::vector<png_byte> alphas(palette.size(), 0x40);
    png_color_16 transparent{};
    if (o.transparency) {
        transparent.gray = transparent.red = transparent.green = transparent.blue = 0;
        if (o.colour == PNG_COLOR_TYPE_PALETTE) png_set_tRNS(png, info, alphas.data(), static_cast<int>(alphas.size()), nullptr);
        else png_set_tRNS(png, info, nullptr, 0, &transparent);
    }
    if (o.withTextAndGamma) {
        png_set_gAMA(png, info, 0.8);
        png_set_cHRM(png, info, 0.3127, 0.329, 0.64, 0.33, 0.3, 0.6, 0.15, 0.06);
        png_text text[2] = {};
        text[0].compression = PNG_TEXT_COMPRESSION_NONE;
        text[0].key = const_cast<char*>("Comment");
        text[0].text = const_cast<char*>("a picture for the tests");
        text[1].compression = PNG_TEXT_COMPRESSION_zTXt;
        text[1].key = const_cast<char*>("Description");
        text[1].text = const_cast<char*>("compressed words, compressed words, compressed words");
        png_set_text(png, info, text, 2);
    }
    if (!o.exif.empty() && !o.exifAfterImage)
        png_set_eXIf_1(png, info, static_cast<png_uint_32>(o.exif.size()), const_cast<png_bytep>(o.exif.data()));
    png_write_info(png, info);

    const bool hasAlpha = (o.colour & PNG_COLOR_MASK_ALPHA) != 0;
    const bool colour = (o.colour & PNG_COLOR_MASK_COLOR) != 0 && o.colour != PNG_COLOR_TYPE_PALETTE;
    for (int y = 0; y < p.height; ++y) {
        std::vector<png_byte>& row = rows[static_cast<std::size_t>(y)];
        int bit = 0;
        auto put = [&](std::uint32_t v) {
            if (o.depth == 16) {
                const std::uint32_t wide = v * 257 + static_cast<std::uint32_t>(o.lowByte16);
                row.push_back(png_byte(std::min<std::uint32_t>(wide, 0xFFFF) >> 8));
                row.push_back(png_byte(std::min<std::uint32_t>(wide, 0xFFFF)));
            } else if (o.depth == 8) {
                row.push_back(png_byte(v));
            } else {
                if (bit % 8 == 0) row.push_back(0);
                row.back() |= png_byte(v << (8 - o.depth - bit % 8));
                bit += o.depth;
            }
        };
        for (int x = 0; x < p.width; ++x) {
            const std::size_t i = static_cast<std::size_t>(y) * p.width + x;
            const std::uint32_t c = p.rgb[i];
            const std::uint8_t a = p.alpha.empty() ? 255 : p.alpha[i];
            if (o.colour == PNG_COLOR_TYPE_PALETTE) {
                put(indices[i]);
            } else if (colour) {
                put(c >> 16 & 0xFF);
                put(c >> 8 & 0xFF);
                put(c & 0xFF);
            } else {
                const std::uint32_t g = c >> 8 & 0xFF;
                put(o.depth < 8 ? g >> (8 - o.depth) : g);
            }
            if (hasAlpha) put(a);
        }
    }
    std::vector<png_bytep> pointers;
    for (auto& r : rows) pointers.push_back(r.data());
    png_write_image(png, pointers.data());
    if (!o.exif.empty() && o.exifAfterImage)
        png_set_eXIf_1(png, info, static_cast<png_uint_32>(o.exif.size()), const_cast<png_bytep>(o.exif.data()));
    png_write_end(png, info);
    png_destroy_write_struct(&png, &info);
    return out;
}

// What the loader gives for a gray pixel of this picture written at `depth`:
// the green byte taken down to the depth, and back up as libpng expands it.
inline std::uint32_t GrayAsRead(std::uint32_t c, int depth) {
    std::uint32_t g = c >> 8 & 0xFF;
    if (depth < 8) {
        const std::uint32_t v = g >> (8 - depth);
        g = v * 255 / ((1u << depth) - 1);
    }
    return g << 16 | g << 8 | g;
}

// The same file claiming another size in its header (the CRC made to match).
inline Bytes PngClaiming(Bytes png, std::uint32_t width, std::uint32_t height) {
    for (int i = 0; i < 4; ++i) {
        png[16 + i] = static_cast<std::uint8_t>(width >> (24 - 8 * i));
        png[20 + i] = static_cast<std::uint8_t>(height >> (24 - 8 * i));
    }
    const auto crc = static_cast<std::uint32_t>(crc32(0, png.data() + 12, 17));
    for (int i = 0; i < 4; ++i) png[29 + i] = static_cast<std::uint8_t>(crc >> (24 - 8 * i));
    return png;
}

// ---- WebP -------------------------------------------------------------------

struct WebpOptions {
    bool lossless = false;
    float quality = 90;
    bool alpha = false;  // keep the picture's alpha (else every pixel opaque)
};

inline std::vector<std::uint8_t> RgbaBytes(const Rgb& p) {
    std::vector<std::uint8_t> rgba;
    rgba.reserve(p.rgb.size() * 4);
    for (std::size_t i = 0; i < p.rgb.size(); ++i) {
        rgba.insert(rgba.end(), {std::uint8_t(p.rgb[i] >> 16), std::uint8_t(p.rgb[i] >> 8), std::uint8_t(p.rgb[i]),
                                 p.alpha.empty() ? std::uint8_t(255) : p.alpha[i]});
    }
    return rgba;
}

inline Bytes EncodeWebp(const Rgb& p, const WebpOptions& o = {}) {
    WebPConfig config;
    WebPPicture picture;
    if (!WebPConfigInit(&config) || !WebPPictureInit(&picture)) throw std::runtime_error("libwebp version mismatch");
    config.lossless = o.lossless;
    config.quality = o.quality;
    config.exact = 1;  // keep the colours under transparent pixels as they are
    picture.use_argb = 1;
    picture.width = p.width;
    picture.height = p.height;
    const auto rgba = RgbaBytes(p);
    WebPMemoryWriter writer;
    WebPMemoryWriterInit(&writer);
    picture.writer = WebPMemoryWrite;
    picture.custom_ptr = &writer;
    const bool ok = WebPPictureImportRGBA(&picture, rgba.data(), 4 * p.width) && WebPEncode(&config, &picture);
    WebPPictureFree(&picture);
    Bytes out(writer.mem, writer.mem + writer.size);
    WebPMemoryWriterClear(&writer);
    if (!ok) throw std::runtime_error("WebP encoding failed");
    return out;
}

// An animation of these frames, each placed at its offset (even numbers) on
// a canvas of the given size.
struct WebpFrame {
    Rgb picture;
    int x = 0;
    int y = 0;
    WebpOptions options = {};
};

inline Bytes EncodeAnimatedWebp(int canvasWidth, int canvasHeight, const std::vector<WebpFrame>& frames) {
    WebPMux* mux = WebPMuxNew();
    std::vector<Bytes> bitstreams;
    for (const WebpFrame& f : frames) bitstreams.push_back(EncodeWebp(f.picture, f.options));
    bool ok = WebPMuxSetCanvasSize(mux, canvasWidth, canvasHeight) == WEBP_MUX_OK;
    WebPMuxAnimParams params = {0x00000000, 0};
    ok = ok && WebPMuxSetAnimationParams(mux, &params) == WEBP_MUX_OK;
    for (std::size_t i = 0; i < frames.size() && ok; ++i) {
        WebPMuxFrameInfo info{};
        info.bitstream = {bitstreams[i].data(), bitstreams[i].size()};
        info.x_offset = frames[i].x;
        info.y_offset = frames[i].y;
        info.duration = 100;
        info.id = WEBP_CHUNK_ANMF;
        info.dispose_method = WEBP_MUX_DISPOSE_NONE;
        info.blend_method = WEBP_MUX_NO_BLEND;
        ok = WebPMuxPushFrame(mux, &info, 1) == WEBP_MUX_OK;
    }
    WebPData assembled;
    WebPDataInit(&assembled);
    ok = ok && WebPMuxAssemble(mux, &assembled) == WEBP_MUX_OK;
    WebPMuxDelete(mux);
    Bytes out(assembled.bytes, assembled.bytes + assembled.size);
    WebPDataClear(&assembled);
    if (!ok) throw std::runtime_error("WebP animation failed");
    return out;
}

// A WebP of a few dozen bytes whose VP8X header declares a canvas of this
// size, as an animation with no frame yet.
inline Bytes WebpClaiming(std::uint32_t width, std::uint32_t height) {
    Bytes b = {'R', 'I', 'F', 'F', 0, 0, 0, 0, 'W', 'E', 'B', 'P', 'V', 'P', '8', 'X', 10, 0, 0, 0, 0x02, 0, 0, 0};
    for (std::uint32_t v : {width - 1, height - 1})
        b.insert(b.end(), {std::uint8_t(v), std::uint8_t(v >> 8), std::uint8_t(v >> 16)});
    b.insert(b.end(), {'A', 'N', 'I', 'M', 6, 0, 0, 0, 0, 0, 0, 0, 0, 0});
    PutU32(b, 4, static_cast<std::uint32_t>(b.size() - 8));
    return b;
}

}  // namespace fixtures
