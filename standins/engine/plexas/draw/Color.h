#pragma once

#include <windows.h>

#include <cstdint>

namespace plexa {

// 0xAARRGGBB, as a 32-bit bitmap has it.
using Color = uint32_t;

constexpr Color kNoColor = 0;
constexpr Color kBlack = 0xFF000000;
constexpr Color kWhite = 0xFFFFFFFF;
constexpr unsigned kOpaque = 255;

constexpr unsigned AlphaOf(Color color) {
  return color >> 24;
}

constexpr COLORREF ToColorRef(Color color) {
  return (color >> 16 & 0xFF) | (color & 0xFF00) | (color << 16 & 0xFF0000);
}

constexpr Color FromColorRef(COLORREF color) {
  return kBlack | ToColorRef(color);
}

// All four channels times amount / 255.
constexpr Color Fade(Color color, unsigned amount) {
  const auto pair = [amount](uint32_t channels) {
    const uint32_t product = (channels & 0x00FF00FF) * amount + 0x00800080;
    return (product + (product >> 8 & 0x00FF00FF)) >> 8 & 0x00FF00FF;
  };
  return pair(color) | pair(color >> 8) << 8;
}

constexpr Color Premultiplied(Color color) {
  return Fade(color | kBlack, AlphaOf(color));
}

// `above` is premultiplied.
constexpr Color Over(Color above, Color below) {
  return above + Fade(below, kOpaque - AlphaOf(above));
}

}  // namespace plexa
