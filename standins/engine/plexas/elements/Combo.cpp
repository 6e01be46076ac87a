#include "standins/engine/plexas/elements/Combo.h"

#include "standins/engine/plexas/elements/Panel.h"

namespace plexa {
namespace {

constexpr LONG kArrowRoom = 24;
constexpr LONG kFirstHeight = 100;
constexpr LONG kDropDownGap = 2;

}  // namespace

Combo::~Combo() {
  if (m_dropDown) DestroyWindow(m_dropDown->Window());
}

HRESULT Combo::InternalQueryInterface(REFIID iid, void** out) {
  if (iid != __uuidof(IplexaDropDown)) return ElementImpl::InternalQueryInterface(iid, out);
  *out = nullptr;
  CatchAll([&] {
    if (m_dropDown) return;
    const auto frame = MakeElement<Panel>(L"drop_down");
    frame->Place({0, 0, Width(m_rect), kFirstHeight});
    m_dropDown = Surface::CreatePopup(*frame);
  });
  return m_dropDown ? CComPtr<IplexaDropDown>(m_dropDown).CopyTo(out) : E_OUTOFMEMORY;
}

STDMETHODIMP Combo::SetText(BSTR text) {
  Redraw();
  return Guarded([&] { m_text = text; });
}

List* Combo::Items() const {
  if (!m_dropDown || m_dropDown->Root().Children().empty()) return nullptr;
  return dynamic_cast<List*>(m_dropDown->Root().Children().back().Get());
}

STDMETHODIMP Combo::ShowDropDown(BOOL show) {
  return CatchAll(E_OUTOFMEMORY, [&] {
    Dismiss();
    if (!show) return S_OK;
    Surface* surface = GetSurface();
    if (!surface || !m_dropDown || !IsUsable()) return E_UNEXPECTED;

    surface->SetFocus(this);
    Element& frame = m_dropDown->Root();
    frame.Place({0, 0, Width(m_rect), Height(frame.Rect())});
    if (List* items = Items()) {
      const auto rows = items->Children();
      const auto current = std::ranges::find_if(rows, [&](const ElementPtr& row) {
        return row->VisibleText().CompareNoCase(m_text) == 0;
      });
      items->Select(current == rows.end() ? nullptr : current->Get());
    }
    m_dropDown->ShowPopupBeside(surface->ToScreen(Inset(m_rect, 0, -kDropDownGap)));
    return S_OK;
  });
}

void Combo::Dismiss() {
  if (IsOpen()) m_dropDown->HidePopup();
}

void Combo::Paint(Canvas& canvas) {
  constexpr LONG kArm = 4;
  const Look look = CurrentLook();
  PaintBox(canvas, look);
  const RECT words{m_rect.left + OwnStyle().padding.cx, m_rect.top, m_rect.right - kArrowRoom,
                   m_rect.bottom};
  canvas.DrawString(m_text.View(), words, {CurrentFont(), look.text});
  const POINT tip{m_rect.right - kArrowRoom / 2 - 1, Center(m_rect).y + kArm / 2};
  canvas.DrawStroke({tip.x - kArm, tip.y - kArm}, tip, look.icon);
  canvas.DrawStroke({tip.x + kArm, tip.y - kArm}, tip, look.icon);
}

bool Combo::OnKey(UINT key) {
  const bool moves = key == VK_UP || key == VK_DOWN;
  const bool chooses = key == VK_SPACE || key == VK_RETURN;
  List* items = Items();
  if (!IsOpen() || !items) {
    return (moves || key == VK_SPACE || key == VK_F4) && SUCCEEDED(ShowDropDown(TRUE));
  }
  if (moves) {
    items->MoveSelection(key == VK_UP ? -1 : +1);
  } else if (const ElementPtr chosen = chooses ? items->Selection() : nullptr) {
    chosen->OnClick();
  } else if (chooses || key == VK_ESCAPE || key == VK_F4) {
    Dismiss();
  } else {
    return false;
  }
  return true;
}

bool Combo::OnWheel(int delta) {
  return IsOpen() && Items() && Items()->OnWheel(delta);
}

}  // namespace plexa
