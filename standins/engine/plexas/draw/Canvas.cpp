/*
 * Draws boxes, strokes, text and pictures into a back buffer that the process shares, then copies
 * it to the target. Render lends the buffer to a callback as a Canvas, whose drawing methods turn
 * logical rectangles into pixels and cut them to the clip. Shapes and pictures are blended
 * straight into the pixels with premultiplied colours, while text goes through GDI into the same
 * bitmap. GDI may hold its calls back, so it has to be flushed before the pixels are touched
 * directly.
 */
#include "standins/engine/plexas/draw/Canvas.h"

#include <cmath>
#include <numbers>

namespace plexa {
namespace {

struct BackBuffer {
  // It only ever grows.
  bool Reserve(LONG width, LONG height) {
    if (width <= size.cx && height <= size.cy) return true;
    // Each side keeps its larger value: a buffer of 800 by 600 that is asked for 1000 by 400
    // becomes 1000 by 600.
    const SIZE wanted{std::max(width, size.cx), std::max(height, size.cy)};
    BITMAPINFO info{};
    // The negative height puts the top row first in memory. At 32 bits a row has no padding, so
    // the width is also the distance between rows.
    info.bmiHeader = {sizeof info.bmiHeader, wanted.cx, -wanted.cy, 1, 32, BI_RGB, 0, 0, 0, 0, 0};
    void* bits = nullptr;
    UniqueGdi<HBITMAP> larger(CreateDIBSection(nullptr, &info, DIB_RGB_COLORS, &bits, nullptr, 0));
    // The new bitmap must be in the DC before the old one is freed, since GDI does not delete a
    // selected bitmap. On failure the old buffer stays in use with its old size.
    if (!larger || !SelectObject(dc.get(), larger.get())) return false;
    bitmap = std::move(larger);
    pixels = static_cast<Color*>(bits);
    size = wanted;
    return true;
  }

