// Graphics.h: the 32-bit colour value. Byte 0 is red, byte 1 green, byte 2 blue;
// byte 3 marks system colours, which are not translated into real colours here.
#pragma once

#include <cstdint>

namespace vexlor {

using TColor = std::int32_t;

constexpr TColor clBlack = 0x000000;
constexpr TColor clRed = 0x0000FF;
constexpr TColor clGreen = 0x008000;
constexpr TColor clBlue = 0xFF0000;
constexpr TColor clWhite = 0xFFFFFF;
// System colours: the high byte set, the low byte the system colour's index.
constexpr TColor clBtnFace = static_cast<TColor>(0xFF00000F);
constexpr TColor clWindowText = static_cast<TColor>(0xFF000008);

}  // namespace vexlor
