#include "ui/list/ListFooter.h"

#include <algorithm>

#include "ui/engine/AppendElement.h"
#include "ui/engine/Elements.h"
#include "ui/engine/Resources.h"
#include "ui/list/CommonList.h"

namespace {

struct ChildInfo {
  int id;  // 0 for a separator.
  PageControl control;
  const wchar_t* image;  // Null for a label.
  int gapAfter;

  bool IsLabel() const { return id != 0 && !image; }
};

constexpr ChildInfo kChildren[] = {
    {30026, PageControl::kFirstGroup, L"IDI_BTN_LISTFOOTER_FIRST_PAGE", 2},
    {30019, PageControl::kPreviousGroup, L"IDI_BTN_LISTFOOTER_LASTPAGE", 5},
    {0, {}, nullptr, 10},
    {30021, PageControl::kLabel1, nullptr, 5},
    {30022, PageControl::kLabel2, nullptr, 5},
    {30023, PageControl::kLabel3, nullptr, 5},
    {30024, PageControl::kLabel4, nullptr, 5},
    {30025, PageControl::kLabel5, nullptr, 10},
    {0, {}, nullptr, 5},
    {30020, PageControl::kNextGroup, L"IDI_BTN_LISTFOOTER_NEXTPAGE", 2},
    {30027, PageControl::kLastGroup, L"IDI_BTN_LISTFOOTER_LAST_PAGE", 0},
};

constexpr wchar_t kLabelStyle[] = L"realpro_default_static";

// The tops count from the list's bottom edge.
constexpr int kButtonSize = 14;
constexpr int kButtonTop = 12;
constexpr int kLabelTop = 9;
constexpr int kLabelHeight = 20;

CComPtr<IplexaElement> AppendChild(IplexaContainer* host, const ChildInfo& info) {
  if (info.id == 0) return AppendElement<IplexaPanel>(host, L"panel_safecenter_line_gray_a9", {});
  if (info.IsLabel()) {
    const auto label = AppendElement<Iplexa>(host, kLabelStyle, {});
    if (label) label->SetNotify(TRUE);
    return label;
  }
  const auto button = AppendElement<IplexaButton>(host, L"realpro_default", {});
  if (button) button->SetImage(GetResourceImage(info.image));
  return button;
}

}  // namespace

CListFooter::CListFooter(CCommonList* list, IplexaContainer* host, int pageSize, const RECT& rect,
                         BOOL localPaging, HWND notifyWindow)
    : m_pList(list),
      m_spHost(host),
      m_spCurrentTheme(CreatePlexaTheme(L"realpro_green_static")),
      m_spDefaultTheme(CreatePlexaTheme(kLabelStyle)),
      m_rcList(rect),
      m_nPageSize(pageSize),
      m_bLocalPaging(localPaging),
      m_hNotifyWnd(notifyWindow) {
  Create();
}

CListFooter::~CListFooter() {
  Destroy();
}

BOOL CListFooter::Create() {
  if (!m_children.empty()) return TRUE;
  if (!m_pList) return FALSE;
  for (const ChildInfo& info : kChildren) {
    const auto child = AppendChild(m_spHost, info);
    if (!child) {
      Destroy();
      return FALSE;
    }
    m_children.push_back(child);
    if (info.id == 0) continue;
    child->SetId(info.id);
    m_adviser.Advise(child, this);
  }
  HighlightSelected();
  Relayout();
  return TRUE;
}

void CListFooter::Destroy() {
  m_adviser.UnadviseAll();
  for (const auto& child : std::exchange(m_children, {}))
    m_spHost->RemoveChild(child);
  m_pList = nullptr;
}

void CListFooter::Reset() {
  m_nCurPage = 1;
  m_nTotal = 0;
  HighlightSelected();
  Relayout();
}

void CListFooter::Show(BOOL show) {
  for (const auto& child : m_children)
    SetElementVisible(child, show);
}

int CListFooter::GetTotal() const {
  return m_nTotal > 0 || !m_pList ? m_nTotal : static_cast<int>(m_pList->m_rowStore.size());
}

void CListFooter::UpdateButtons() {
  const int pages = CountPages(GetTotal(), m_nPageSize);
  if (pages == 0) return Show(FALSE);
  for (size_t index = 0; index < m_children.size(); ++index) {
    if (kChildren[index].id == 0) continue;
    SetElementEnabled(m_children[index],
                      IsControlEnabled(kChildren[index].control, m_nCurPage, pages));
  }
  HighlightSelected();
  Relayout();
}

// Numbers the labels for the current page's group, and sets that page's apart.
void CListFooter::HighlightSelected() {
  int page = GroupStart(m_nCurPage);
  for (const auto& child : m_children) {
    const auto label = QueryAs<Iplexa>(child);
    if (!label) continue;
    SetElementTheme(label, page == m_nCurPage ? m_spCurrentTheme : m_spDefaultTheme);
    SetElementText(label, FormatText(L"%d", page++));
  }
}

// From right to left, since the labels are as wide as their numbers.
void CListFooter::Relayout() {
  int right = m_rcList.right;
  for (size_t index = m_children.size(); index-- > 0;) {
    const ChildInfo& info = kChildren[index];
    right -= info.gapAfter;
    RECT rect{right - (info.id == 0 ? 1 : kButtonSize), kButtonTop, right,
              kButtonTop + kButtonSize};
    if (info.IsLabel()) {
      const RECT own = GetElementRect(m_children[index]);
      rect = {right - (own.right - own.left), kLabelTop, right, kLabelTop + kLabelHeight};
    }
    OffsetRect(&rect, 0, m_rcList.bottom);
    m_children[index]->SetRect(&rect, TRUE);
    right = rect.left;
  }
}

UINT CListFooter::OnElementClick(int id, IDispatch*) {
  const auto* info = std::ranges::find(kChildren, id, &ChildInfo::id);
  if (info != std::end(kChildren) && !m_pList->IsBusy()) OnClick(info->control);
  return 1;
}

void CListFooter::OnClick(PageControl control) {
  const int total = GetTotal();
  const int pages = CountPages(total, m_nPageSize);
  const auto page = TargetPage(control, m_nCurPage, pages);
  if (!IsControlEnabled(control, m_nCurPage, pages) || !page || *page == m_nCurPage) return;
  m_nCurPage = *page;
  if (m_bLocalPaging) m_pList->ShowStoredRows(RowsOfPage(m_nCurPage, total, m_nPageSize));
  UpdateButtons();
  NotifyPageChanged();
}

void CListFooter::NotifyPageChanged() {
  const int page = m_nCurPage - 1;
  m_pList->SetAllRowsChecked(m_pList->GetCheckAllState());
  // The rows of the page are the list's own, and all of them now show the last click's state.
  if (m_bLocalPaging) m_pList->SyncCheckAllBox();
  if (m_nNotifyMode >= kNotifyImported && m_nNotifyMode <= kNotifyAlternate) {
    m_pList->m_rowStore.clear();
    const bool alternate = m_nNotifyMode == kNotifyAlternate;
    if (!alternate) {
      m_pList->SetCheckedCount(0);
      m_pList->UpdateCheckAllBox();
    }
    if (m_hNotifyWnd) {
      PostMessageW(m_hNotifyWnd, alternate ? UM_LIST_PAGE_CHANGED_ALT : UM_LIST_PAGE_CHANGED, 0,
                   page);
    }
  }
  // Last, since it may destroy the list and this footer.
  if (m_pPageCallback) m_pPageCallback->OnPageUpdate(page);
}
