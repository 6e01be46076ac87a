/*
 * Shows pictures, still or animated, and progress bars. SetupAnimation turns the frame lengths
 * into end times, PlayAnimation notes the start, and Paint picks the frame from the time that has
 * passed since, so there is no frame counter to keep. A playing image drives itself: Paint starts
 * a timer, and OnTimer stops it and asks for a redraw, whose paint starts the next.
 */
#include "standins/engine/plexas/elements/Image.h"

#include "standins/engine/plexas/Dispatcher.h"
#include "standins/engine/plexas/elements/Label.h"

namespace plexa {
namespace {

// Frames that are shorter than this are skipped over.
constexpr UINT kRepaintMs = 30;
constexpr DWORD kLongestFrameMs = 60000;
constexpr ULONG kMaxFrames = 10000;

}  // namespace

STDMETHODIMP Image::SetImageFile(BSTR file) {
  return CatchAll(E_OUTOFMEMORY, [&] {
    // A file that some resources name keeps what they say about it.
    const ImageId known = Picture::FindByFile(file);
    SetImage(known ? known : Picture::Register({file}));
    return Picture::Get(m_image) ? S_OK : E_FAIL;
  });
}

STDMETHODIMP Image::SetImage(ImageId image) {
  Redraw();
  return Give(&m_image, image);
}

STDMETHODIMP Image::SetupAnimation(int frameMs, int, VARIANT frames) {
  const SAFEARRAY* array = frames.vt == (VT_ARRAY | VT_UI4) ? frames.parray : nullptr;
  // With frameMs at least 1 no frame has length 0, so the total that CurrentFrame divides by is
  // not zero. The caps keep that total within a DWORD: 10000 frames of 60000 ms make 600000000.
  if (!array || array->cDims != 1 || array->rgsabound[0].cElements > kMaxFrames || frameMs < 1) {
    return E_INVALIDARG;
  }
  return Guarded([&] {
    m_frameEnds.clear();
    DWORD end = 0;
    for (const DWORD own :
         std::span(static_cast<const DWORD*>(array->pvData), array->rgsabound[0].cElements)) {
      // A length of 0 stands for frameMs: with 50, the lengths 0, 100, 20 give the ends 50, 150,
      // 170.
      m_frameEnds.push_back(end += std::min<DWORD>(own ? own : frameMs, kLongestFrameMs));
    }
    Redraw();
  });
}

STDMETHODIMP Image::PlayAnimation(BOOL play, int) {
  m_playing = play;
  m_started = GetTickCount();
  StopTimer();
  Redraw();
  return S_OK;
}

int Image::CurrentFrame() const {
  if (!m_playing || m_frameEnds.empty()) return 0;
  // The unsigned difference stays right when the tick count wraps. The remainder is below the last
  // end, so the search finds a frame: with ends 50 and 150, time 49 is frame 0 and time 50 is
  // frame 1.
  const DWORD time = (GetTickCount() - m_started) % m_frameEnds.back();
  return static_cast<int>(std::ranges::upper_bound(m_frameEnds, time) - m_frameEnds.begin());
}

void Image::Paint(Canvas& canvas) {
  const Look look = CurrentLook();
  PaintBox(canvas, look);
  const Picture* picture = Picture::Get(m_image);
  if (!picture) return;

  RECT source = picture->Cell(State(), IsEnabled(), kUnchecked);
  PictureEffect effect{look.icon};
  if (const int frames = static_cast<int>(m_frameEnds.size()); frames > 1) {
    // A picture too narrow for square frames side by side is turned instead. With 8 frames, 32x32
    // is turned by 2/8 for frame 2, while in a 256x32 strip that frame starts 64 from the left.
    if (Property(kPropertyRotate) || Width(source) < frames * Height(source)) {
      effect.turn = static_cast<double>(CurrentFrame()) / frames;
    } else {
      const LONG width = Width(source) / frames;
      source = RectAt(source.left + CurrentFrame() * width, source.top, width, Height(source));
    }
    if (m_playing && !m_timer) {
      m_timer = Immortal<Dispatcher>().SetTimer(kRepaintMs, this, 0, 0, OnTimer);
    }
  }
  canvas.DrawPicture(*picture, source, FitInto(m_rect, {Width(source), Height(source)}), effect);
}

void Image::OnTimer(UINT, UINT_PTR, void* owner, UINT_PTR, UINT_PTR) {
  auto& image = *static_cast<Image*>(owner);
  // Paint starts a timer only while m_timer is 0, so without this the animation would stop after
  // one step.
  image.StopTimer();
  image.Redraw();
}

void Image::StopTimer() {
  if (m_timer) Immortal<Dispatcher>().KillTimer(std::exchange(m_timer, 0));
}

STDMETHODIMP Progress::SetPosition(int percent) {
  // The bar's width is a share of the box, so the range keeps it from running out of it.
  m_percent = std::clamp(percent, 0, 100);
  Redraw();
  return S_OK;
}

void Progress::Paint(Canvas& canvas) {
  const Look look = CurrentLook();
  PaintBox(canvas, look);
  canvas.DrawBox(
      RectAt(m_rect.left, m_rect.top, MulDiv(Width(m_rect), m_percent, 100), Height(m_rect)),
      OwnStyle().radius, look.bar);
}

}  // namespace plexa
