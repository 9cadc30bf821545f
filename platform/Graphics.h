/// @file Graphics.h
/// @brief The 32-bit colour value.
///
/// Byte 0 is red, byte 1 green, byte 2 blue; byte 3 marks system colours, which
/// are not translated into real colours here.
#pragma once

#include <cstdint>

namespace vexlor {

/// @brief A colour: byte 0 red, byte 1 green, byte 2 blue, each 0 to 255.
///
/// Written as a number it reads backwards, 0x00BBGGRR: 0x402010 is red 0x10,
/// green 0x20, blue 0x40. Byte 3 marks system colours; where a colour reaches
/// OpenGL (TVexlor::SetKolorTla) only the low three bytes count.
using TColor = std::int32_t;

constexpr TColor clBlack = 0x000000; ///< Black: red, green and blue 0.
constexpr TColor clRed = 0x0000FF;   ///< Red: red 255.
constexpr TColor clGreen = 0x008000; ///< Green: green 128.
constexpr TColor clBlue = 0xFF0000;  ///< Blue: blue 255; the room box's colour.
constexpr TColor clWhite = 0xFFFFFF; ///< White: red, green and blue 255.
/// @brief The system colour of button faces, a form's default Color.
///
/// System colours have the high byte set and the system colour's index in the
/// low byte; nothing translates them, so as an OpenGL colour this one is red 15.
constexpr TColor clBtnFace = static_cast<TColor>(0xFF00000F);
/// @brief The system colour of window text (high byte set, index 8); not translated.
constexpr TColor clWindowText = static_cast<TColor>(0xFF000008);

}  // namespace vexlor
