// SysUtils.cpp: the exception class, number formatting and file-name helpers.
#include "SysUtils.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>

namespace vexlor {

namespace {

constexpr int kPrecision = 15;

// Splits |v| (finite, non-zero) into its significant digits, trailing zeros
// removed, and the exponent e with |v| = 0.digits x 10^e.
void DecimalDigits(long double v, std::string& digits, int& exponent) {
    char buf[64];
    std::snprintf(buf, sizeof buf, "%.*Le", kPrecision - 1, std::fabs(v));
    // buf holds "d.dddddddddddddde[+-]xx".
    digits.assign(1, buf[0]);
    const char* p = buf + 2;
    while (*p != 'e') digits.push_back(*p++);
    exponent = std::atoi(p + 1) + 1;
    while (digits.size() > 1 && digits.back() == '0') digits.pop_back();
}

}  // namespace

AnsiString FloatToStr(long double Value) {
    if (std::isnan(Value)) return "NAN";
    if (std::isinf(Value)) return Value < 0 ? "-INF" : "INF";
    if (Value == 0) return "0";

    std::string digits;
    int exponent = 0;
    DecimalDigits(Value, digits, exponent);

    AnsiString text = Value < 0 ? "-" : "";
    if (exponent > kPrecision || exponent < -3) {
        text += digits[0];
        if (digits.size() > 1) text += "." + digits.substr(1);
        text += "E" + std::to_string(exponent - 1);
    } else if (exponent <= 0) {
        text += "0." + std::string(static_cast<size_t>(-exponent), '0') + digits;
    } else {
        const auto intDigits = static_cast<size_t>(exponent);
        if (digits.size() <= intDigits) {
            text += digits + std::string(intDigits - digits.size(), '0');
        } else {
            text += digits.substr(0, intDigits) + "." + digits.substr(intDigits);
        }
    }
    return text;
}

AnsiString ExtractFileExt(const AnsiString& FileName) {
    const auto dot = FileName.find_last_of("./");
    if (dot == AnsiString::npos || FileName[dot] != '.') return "";
    return FileName.substr(dot);
}

}  // namespace vexlor
