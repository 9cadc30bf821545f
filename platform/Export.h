/// @file Export.h
/// @brief VEXLOR_API, the mark on the names a viewer links against.
///
/// The libraries are compiled with hidden visibility, so a shared build exports
/// these names and nothing else: the layer's internals and whatever the tests
/// reach stay inside. In the static libraries the mark changes nothing.
/// Messages.h, SysUtils.h and Failure.h include this header; the other public
/// headers get it through them.
#pragma once

/// @brief Exports a class, function or variable from the shared libraries.
///
/// Expands to the default-visibility attribute with GCC and Clang, to nothing
/// elsewhere. A viewer never needs to write it: it is on every name of the
/// installed headers that has code or data in a library.
#if defined(__GNUC__)
#define VEXLOR_API __attribute__((visibility("default")))
#else
#define VEXLOR_API
#endif
