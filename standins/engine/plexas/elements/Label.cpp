/*
 * Lays out and draws a text with an optional image, and builds texts and buttons on that.
 * Label::Paint does the layout for both; the elements draw their box first and pass in the area
 * that their padding leaves. A Text can also resize itself to its content, or treat its text as
 * the name of a picture. Buttons keep a check state, and those of one kind under one parent form a
 * group, which arrow keys move through and in which radio buttons exclude each other.
 */
#include "standins/engine/plexas/elements/Label.h"

namespace plexa {
namespace {

constexpr unsigned kDisabledOpacity = 96;
constexpr LONG kColumnGap = 4;

}  // namespace

RECT FitInto(const RECT& area, SIZE size) {
  // The sides are fitted one after the other, and a size that already fits is not enlarged:
  // 200x100 in an area of 100x20 becomes 100x50, then 40x20.
  if (size.cx > Width(area)) size = {Width(area), MulDiv(size.cy, Width(area), size.cx)};
  if (size.cy > Height(area)) size = {MulDiv(size.cx, Height(area), size.cy), Height(area)};
  return Centered(area, size);
}

void Label::Paint(Canvas& canvas, const Element& owner, const Look& look, const RECT& area,
                  bool wrap) const {
  const Style& style = owner.OwnStyle();
  TextFormat format{owner.CurrentFont(), look.text, style.align, wrap};
  RECT words = area;
  if (const Picture* picture = Picture::Get(image)) {
    RECT icon = FitInto(owner.Rect(), picture->CellSize());
    const bool alone = text.IsEmpty();
    if (style.iconAbove && !alone) {
      const LONG gap = Height(icon) / 4;
      // Icon, gap and line are centred as one block. An icon 32 high with a line of 16 has a gap
      // of 8 and moves up by 12, which leaves 28 on either side of the middle.
      const LONG line = MeasureString({}, format.font).cy;
      icon = Moved(icon, 0, -(gap + line) / 2);
      words.top = icon.bottom + gap;
      if (!wrap) words.bottom = words.top + line;
    } else if (!alone || style.align == Align::kLeft) {
      LONG spare = 0;
      if (style.align != Align::kLeft) {
        // What is left beside icon, gap and text goes before the icon, all of it or half. In a
        // width of 200, an icon of 20 and a text of 74 leave 100, so a centred label starts at 50.
        // A text that is too long leaves nothing, and the icon stays at the left edge.
        spare = Width(area) - Width(icon) - kGap - MeasureString(text.View(), format.font).cx;
        spare = std::max(spare, 0L) / (style.align == Align::kCenter ? 2 : 1);
      }
      icon = Moved(icon, area.left + spare - icon.left, 0);
      words.left = icon.right + kGap;
      // The icon's place already accounts for the alignment, so the text just follows it.
      format.align = Align::kLeft;
    }
    const bool enabled = owner.IsEnabled();
    // Without a tint or a second state the picture itself would not show that the element is
    // disabled.
    const bool fades = !enabled && !picture->spec.tint && picture->spec.states == 1;
    canvas.DrawPicture(*picture, picture->Cell(owner.State(), enabled, owner.CheckState()), icon,
                       {look.icon, fades ? kDisabledOpacity : kOpaque});
  }
  canvas.DrawString(text.View(), words, format);
}

STDMETHODIMP Text::SetText(BSTR text) {
  return Guarded([&] {
    if (m_textNamesPicture) {
      m_namedPicture = Picture::Register({text});
    } else {
      m_label.text = text;
      FitToText();
    }
    Redraw();
  });
}

STDMETHODIMP Text::SetNotify(BOOL notify) {
  m_sizesToText = notify;
  return Guarded([&] { FitToText(); });
}

STDMETHODIMP Text::SetTextInset(int horizontal, int vertical) {
  m_inset = {horizontal, vertical};
  Redraw();
  return S_OK;
}

bool Text::Wraps() const {
  // All bits of the mask are compared, so a word break flag that comes with another bit of the
  // mask does not wrap.
  return OwnStyle().wrap || (m_styleEx & kTextSingleLineEllipsis) == kTextWordBreak;
}

// One line takes the width that it needs; several keep the width and take the height.
void Text::FitToText() {
  if (!m_sizesToText) return;
  const SIZE padding = Padding();
  const RECT inner = Inset(m_rect, padding.cx, padding.cy);
  SIZE size{};
  if (Wraps()) {
    size = {Width(inner), MeasureString(m_label.text.View(), CurrentFont(), Width(inner)).cy};
  } else {
    size = MeasureString(m_label.text.View(), CurrentFont());
    if (const Picture* picture = Picture::Get(m_label.image)) {
      size.cx += picture->CellSize().cx + Label::kGap;
    }
  }
  // The left and top edges stay, and the height only grows: a line of 60x16 with padding 4 and 2
  // in a box 30 high gives 68x30.
  Place(RectAt(m_rect.left, m_rect.top, size.cx + 2 * padding.cx,
               std::max(size.cy + 2 * padding.cy, Height(m_rect))));
}

void Text::Paint(Canvas& canvas) {
  const Look look = CurrentLook();
  PaintBox(canvas, look);
  // Until the named picture can be had, the label is drawn in its place.
  if (const Picture* picture = Picture::Get(m_namedPicture)) {
    canvas.DrawPicture(*picture, picture->Cell(0, true, 0), FitInto(m_rect, picture->CellSize()));
    return;
  }
  RECT area = Inset(m_rect, Padding().cx, Padding().cy);
  // The next cell's inset keeps the texts apart, so a cell's own may use all but a little of its
  // width: a text that ran up to the edge would meet the next column's text or icons.
  if (EnclosingRow() && OwnStyle().align == Align::kLeft) area.right = m_rect.right - kColumnGap;
  // A link that has grown beyond its cell still ends in an ellipsis there.
  if (m_sizesToText && EnclosingRow()) area.right = std::min(area.right, Parent()->Rect().right);
  m_label.Paint(canvas, *this, look, area, Wraps());
}

bool Text::TakesFocus() const {
  // A text that has both a listener and a cursor of its own acts as a link, so the keyboard must
  // reach it too.
  return traits.tabStop || (HasSinks() && Cursor());
}

STDMETHODIMP Button::SetText(BSTR text) {
  Redraw();
  return Guarded([&] { m_label.text = text; });
}

STDMETHODIMP Button::SetImage(ImageId image) {
  Redraw();
  return Give(&m_label.image, image);
}

STDMETHODIMP Button::SetCheck(int state) {
  return Guarded([&] {
    // The group includes this button, which is therefore cleared as well and set again below. The
    // inner calls pass kUnchecked and skip this branch, so the recursion ends after one level.
    if (m_kind == kRadioButton && state != kUnchecked) {
      for (Button* other : Group()) {
        other->SetCheck(kUnchecked);
      }
    }
    const int check = state == kUnchecked || state == kIndeterminate ? state : kChecked;
    if (std::exchange(m_check, check) != check) Redraw();
  });
}

void Button::SetSystemCommand(UINT command, Glyph glyph) {
  m_systemCommand = command;
  m_glyph = glyph;
}

std::vector<Button*> Button::Group() {
  if (!Parent()) return {this};
  std::vector<Button*> group;
  for (const ElementPtr& sibling : Parent()->Children()) {
    auto* button = dynamic_cast<Button*>(sibling.Get());
    if (button && button->m_kind == m_kind) group.push_back(button);
  }
  return group;
}

void Button::Paint(Canvas& canvas) {
  constexpr SIZE kBar{40, 3};
  constexpr LONG kArm = 5;
  const Look look = CurrentLook();
  PaintBox(canvas, look);
  canvas.DrawBox(
      Centered({m_rect.left, m_rect.bottom - kBar.cy, m_rect.right, m_rect.bottom}, kBar), 1,
      look.bar);

  const auto [x, y] = Center(m_rect);
  if (m_glyph == Glyph::kClose) {
    canvas.DrawStroke({x - kArm, y - kArm}, {x + kArm, y + kArm}, look.icon);
    canvas.DrawStroke({x - kArm, y + kArm}, {x + kArm, y - kArm}, look.icon);
  } else if (m_glyph == Glyph::kMinimize) {
    canvas.DrawStroke({x - kArm, y}, {x + kArm, y}, look.icon);
  }
  const Style& style = OwnStyle();
  m_label.Paint(canvas, *this, look, Inset(m_rect, style.padding.cx, style.padding.cy), style.wrap);
}

void Button::OnClick() {
  // The state changes before Element::OnClick, so that code which runs there reads the new one. An
  // indeterminate box becomes unchecked.
  if (m_kind == kCheckBox) SetCheck(m_check == kUnchecked ? kChecked : kUnchecked);
  if (m_kind == kRadioButton) SetCheck(kChecked);
  Element::OnClick();

  const Surface* surface = GetSurface();
  if (m_systemCommand && surface) surface->SendSystemCommand(m_systemCommand);
}

bool Button::OnKey(UINT key) {
  const bool radio = m_kind == kRadioButton;
  if (key == VK_LEFT || (radio && key == VK_UP)) {
    MoveWithinGroup(-1);
  } else if (key == VK_RIGHT || (radio && key == VK_DOWN)) {
    MoveWithinGroup(+1);
  } else {
    // Return is left unhandled by check boxes and radio buttons; other keys go to the base class.
    return (key != VK_RETURN || m_kind == kPushButton) && Element::OnKey(key);
  }
  return true;
}

void Button::MoveWithinGroup(int step) {
  std::vector<Button*> group = Group();
  // This button stays in even if it could not take the focus, so the group is not empty and the
  // search below finds it.
  std::erase_if(group, [this](const Button* button) {
    return button != this && !(button->TakesFocus() && button->IsUsable());
  });
  // Adding the size keeps the index from going negative and lets the ends meet: in a group of 3, a
  // step of -1 from 0 gives 2, and +1 from 2 gives 6 - 2 * 3 = 0.
  const auto index = std::ranges::find(group, this) - group.begin() + step + std::ssize(group);
  const ElementPtr next = group[index % std::ssize(group)];
  GetSurface()->SetFocus(next);
  if (m_kind == kRadioButton && next.Get() != this) next->OnClick();
}

}  // namespace plexa
