/// @file SysUtils.h
/// @brief Strings, the base exception class and the small text helpers.
#pragma once

#include <exception>
#include <string>

#include "Export.h"

namespace vexlor {

/// @brief The layer's string: text is UTF-8 throughout.
using AnsiString = std::string;

/// @brief The base of the exceptions a viewer throws for the user to see.
///
/// One that escapes a handler (a key, the mouse, a timer) is caught by the
/// message loop and shown in a box titled with the application's title, with
/// Message() as its text, and the loop goes on; any other std::exception is
/// shown the same way with its what(). TApplication::ShowException shows one
/// the same way.
class VEXLOR_API Exception : public std::exception {
public:
    /// @brief An exception with the text the user is shown.
    /// @param[in] Msg The text, UTF-8.
    explicit Exception(AnsiString Msg) : FMessage(std::move(Msg)) {}
    /// @brief The text given at construction.
    const AnsiString& Message() const { return FMessage; }
    /// @brief The same text, for code that catches std::exception.
    const char* what() const noexcept override { return FMessage.c_str(); }

private:
    AnsiString FMessage;
};

/// @brief A number as text: general number format with at most 15 significant
/// digits and a point as the decimal separator.
///
/// 10 gives "10", 12.1f widened gives "12.1000003814697", 1e20 gives "1E20";
/// a float shows the digits of the value it stores. Not a number gives "NAN",
/// infinities "INF" and "-INF".
///
/// @param[in] Value The number; a float or double widens exactly.
/// @threading Any thread. The separator is a point whatever the locale says.
VEXLOR_API AnsiString FloatToStr(long double Value);

/// @brief The extension of the path's file name, from its last dot to the end,
/// dot included; empty when the last path component has no dot.
///
/// "a/b.tar.jpeg" gives ".jpeg", "a.d/b" and "b" give "". The case is kept.
///
/// @param[in] FileName A path, relative or absolute.
/// @threading Any thread.
VEXLOR_API AnsiString ExtractFileExt(const AnsiString& FileName);

}  // namespace vexlor
