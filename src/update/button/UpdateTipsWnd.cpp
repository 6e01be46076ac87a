#include "update/button/UpdateTipsWnd.h"

#include "update/button/UpdateButtonCtrl.h"

namespace {

constexpr int kTextId = 1087;
constexpr int kTextMargin = 9;
constexpr wchar_t kUpdatingLibrariesKey[] = L"IDS_STATUS_UPDATE_LIB";

}  // namespace

CUpdateTipsWnd* CUpdateTipsWnd::GetInstance() {
  static CUpdateTipsWnd instance;
  return &instance;
}

BOOL CUpdateTipsWnd::BindTextElement() {
  m_pText = GetElementById(m_pRoot, kTextId);
  return m_pText != nullptr;
}

void CUpdateTipsWnd::Destroy() {
  m_pText.Release();
  ReleaseRoot();
}

LRESULT CUpdateTipsWnd::Notify(UINT message, WPARAM wParam, LPARAM) {
  if (!IsCreated()) return 0;

  const auto running = [this](const CString& text) {
    UpdateButtonCtrl::GetInstance()->SetState(UpdateButtonCtrl::kChecking, FALSE);
    SetTipsText(text);
  };
  const int percent = std::max(static_cast<int>(wParam), kFirstUpdatePercent);
  switch (message) {
    case UM_TIPS_PREPARING:
      running(m_resources.GetString(L"IDS_STATUS_PREPARE"));
      break;
    case UM_TIPS_UPDATING_APP:
      running(m_resources.FormatString(L"IDS_STATUS_UPDATE_APP", percent));
      break;
    case UM_TIPS_UPDATING_LIB:
      running(m_resources.FormatString(kUpdatingLibrariesKey, percent));
      break;
    case UM_TIPS_ENDED:
      SetTipsText(m_resources.FormatString(kUpdatingLibrariesKey, 100));
      [[fallthrough]];
    case UM_TIPS_STOPPED:
      UpdateButtonCtrl::GetInstance()->SetState(UpdateButtonCtrl::kIdle, FALSE);
      Show(FALSE);
      break;
  }
  return 0;
}

void CUpdateTipsWnd::SetTipsText(const CString& text) {
  if (text.IsEmpty()) return;
  SetElementText(m_pText, text);

  RECT rect = GetElementRect(m_pText);
  OffsetRect(&rect, GetElementRect(m_pRoot).left + kTextMargin - rect.left, 0);
  SetElementRect(m_pText, rect);
  RedrawElement(m_pText, TRUE);
}
