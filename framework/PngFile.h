// PngFile.h: a frame's pixels written as a PNG file, with libpng. Internal to
// the framework (TVexlor::SaveFrame); the tests read the files back with it.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace vexlor {

// Writes width x height RGBA pixels, rows top first, as an 8-bit RGB PNG (the
// alpha is dropped: a frame's is 255 throughout). False, with why in error,
// when the file cannot be written; a regular file begun is removed again.
bool WritePng(const std::string& path, int width, int height, const std::uint8_t* rgba, std::string& error);

// Reads an 8-bit PNG back into RGBA pixels, rows top first (for checks); false
// with why in error when it cannot.
bool ReadPng(const std::string& path, int& width, int& height, std::vector<std::uint8_t>& rgba, std::string& error);

}  // namespace vexlor
