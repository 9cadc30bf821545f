// Number formatting and the file-name helper the loader chooses its reader by.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "SysUtils.h"

using namespace vexlor;

namespace {

// Checks two text helpers against tables of inputs and exact results. FloatToStr keeps fifteen
// significant digits and drops trailing zeros, and ExtractFileExt returns the extension with its
// dot and its case unchanged.
TEST(FloatToStr, GeneralFormatWithFifteenDigits) {
    struct Case {
        long double value;
        const char* text;
    };
    // Floats show their binary error within fifteen digits, so 12.1f gives 12.1000003814697.
    // Exponents start where the digits run out, at 1E15, and for small values at 1E-5.
    const Case cases[] = {
        {0, "0"},
        {10, "10"},
        {-1, "-1"},
        {360, "360"},
        {0.5, "0.5"},
        {12.1f, "12.1000003814697"},
        {11.97f, "11.9700002670288"},
        {-3.97f, "-3.97000002861023"},
        {0.0001L, "0.0001"},
        {0.00001L, "1E-5"},
        {1.5e-10L, "1.5E-10"},
        {123456789012345.0L, "123456789012345"},
        {1e15L, "1E15"},
        {1e20L, "1E20"},
        {0.1f, "0.100000001490116"},
        {std::numeric_limits<long double>::infinity(), "INF"},
        {-std::numeric_limits<long double>::infinity(), "-INF"},
        {std::nanl(""), "NAN"},
    };
    for (const Case& c : cases) EXPECT_EQ(FloatToStr(c.value), c.text) << static_cast<double>(c.value);
}

TEST(ExtractFileExt, TakesTheLastDotOfTheLastComponent) {
    struct Case {
        const char* path;
        const char* ext;
    };
    // A dot in a directory name does not count, and a name that begins with its only dot is all
    // extension.
    const Case cases[] = {
        {"tekstura.bmp", ".bmp"},
        {"photo.JPG", ".JPG"},
        {"archive.tar.jpeg", ".jpeg"},
        {"noextension", ""},
        {"dir.d/noextension", ""},
        {"dir.d/file.jpe", ".jpe"},
        {"trailingdot.", "."},
        {"/abs/path/.hidden", ".hidden"},
        {"", ""},
    };
    for (const Case& c : cases) EXPECT_EQ(ExtractFileExt(c.path), c.ext) << c.path;
}

}  // namespace
