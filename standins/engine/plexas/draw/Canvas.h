// Paints into the back buffer. Callers speak in logical units, and everything is drawn at the
// screen's own resolution, so a scaled window stays sharp.
#pragma once

#include <functional>
#include <string_view>

#include "standins/engine/plexas/draw/Color.h"
#include "standins/engine/plexas/draw/Font.h"
#include "standins/engine/plexas/draw/Geometry.h"
#include "standins/engine/plexas/draw/Picture.h"

namespace plexa {

enum class Align { kLeft, kCenter, kRight };

struct TextFormat {
  const FontSpec& font;
  Color color;
  Align align = Align::kLeft;
  bool wrap = false;
  // Wrapped lines follow each other at the font's own height, as the system's edit control sets
  // them, rather than at the roomier pitch of the other texts.
  bool tight = false;
};

struct PictureEffect {
  Color tint = kNoColor;  // For a picture that takes one.
  unsigned opacity = kOpaque;
  double turn = 0;  // Clockwise, in whole turns.
};

class Canvas {
 public:
  // Has `paint` draw the pixels of `area` and copies them to `target`. All windows share one
  // buffer, so a paint that begins within another is refused.
  static bool Render(HDC target, const RECT& area, const std::function<void(Canvas&)>& paint);
  static bool IsRendering();

  // Narrows the area that is drawn in for the life of the object.
  class ScopedClip {
   public:
    ScopedClip(Canvas& canvas, const RECT& rect);
    ScopedClip(const ScopedClip&) = delete;
    ScopedClip& operator=(const ScopedClip&) = delete;
    ~ScopedClip() { m_canvas.m_clip = m_saved; }

   private:
    Canvas& m_canvas;
    RECT m_saved;
  };

  bool Touches(const RECT& rect) const { return Overlap(m_scale.ToPixels(rect), m_clip); }

  // The border is one pixel wide at every scale, and so is the line.
  void DrawBox(const RECT& rect, int radius, Color fill, Color border = kNoColor);
  void DrawBottomLine(const RECT& rect, Color color);
  // From the middle of one pixel to the middle of another.
  void DrawStroke(POINT from, POINT to, Color color);
  void DrawString(std::wstring_view text, const RECT& rect, const TextFormat& format);
  void DrawPicture(const Picture& picture, const RECT& source, const RECT& rect,
                   const PictureEffect& effect = {});
  // Stretches all but the picture's slice border.
  void DrawSliced(const Picture& picture, const RECT& rect);

  // What `paint` draws within `rect` lets what was there shine through.
  void WithOpacity(const RECT& rect, unsigned opacity, const std::function<void()>& paint);
  // For foreign code: a device context in logical units, clipped to `rect`.
  void WithDC(const RECT& rect, const std::function<void(HDC)>& paint);

 private:
  Canvas(HDC dc, Color* pixels, int stride, const RECT& clip)
      : m_dc(dc), m_pixels(pixels), m_stride(stride), m_clip(clip) {}

  Color* Row(LONG y) const { return m_pixels + static_cast<ptrdiff_t>(y) * m_stride; }
  void FillPixels(const RECT& area, Color color);
  // Lays shade(x, y), a premultiplied colour, over each pixel of the area.
  template <class Shade>
  void ShadePixels(const RECT& area, Shade&& shade);

  const Scale m_scale = Scale::Current();
  HDC m_dc;
  Color* m_pixels;
  int m_stride;
  RECT m_clip;  // In pixels.
  HFONT m_font = nullptr;
};

// The logical size that the text needs. A wrapped text is broken at `wrapWidth`.
SIZE MeasureString(std::wstring_view text, const FontSpec& font, std::optional<int> wrapWidth = {});

}  // namespace plexa
