#include "ui/controls/SimpleCombox.h"

#include <algorithm>

#include "ui/engine/AppendElement.h"
#include "ui/engine/Elements.h"

namespace {

constexpr int kItemHeight = 25;
constexpr int kMaxItemsShown = 8;
constexpr int kDropDownPadding = 4;

}  // namespace

BOOL CSimpleCombox::Create(IplexaContainer* parent, const RECT* rect,
                           const std::vector<CString>& items) {
  if (!rect || m_spCombo) return FALSE;
  m_spParent = parent;
  m_spCombo = AppendElement<IplexaCombo>(parent, L"setting_combobox", *rect);
  if (!m_spCombo) return FALSE;
  m_spCombo->ModifyStyleEx(kComboDropDownList, 0);
  if (CreateDropDown(items)) return TRUE;
  Destroy();
  return FALSE;
}

BOOL CSimpleCombox::CreateDropDown(const std::vector<CString>& items) {
  const auto dropDown = QueryAs<IplexaDropDown>(m_spCombo);
  if (!dropDown) return FALSE;
  CComPtr<IplexaContainer> root;
  dropDown->GetRootElement(root.Put());
  HWND window = nullptr;
  dropDown->GetWindow(&window);

  RECT rect{};
  GetClientRect(window, &rect);
  const int itemsShown = static_cast<int>(std::min<size_t>(items.size(), kMaxItemsShown));
  rect.bottom = itemsShown * kItemHeight + kDropDownPadding;
  SetWindowPos(window, HWND_TOPMOST, -1, -1, rect.right + 1, rect.bottom, SWP_NOACTIVATE);
  InflateRect(&rect, -1, -1);
  m_spList = AppendElement<IplexaList>(root, L"combox_richlist", rect);
  if (!m_spList) return FALSE;
  m_spList->SetFlags(kFillParent);
  m_spList->ModifyStyleEx(0, kListHorizontalScroll);

  rect.bottom = rect.top + kItemHeight - 1;
  for (const CString& text : items) {
    const auto item = AppendElement<Iplexa>(m_spList, L"realpro_default", rect);
    if (!item) return FALSE;
    item->SetText(CComBSTR(text));
    item->ModifyStyleEx(kTextCenterVertically, 0);
    m_items.push_back({item, text});
    m_adviser.Advise(item, this);
  }
  return TRUE;
}

void CSimpleCombox::Destroy() {
  m_adviser.UnadviseAll();
  m_items.clear();
  m_spList.Release();
  if (m_spCombo) m_spParent->RemoveChild(m_spCombo);
  m_spCombo.Release();
}

BOOL CSimpleCombox::SetSelectCallback(ISelectCallback* callback, UINT_PTR cookie) {
  m_pCallback = callback;
  m_cookie = cookie;
  return TRUE;
}

BOOL CSimpleCombox::SelectText(const CString& text) {
  const bool known = std::ranges::any_of(
      m_items, [&](const Item& item) { return item.text.CompareNoCase(text) == 0; });
  if (known) m_spCombo->SetText(CComBSTR(text));
  return known;
}

void CSimpleCombox::Show(BOOL show) {
  if (!m_spCombo) return;
  SetElementVisible(m_spCombo, show);
  m_spCombo->Invalidate(FALSE);
}

void CSimpleCombox::SetRect(const RECT* rect) {
  if (m_spCombo && rect) m_spCombo->SetRect(rect, TRUE);
}

LONG CSimpleCombox::OnElementEvent2(UINT state, UINT, IDispatch* sender) {
  if (!(state & kStateSelected)) return 0;
  const auto item = std::ranges::find_if(
      m_items, [&](const Item& candidate) { return IsSameObject(candidate.element, sender); });
  if (item == m_items.end()) return 0;
  const CString text = item->text;

  // Closed first: a topmost drop-down would cover any question that the callback asks.
  m_spCombo->ShowDropDown(FALSE);
  m_spList->ClearSelection();
  const Lifetime::Token combo = m_lifetime.GetToken();
  const bool accepted = !m_pCallback || m_pCallback->OnSelect(text, m_cookie, this) >= 0;
  if (accepted && combo.IsAlive()) m_spCombo->SetText(CComBSTR(text));
  return 0;
}
