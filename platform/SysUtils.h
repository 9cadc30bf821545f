// SysUtils.h: strings, the base exception class and the small text helpers.
#pragma once

#include <exception>
#include <string>

#include "Export.h"

namespace vexlor {

// Text is UTF-8 throughout.
using AnsiString = std::string;

class VEXLOR_API Exception : public std::exception {
public:
    explicit Exception(AnsiString Msg) : FMessage(std::move(Msg)) {}
    const AnsiString& Message() const { return FMessage; }
    const char* what() const noexcept override { return FMessage.c_str(); }

private:
    AnsiString FMessage;
};

// General number format with at most 15 significant digits and a point as the
// decimal separator: 10 gives "10", 12.1f widened gives "12.1000003814697",
// 1e20 gives "1E20".
VEXLOR_API AnsiString FloatToStr(long double Value);

// The extension of the path's file name, from its last dot to the end, dot
// included; empty when the last path component has no dot.
VEXLOR_API AnsiString ExtractFileExt(const AnsiString& FileName);

}  // namespace vexlor
