// PlainPhoto.h: libpng and libwebp on their own, as a plain program would
// call them, for the benchmarks to measure the loader against: a PNG decoded
// with libpng's classic calls into RGBA (the filler byte added), a WebP read
// into memory and decoded with WebPDecodeRGBA. A corrupt file ends the
// program: a benchmark's input is known.
#pragma once

#include <cstddef>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <vector>

#include <png.h>
#include <webp/decode.h>

// The pixels of an 8-bit RGB or RGBA PNG file; null when it cannot be opened.
inline std::unique_ptr<unsigned int[]> PlainPngDecode(const char* path, int& width, int& height) {
    std::FILE* file = std::fopen(path, "rb");
    if (!file) return nullptr;
    png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png_create_info_struct(png);
    if (setjmp(png_jmpbuf(png))) std::abort();
    png_init_io(png, file);
    png_read_info(png, info);
    width = static_cast<int>(png_get_image_width(png, info));
    height = static_cast<int>(png_get_image_height(png, info));
    png_set_filler(png, 0xFF, PNG_FILLER_AFTER);
    png_read_update_info(png, info);
    auto pixels = std::unique_ptr<unsigned int[]>(new unsigned int[std::size_t(width) * height]);
    std::vector<png_bytep> rows(static_cast<std::size_t>(height));
    for (int y = 0; y < height; ++y) rows[static_cast<std::size_t>(y)] = reinterpret_cast<png_bytep>(pixels.get() + std::size_t(y) * width);
    png_read_image(png, rows.data());
    png_read_end(png, nullptr);
    png_destroy_read_struct(&png, &info, nullptr);
    std::fclose(file);
    return pixels;
}

struct WebpFree {
    void operator()(std::uint8_t* p) const { WebPFree(p); }
};

// The pixels of a WebP file, in libwebp's own buffer; null when it cannot be
// opened.
inline std::unique_ptr<std::uint8_t, WebpFree> PlainWebpDecode(const char* path, int& width, int& height) {
    std::FILE* file = std::fopen(path, "rb");
    if (!file) return nullptr;
    std::fseek(file, 0, SEEK_END);
    const long size = std::ftell(file);
    std::fseek(file, 0, SEEK_SET);
    std::vector<std::uint8_t> data(static_cast<std::size_t>(size));
    if (std::fread(data.data(), 1, data.size(), file) != data.size()) std::abort();
    std::fclose(file);
    std::unique_ptr<std::uint8_t, WebpFree> pixels(WebPDecodeRGBA(data.data(), data.size(), &width, &height));
    if (!pixels) std::abort();
    return pixels;
}
