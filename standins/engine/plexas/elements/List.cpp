/*
 * Lays out, scrolls and paints a list of rows under an optional header whose children are the
 * columns. Changes to rows, size or header only clear m_arranged; Arrange does the work once, when
 * a paint, a hit test or a scroll needs the places. Scrolling moves the rows themselves: m_offset
 * is subtracted from their tops, and Track and Thumb are computed from it and from
 * m_contentHeight. Code that reads a row's place or the scroll range therefore depends on an
 * earlier Arrange.
 */
#include "standins/engine/plexas/elements/List.h"

#include "standins/engine/plexas/elements/Label.h"

namespace plexa {
namespace {

constexpr LONG kTrackWidth = 12;
constexpr LONG kThumbInset = 3;
constexpr LONG kShortestThumb = 28;
constexpr LONG kLineStep = 25;
constexpr int kLinesPerNotch = 3;

}  // namespace

STDMETHODIMP Header::LayoutColumns() {
  return Guarded([&] {
    LONG left = m_rect.left;
    for (const ElementPtr& cell : m_children) {
      // Only a cell without any size gets the default width. One with a height but no width keeps
      // 0, so a column can be collapsed. With a default of 100, cells of 50, no size and 30 start
      // at 0, 50 and 150 from the left.
      const LONG width = Width(cell->Rect()) > 0 || Height(cell->Rect()) > 0 ? Width(cell->Rect())
                                                                             : m_defaultWidth;
      cell->Place(RectAt(std::exchange(left, left + width), m_rect.top, width, Height(m_rect)));
    }
  });
}

STDMETHODIMP Header::SetColumnCell(int row, int column, IplexaElement* cell) {
  const auto found = std::ranges::find(m_children, Element::From(cell), &ElementPtr::Get);
  if (row != 0 || found == m_children.end() || column < 0 || column >= std::ssize(m_children)) {
    return E_INVALIDARG;
  }
  // The cell must already be a child and trades places with the one in its column: putting c of a,
  // b, c into column 0 gives c, b, a. Nothing moves on screen until LayoutColumns.
  std::iter_swap(found, m_children.begin() + column);
  return S_OK;
}

STDMETHODIMP Header::SetLineMetrics(int length, int top) {
  m_line.cy = length;
  m_lineTop = top;
  return S_OK;
}

void Header::Paint(Canvas& canvas) {
  if (const Picture* picture = Picture::Get(m_background)) {
    canvas.DrawSliced(*picture, m_rect);
  } else {
    Element::Paint(canvas);
  }
  const Picture* line = Picture::Get(m_lineImage);
  // A line ends where its column begins, so the first column has none.
  for (size_t column = 1; line && column < m_children.size(); ++column) {
    canvas.DrawSliced(*line, RectAt(m_children[column]->Rect().left - m_line.cx,
                                    m_rect.top + m_lineTop, m_line.cx, m_line.cy));
  }
}

STDMETHODIMP List::ClearSelection() {
  Select(nullptr);
  return S_OK;
}

STDMETHODIMP List::Sort(UINT_PTR first, UINT_PTR second) {
  if (!m_sort) return E_UNEXPECTED;
  return Guarded([&] {
    // Rows that compare equal keep their order, so sorting by one column and then by another keeps
    // the first order within equal rows.
    std::ranges::stable_sort(m_children, [&](const ElementPtr& a, const ElementPtr& b) {
      return m_sort->Compare(first, second, a->Interface(), b->Interface()) < 0;
    });
    OnChildrenChanged();
  });
}

STDMETHODIMP List::SetHeader(IplexaSplitter* header) {
  m_header = dynamic_cast<Header*>(header);
  OnChildrenChanged();
  // Null takes the header away and succeeds. An object of another class also leaves the list
  // without a header, but is reported.
  return m_header || !header ? S_OK : E_INVALIDARG;
}

Element* List::Selection() const {
  // A row that has left the list may still be held here, but no longer counts as selected.
  return m_selection && m_selection->Parent() == this ? m_selection.Get() : nullptr;
}

void List::Select(Element* row) {
  m_selection = row;
  Redraw();
  if (row) ScrollIntoView(*row);
}

void List::MoveSelection(int step) {
  if (m_children.empty()) return;
  const auto current = std::ranges::find(m_children, Selection(), &ElementPtr::Get);
  // Without a selection a step in either direction chooses the first row. At the ends the
  // selection stays where it is.
  const auto index = current == m_children.end() ? 0 : current - m_children.begin() + step;
  Select(m_children[std::clamp<ptrdiff_t>(index, 0, std::ssize(m_children) - 1)]);
}

// Rows are built where they are handed in, so they are not placed before they are needed.
void List::OnChildrenChanged() {
  if (m_children.empty()) m_offset = 0;
  m_arranged = false;
  Redraw();
}

RECT List::Viewport() const {
  if (!(m_style & kStyleBorder)) return m_rect;
  return {m_rect.left + 1, m_rect.top + (m_header ? 0 : 1), m_rect.right - 1, m_rect.bottom - 1};
}

void List::Arrange() {
  // The flag is set before any row is placed, so a call that comes back here meanwhile returns at
  // once.
  if (std::exchange(m_arranged, true)) return;
  // The items of a drop-down are handed in one unit lower than their pitch.
  const LONG gap = traits.anchors & kFillParent ? 1 : 0;
  const auto pitchOf = [gap](Element& row) {
    DWORD style = 0;
    row.Interface()->GetStyle(&style);
    // A hidden row takes no room, and the rows below it close up.
    return style & kStyleVisible ? Height(row.Rect()) + gap : 0;
  };
  m_contentHeight = gap;
  for (const ElementPtr& row : m_children) {
    m_contentHeight += pitchOf(*row);
  }
  // The content may have shrunk since the last scroll. ScrollRange needs the new height, so this
  // follows the sum.
  m_offset = std::clamp(m_offset, 0L, ScrollRange());

  LONG top = Viewport().top + gap - m_offset;
  for (const ElementPtr& row : m_children) {
    ArrangeRow(*row, std::exchange(top, top + pitchOf(*row)));
  }
}

void List::ArrangeRow(Element& row, LONG top) {
  const RECT view = Viewport();
  const LONG height = Height(row.Rect());
  row.traits.clipsChildren = true;
  row.Place(RectAt(view.left, top, Width(view), height));
  if (auto* text = dynamic_cast<Text*>(&row)) text->SetTextInset(OwnStyle().padding.cx, 0);

  const auto columns = m_header ? m_header->Children() : std::span<const ElementPtr>();
  LONG left = view.left;
  for (size_t index = 0; const ElementPtr& cell : row.Children()) {
    // Cells follow the header's columns. Those beyond the last column, or all of them without a
    // header, are lined up by their own widths.
    const RECT span =
        index < columns.size() ? columns[index++]->Rect() : RectAt(left, 0, Width(cell->Rect()), 0);
    cell->traits.clipsChildren = true;
    cell->Place({span.left, top, span.right, top + height});
    left = span.right;
  }
}

void List::ScrollTo(LONG offset) {
  Arrange();
  offset = std::clamp(offset, 0L, ScrollRange());
  if (std::exchange(m_offset, offset) == offset) return;
  // The rows are placed again at once, so that a caller can read their new places right after the
  // scroll.
  OnChildrenChanged();
  Arrange();
}

void List::ScrollIntoView(const Element& element) {
  Arrange();
  const RECT view = Viewport();
  const RECT rect = element.Rect();
  // In a view from 0 to 100, a row at 120 to 140 scrolls by 40, one at -30 to -10 by -30, and one
  // in full view by 0. A row taller than the view is aligned at its top.
  ScrollTo(m_offset + std::min(rect.top - view.top, std::max(rect.bottom - view.bottom, 0L)));
}

RECT List::Track() const {
  const RECT view = Viewport();
  return ScrollRange() > 0 ? RECT{view.right - kTrackWidth, view.top, view.right, view.bottom}
                           : RECT{};
}

RECT List::Thumb() const {
  const RECT track = Track();
  if (IsEmpty(track)) return {};
  const LONG room = Height(track);
  // The thumb is to the track as the view is to the content: 200 of 800 gives 50. For 4000 that
  // would be 10, so the minimum of 28 applies, unless the track is shorter still.
  const LONG length =
      std::clamp<LONG>(MulDiv(room, room, m_contentHeight), std::min(kShortestThumb, room), room);
  return RectAt(track.left, track.top + MulDiv(room - length, m_offset, ScrollRange()), kTrackWidth,
                length);
}

void List::Paint(Canvas& canvas) {
  if (!(m_style & kStyleBorder)) return Element::Paint(canvas);
  const Look frame = GetLookOf(L"list_frame");
  // Under a header the top edge is the header's own bottom line.
  const Canvas::ScopedClip clip(canvas, m_rect);
  canvas.DrawBox({m_rect.left, Viewport().top - 1, m_rect.right, m_rect.bottom}, 0, frame.fill,
                 frame.border);
}

void List::PaintChildren(Canvas& canvas) {
  Arrange();
  const Canvas::ScopedClip clip(canvas, Viewport());
  const Style& rowStyle = Theme::Get(OwnStyle().rowStyle).GetStyle();
  for (size_t index = 0; index < m_children.size(); ++index) {
    const ElementPtr row = m_children[index];
    if (!canvas.Touches(row->Rect()) || !row->IsShown()) continue;
    // The list draws the background of a row, so the row's own tree must be painted after it.
    const Look look = rowStyle.GetLook(If(row.Get() == Selection(), kWhenChecked) |
                                       If(row->State() & kStateHot, kWhenHot));
    canvas.DrawBox(row->Rect(), 0, look.fill);
    canvas.DrawBottomLine(row->Rect(), look.line);
    row->PaintTree(canvas);
  }
  const Style& bar = Theme::Get(L"scroll_bar").GetStyle();
  const Look look = bar.GetLook(If(State() & kStateHot, kWhenHot) |
                                If(m_grip && (State() & kStatePressed), kWhenPressed));
  canvas.DrawBox(Inset(Thumb(), kThumbInset, kThumbInset), bar.radius, look.bar);
}

Element* List::HitTest(POINT point) {
  if (!IsShown() || !Contains(m_rect, point)) return nullptr;
  Arrange();
  // The track lies over the right end of the rows, so it is asked about before them.
  return Contains(Track(), point) || !Contains(Viewport(), point) ? this : Element::HitTest(point);
}

void List::OnPress(POINT point) {
  // A grip left from an earlier press would let a drag that began beside the thumb scroll the
  // list.
  m_grip.reset();
  const RECT thumb = Thumb();
  if (Contains(thumb, point)) {
    m_grip = point.y - thumb.top;
  } else if (Contains(Track(), point)) {
    OnKey(point.y < thumb.top ? VK_PRIOR : VK_NEXT);
  }
}

void List::OnDrag(POINT point) {
  const LONG travel = Height(Track()) - Height(Thumb());
  // This reverses the sum in Thumb: with 150 of travel and a range of 600, moving the thumb to 75
  // scrolls to 300. When the thumb fills the track there is no travel to divide by.
  if (m_grip && travel > 0)
    ScrollTo(MulDiv(point.y - *m_grip - Track().top, ScrollRange(), travel));
}

bool List::OnWheel(int delta) {
  // One notch away from the user scrolls up by 3 * 25 = 75. The wheel counts as handled even at
  // the end of the list.
  ScrollTo(m_offset - MulDiv(delta, kLinesPerNotch * kLineStep, WHEEL_DELTA));
  return true;
}

bool List::OnKey(UINT key) {
  // A page leaves one step of the old view in sight: 175 for a height of 200. A very low list
  // still moves by 25.
  const LONG page = std::max(Height(Viewport()) - kLineStep, kLineStep);
  const std::pair<UINT, LONG> steps[] = {{VK_UP, -kLineStep},  {VK_DOWN, kLineStep},
                                         {VK_PRIOR, -page},    {VK_NEXT, page},
                                         {VK_HOME, -m_offset}, {VK_END, m_contentHeight}};
  const auto* step = std::ranges::find(steps, key, &std::pair<UINT, LONG>::first);
  if (step == std::end(steps)) return false;
  // ScrollTo limits the sum, so VK_END may simply add the whole content height.
  ScrollTo(m_offset + step->second);
  return true;
}

}  // namespace plexa
