// PlainJpeg.h: libjpeg on its own, as a plain program would call it, for the
// benchmarks to measure the loader against: the file decoded with the
// floating-point inverse DCT straight into RGBA, rows top first, into fresh
// memory. A corrupt file ends the program (libjpeg's own error handler): a
// benchmark's input is known.
#pragma once

#include <cstddef>
#include <cstdio>
#include <memory>

#include <jpeglib.h>

// The pixels of a JPEG file; null when it cannot be opened.
inline std::unique_ptr<unsigned int[]> PlainJpegDecode(const char* path, int& width, int& height) {
    std::FILE* file = std::fopen(path, "rb");
    if (!file) return nullptr;
    jpeg_decompress_struct cinfo{};
    jpeg_error_mgr error{};
    cinfo.err = jpeg_std_error(&error);
    jpeg_create_decompress(&cinfo);
    jpeg_stdio_src(&cinfo, file);
    jpeg_read_header(&cinfo, TRUE);
    cinfo.out_color_space = JCS_EXT_RGBA;
    cinfo.dct_method = JDCT_FLOAT;
    jpeg_start_decompress(&cinfo);
    width = static_cast<int>(cinfo.output_width);
    height = static_cast<int>(cinfo.output_height);
    auto pixels = std::unique_ptr<unsigned int[]>(new unsigned int[std::size_t(width) * height]);
    while (cinfo.output_scanline < cinfo.output_height) {
        JSAMPROW row = reinterpret_cast<JSAMPROW>(pixels.get() + std::size_t(cinfo.output_scanline) * width);
        jpeg_read_scanlines(&cinfo, &row, 1);
    }
    jpeg_finish_decompress(&cinfo);
    jpeg_destroy_decompress(&cinfo);
    std::fclose(file);
    return pixels;
}
