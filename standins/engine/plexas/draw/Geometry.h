// Rectangles, and the scale between logical units (layouts and elements) and pixels.
#pragma once

#include <windows.h>

#include <algorithm>

#include "standins/engine/plexas/Common.h"

namespace plexa {

constexpr LONG Width(const RECT& rect) {
  return rect.right - rect.left;
}

constexpr LONG Height(const RECT& rect) {
  return rect.bottom - rect.top;
}

constexpr bool IsEmpty(const RECT& rect) {
  return Width(rect) <= 0 || Height(rect) <= 0;
}

constexpr RECT RectAt(LONG x, LONG y, LONG width, LONG height) {
  return {x, y, x + width, y + height};
}

constexpr RECT Inset(const RECT& rect, LONG x, LONG y) {
  return {rect.left + x, rect.top + y, rect.right - x, rect.bottom - y};
}

constexpr RECT Moved(const RECT& rect, LONG x, LONG y) {
  return {rect.left + x, rect.top + y, rect.right + x, rect.bottom + y};
}

constexpr RECT Centered(const RECT& area, SIZE size) {
  return RectAt(area.left + (Width(area) - size.cx) / 2, area.top + (Height(area) - size.cy) / 2,
                size.cx, size.cy);
}

constexpr POINT Center(const RECT& rect) {
  return {(rect.left + rect.right) / 2, (rect.top + rect.bottom) / 2};
}

constexpr RECT Intersection(const RECT& a, const RECT& b) {
  return {std::max(a.left, b.left), std::max(a.top, b.top), std::min(a.right, b.right),
          std::min(a.bottom, b.bottom)};
}

constexpr RECT Union(const RECT& a, const RECT& b) {
  if (IsEmpty(a) || IsEmpty(b)) return IsEmpty(a) ? b : a;
  return {std::min(a.left, b.left), std::min(a.top, b.top), std::max(a.right, b.right),
          std::max(a.bottom, b.bottom)};
}

constexpr bool Overlap(const RECT& a, const RECT& b) {
  return !IsEmpty(Intersection(a, b));
}

constexpr bool Contains(const RECT& rect, POINT point) {
  return Overlap(rect, RectAt(point.x, point.y, 1, 1));
}

constexpr bool Contains(const RECT& outer, const RECT& inner) {
  return outer.left <= inner.left && outer.top <= inner.top && outer.right >= inner.right &&
         outer.bottom >= inner.bottom;
}

struct Scale {
  static constexpr int kWhole = 100;

  static Scale& Current() { return Immortal<Scale>(); }

  LONG X(LONG logical) const { return Apply(logical, percentX); }
  LONG Y(LONG logical) const { return Apply(logical, percentY); }
  // For what has no direction: font sizes and radii.
  LONG Length(LONG logical) const { return std::min(X(logical), Y(logical)); }

  RECT ToPixels(const RECT& rect) const {
    return {X(rect.left), Y(rect.top), X(rect.right), Y(rect.bottom)};
  }
  POINT ToLogical(POINT pixel) const {
    return {MulDiv(pixel.x, kWhole, percentX), MulDiv(pixel.y, kWhole, percentY)};
  }
  // A size that has room for the pixels wherever it is placed.
  SIZE ToLogical(SIZE pixels) const {
    const POINT size = ToLogical(POINT{pixels.cx, pixels.cy});
    return {size.x + (percentX == kWhole ? 0 : 2), size.y + (percentY == kWhole ? 0 : 2)};
  }

  static LONG Apply(LONG value, int percent) {
    return percent == kWhole ? value : MulDiv(value, percent, kWhole);
  }

  int percentX = kWhole;
  int percentY = kWhole;
};

}  // namespace plexa
