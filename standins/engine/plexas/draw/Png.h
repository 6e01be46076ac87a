// Reads the kind of PNG file that the build renders. The system's codecs read those too, but
// loading them takes longer than all the rest that the engine does for a first window.
#pragma once

#include <optional>
#include <string_view>
#include <vector>

#include "standins/engine/plexas/draw/Color.h"

namespace plexa {

constexpr UINT64 kMaxImagePixels = 16'000'000;

struct Pixels {
  int width = 0;
  int height = 0;
  std::vector<Color> colors;  // From the top.
};

// Nothing for a file that is damaged, or is not 8-bit RGB or RGBA without interlacing.
std::optional<Pixels> DecodePng(std::string_view file);

}  // namespace plexa