  UniqueMemoryDC dc{CreateCompatibleDC(nullptr)};
  UniqueGdi<HBITMAP> bitmap;
  Color* pixels = nullptr;
  SIZE size{};
  bool inUse = false;
};

// How much of a pixel is covered whose middle lies `depth` inside an edge.
unsigned Coverage(double depth) {
  // An edge through the middle of a pixel, depth 0, covers half of it. From 0.5 inwards it is
  // covered fully, and from 0.5 outwards not at all.
  return static_cast<unsigned>(std::lround(std::clamp(depth + 0.5, 0.0, 1.0) * kOpaque));
}

// `amount` runs from 0, all `from`, to kOpaque, all `to`. A larger one would wrap the unsigned
// subtraction.
Color Mix(Color from, Color to, unsigned amount) {
  return Fade(from, kOpaque - amount) + Fade(to, amount);
}

// The colour between the four pixels around a point, of which none lies outside `source`.
Color Sample(const Picture& picture, const RECT& source, double x, double y) {
  // Pixel middles lie at halves, hence the shift: x = 3.25 becomes 2.75, which is a quarter of
  // pixel 2 and three quarters of pixel 3. `source` must not be empty, or the bounds of the clamp
  // would cross.
  x = std::clamp(x - 0.5, 0.0 + source.left, source.right - 1.0);
  y = std::clamp(y - 0.5, 0.0 + source.top, source.bottom - 1.0);
  const auto left = static_cast<LONG>(x);
  const auto top = static_cast<LONG>(y);
  const auto across = [&](LONG row) {
    const Color* line = &picture.pixels[static_cast<size_t>(row) * picture.width];
    return Mix(line[left], line[std::min(left + 1, source.right - 1)],
               static_cast<unsigned>((x - left) * kOpaque));
  };
  return Mix(across(top), across(std::min(top + 1, source.bottom - 1)),
             static_cast<unsigned>((y - top) * kOpaque));
}

}  // namespace

// False if nothing of the area is visible, if a painting is already underway, or if the buffer
// cannot grow. The buffer uses the target's coordinates, so it must reach to the area's right and
// bottom, not just hold its size.
bool Canvas::Render(HDC target, const RECT& area, const std::function<void(Canvas&)>& paint) {
  auto& buffer = Immortal<BackBuffer>();
  const RECT clip{std::max(area.left, 0L), std::max(area.top, 0L), area.right, area.bottom};
  if (IsEmpty(clip) || buffer.inUse || !buffer.Reserve(clip.right, clip.bottom)) return false;
  buffer.inUse = true;
  // Frees the buffer even if the callback throws. Otherwise all later painting would be refused.
  const ScopeExit release([&] { buffer.inUse = false; });

  GdiFlush();
  SetBkMode(buffer.dc.get(), TRANSPARENT);
  Canvas canvas(buffer.dc.get(), buffer.pixels, buffer.size.cx, clip);
  // The buffer still holds the previous painting.
  canvas.FillPixels(clip, kWhite);
  paint(canvas);
  return BitBlt(target, clip.left, clip.top, Width(clip), Height(clip), buffer.dc.get(), clip.left,
                clip.top, SRCCOPY);
}

bool Canvas::IsRendering() {
  return Immortal<BackBuffer>().inUse;
}

Canvas::ScopedClip::ScopedClip(Canvas& canvas, const RECT& rect)
    : m_canvas(canvas), m_saved(canvas.m_clip) {
  // Cut to the saved clip, so a nested clip can only narrow the outer one.
  canvas.m_clip = Intersection(m_saved, canvas.m_scale.ToPixels(rect));
}

// Calls `shade` for the visible pixels only, row by row from the left, and blends the
// premultiplied colour it returns. WithOpacity depends on this order.
template <class Shade>
void Canvas::ShadePixels(const RECT& area, Shade&& shade) {
  const RECT visible = Intersection(area, m_clip);
  for (LONG y = visible.top; y < visible.bottom; ++y) {
    Color* row = Row(y);
    for (LONG x = visible.left; x < visible.right; ++x) {
      row[x] = Over(shade(x, y), row[x]);
    }
  }
}

void Canvas::FillPixels(const RECT& area, Color color) {
  const RECT visible = Intersection(area, m_clip);
  if (IsEmpty(visible) || AlphaOf(color) == 0) return;
  if (AlphaOf(color) != kOpaque) {
    return ShadePixels(visible, [shade = Premultiplied(color)](LONG, LONG) { return shade; });
  }
  // An opaque colour needs no blending, so one row is filled and then copied to the others.
  const Color* first = Row(visible.top) + visible.left;
  std::fill_n(Row(visible.top) + visible.left, Width(visible), color);
  for (LONG y = visible.top + 1; y < visible.bottom; ++y) {
    std::copy_n(first, Width(visible), Row(y) + visible.left);
  }
}

void Canvas::DrawBox(const RECT& rect, int radius, Color fill, Color border) {
  const RECT box = m_scale.ToPixels(rect);
  if ((AlphaOf(fill) == 0 && AlphaOf(border) == 0) || !Overlap(box, m_clip)) return;
  // At most half the shorter side, so that opposite corners cannot overlap.
  const LONG r = std::clamp(m_scale.Length(radius), 0L, std::min(Width(box), Height(box)) / 2);

  // Three bands that leave out the corners. A box of 100 by 40 with r = 8 gets 84 by 8, 100 by 24
  // and 84 by 8. They must not overlap, or a translucent fill would be blended twice.
  FillPixels({box.left + r, box.top, box.right - r, box.top + r}, fill);
  FillPixels(Inset(box, 0, r), fill);
  FillPixels({box.left + r, box.bottom - r, box.right - r, box.bottom}, fill);
  FillPixels({box.left + r, box.top, box.right - r, box.top + 1}, border);
  FillPixels({box.left + r, box.bottom - 1, box.right - r, box.bottom}, border);
  FillPixels({box.left, box.top + r, box.left + 1, box.bottom - r}, border);
  FillPixels({box.right - 1, box.top + r, box.right, box.bottom - r}, border);

  const RECT middles = Inset(box, r, r);
  const Color inside = Premultiplied(fill);
  const Color edge = Over(Premultiplied(border), inside);
  const auto shadeCorner = [&](LONG x, LONG y) {
    // How far the pixel's middle lies inside the arc, whose centre is the nearest corner of
    // `middles`. The larger of the two differences is the one that points outwards, so one formula
    // serves all four corners.
    const double depth = r - std::hypot(std::max(middles.left - x - 0.5, x + 0.5 - middles.right),
                                        std::max(middles.top - y - 0.5, y + 0.5 - middles.bottom));
    // The border is the outermost pixel of the arc: depth 0.5 gives the pure edge colour, 1.5 the
    // pure inside, and 0 the edge colour at half strength.
    return Fade(Mix(edge, inside, Coverage(depth - 1)), Coverage(depth));
  };
  for (const LONG x : {box.left, middles.right}) {
    for (const LONG y : {box.top, middles.bottom}) {
      ShadePixels(RectAt(x, y, r, r), shadeCorner);
    }
  }
}

void Canvas::DrawBottomLine(const RECT& rect, Color color) {
  const RECT box = m_scale.ToPixels(rect);
  FillPixels({box.left, box.bottom - 1, box.right, box.bottom}, color);
}

void Canvas::DrawStroke(POINT from, POINT to, Color color) {
  constexpr double kHalfWidth = 0.58;
  const RECT line = m_scale.ToPixels({from.x, from.y, to.x, to.y});
  const double dx = Width(line);
  const double dy = Height(line);
  // At least 1, so that a stroke whose ends coincide becomes a dot instead of a division by zero.
  const double lengthSquared = std::max(dx * dx + dy * dy, 1.0);
  const RECT around{std::min(line.left, line.right) - 1, std::min(line.top, line.bottom) - 1,
                    std::max(line.left, line.right) + 2, std::max(line.top, line.bottom) + 2};
  ShadePixels(around, [&](LONG x, LONG y) {
    x -= line.left;
    y -= line.top;
    // The nearest point of the stroke, held between its ends. On a horizontal stroke its own row
    // has distance 0 and full coverage, and the rows beside it have distance 1 and 8 percent.
    const double along = std::clamp((x * dx + y * dy) / lengthSquared, 0.0, 1.0);
    const double distance = std::hypot(x - along * dx, y - along * dy);
    return Fade(Premultiplied(color), Coverage(kHalfWidth - distance));
  });
}

void Canvas::DrawString(std::wstring_view text, const RECT& rect, const TextFormat& format) {
  const RECT box = m_scale.ToPixels(rect);
  const RECT visible = Intersection(box, m_clip);
  if (text.empty() || IsEmpty(visible) || AlphaOf(format.color) == 0) return;

  const Font& font = Font::GetScaled(format.font);
  // m_font mirrors what the DC has selected, which saves selecting the same font again. Whoever
  // changes the DC's font must put it back, as WithDC does.
  if (std::exchange(m_font, font.Handle()) != font.Handle()) SelectObject(m_dc, m_font);
  SetTextColor(m_dc, ToColorRef(format.color));
  const auto drawLine = [&](std::wstring_view whole, LONG top, LONG height) {
    const std::wstring line = font.Shorten(whole, Width(box));
    // The room beside the shortened line: none of it goes to the left for kLeft, half for kCenter,
    // all of it otherwise.
    const LONG spare = format.align == Align::kLeft ? 0 : Width(box) - font.Measure(line);
    ExtTextOutW(m_dc, box.left + (format.align == Align::kCenter ? spare / 2 : spare),
                top + (height - font.LineHeight()) / 2, ETO_CLIPPED, &visible, line.c_str(),
                static_cast<UINT>(line.size()), nullptr);
  };

  const LONG pitch = format.tight ? font.LineHeight() : font.LinePitch();
  // Wraps only if two lines fit. With a pitch of 18, a height of 40 gives up to two lines, while a
  // height of 30 gives one shortened line in the middle.
  if (format.wrap && Height(box) >= 2 * pitch) {
    LONG top = box.top;
    for (const std::wstring_view line : font.Wrap(text, Width(box), Height(box) / pitch)) {
      drawLine(line, std::exchange(top, top + pitch), pitch);
    }
  } else {
    drawLine(text, box.top, Height(box));
  }
  GdiFlush();
}

void Canvas::DrawPicture(const Picture& picture, const RECT& source, const RECT& rect,
                         const PictureEffect& effect) {
  const RECT box = m_scale.ToPixels(rect);
  if (IsEmpty(source) || !Overlap(box, m_clip)) return;
  const bool tinted = picture.spec.tint && AlphaOf(effect.tint) != 0;
  const Color tint = Premultiplied(effect.tint);
  // A tint replaces the picture's colours and keeps only its alpha. The opacity applies either
  // way.
  const auto finish = [&](Color pixel) {
    return Fade(tinted ? Fade(tint, AlphaOf(pixel)) : pixel, effect.opacity);
  };

  if (effect.turn == 0 && Width(box) == Width(source) && Height(box) == Height(source)) {
    return ShadePixels(box, [&](LONG x, LONG y) {
      return finish(picture.pixels[static_cast<size_t>(source.top + y - box.top) * picture.width +
                                   source.left + x - box.left]);
    });
  }

  // A pixel that stands for several of the picture's is the mean of a grid of samples.
  const double stepX = static_cast<double>(Width(source)) / Width(box);
  const double stepY = static_cast<double>(Height(source)) / Height(box);
  // Shrinking to a third takes 3 by 3 samples for each pixel, enlarging takes one, and 4 by 4 is
  // the limit.
  const int grid = std::clamp(static_cast<int>(std::lround(std::max(stepX, stepY))), 1, 4);
  const double sine = std::sin(2 * std::numbers::pi * effect.turn);
  const double cosine = std::cos(2 * std::numbers::pi * effect.turn);
  ShadePixels(box, [&](LONG x, LONG y) {
    Color mean = kNoColor;
    for (int taken = 0; taken < grid * grid; ++taken) {
      const int row = taken / grid;
      const int column = taken % grid;
      // The offset from the box's middle is turned back and scaled by the step, which finds the
      // point of the source that lands here.
      const double u = x - box.left + (column + 0.5) / grid - Width(box) / 2.0;
      const double v = y - box.top + (row + 0.5) / grid - Height(box) / 2.0;
      const Color sample = Sample(
          picture, source, source.left + Width(source) / 2.0 + (u * cosine + v * sine) * stepX,
          source.top + Height(source) / 2.0 + (v * cosine - u * sine) * stepY);
      // The first sample counts fully, the second for a half, the third for a third, so all weigh
      // about the same in the end and the initial kNoColor drops out.
      mean = Mix(mean, sample, kOpaque / (taken + 1));
    }
    return finish(mean);
  });
}

// Corners keep their size while the edges and the middle stretch. A slice of 8 in a rectangle of
// 100 by 40 leaves a middle of 84 by 24. The slice is at most half the shortest side, so the parts
// cannot cross.
void Canvas::DrawSliced(const Picture& picture, const RECT& rect) {
  const SIZE size = picture.CellSize();
  const LONG slice = std::min<LONG>(picture.spec.slice,
                                    std::min({size.cx, size.cy, Width(rect), Height(rect)}) / 2);
  const auto part = [slice](const RECT& whole, int column, int row) {
    const LONG xs[] = {whole.left, whole.left + slice, whole.right - slice, whole.right};
    const LONG ys[] = {whole.top, whole.top + slice, whole.bottom - slice, whole.bottom};
    return RECT{xs[column], ys[row], xs[column + 1], ys[row + 1]};
  };
  for (int row = 0; row < 3; ++row) {
    for (int column = 0; column < 3; ++column) {
      DrawPicture(picture, part({0, 0, size.cx, size.cy}, column, row), part(rect, column, row));
    }
  }
}

// Paints at full strength and then lays the old pixels over the result, the more strongly the
// lower the opacity. `paint` must leave the clip as it found it, because the saved pixels are
// taken back in the order in which ShadePixels visits the area.
void Canvas::WithOpacity(const RECT& rect, unsigned opacity, const std::function<void()>& paint) {
  const RECT area = Intersection(m_scale.ToPixels(rect), m_clip);
  if (IsEmpty(area)) return;
  std::vector<Color> before;
  for (LONG y = area.top; y < area.bottom; ++y) {
    before.insert(before.end(), Row(y) + area.left, Row(y) + area.right);
  }
  paint();
  auto next = before.begin();
  ShadePixels(area, [&](LONG, LONG) { return Fade(*next++ | kBlack, kOpaque - opacity); });
}

void Canvas::WithDC(const RECT& rect, const std::function<void(HDC)>& paint) {
  const RECT area = Intersection(m_scale.ToPixels(rect), m_clip);
  if (IsEmpty(area)) return;
  const int saved = SaveDC(m_dc);
  const ScopeExit restore([&] {
    RestoreDC(m_dc, saved);
    GdiFlush();
  });
  // The clip is given in pixels, so it has to be set before the mapping changes the units.
  IntersectClipRect(m_dc, area.left, area.top, area.right, area.bottom);
  // The extents below take effect only in a mode that lets them be set. They turn kWhole logical
  // units into percentX pixels across and percentY down.
  SetMapMode(m_dc, MM_ANISOTROPIC);
  SetWindowExtEx(m_dc, Scale::kWhole, Scale::kWhole, nullptr);
  SetViewportExtEx(m_dc, m_scale.percentX, m_scale.percentY, nullptr);
  paint(m_dc);
}

// Returns logical units, though the font is measured in pixels. Without a width to wrap at, the
// text is one line.
SIZE MeasureString(std::wstring_view text, const FontSpec& spec, std::optional<int> wrapWidth) {
  constexpr size_t kMaxLines = 24;
  const Scale& scale = Scale::Current();
  const Font& font = Font::GetScaled(spec);
  if (!wrapWidth) return scale.ToLogical(SIZE{font.Measure(text), font.LineHeight()});

  const LONG room = scale.X(*wrapWidth);
  SIZE size{};
  for (const std::wstring_view line : font.Wrap(text, room, kMaxLines)) {
    // The width grows to the widest line but not beyond the room: lines of 180, 205 and 90 in a
    // room of 200 give 180, 200 and 200.
    size = {std::clamp<LONG>(font.Measure(line), size.cx, std::max(room, size.cx)),
            size.cy + font.LinePitch()};
  }
  return scale.ToLogical(size);
}

}  // namespace plexa
