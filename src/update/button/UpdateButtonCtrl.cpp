#include "update/button/UpdateButtonCtrl.h"

#include "update/StatusBar.h"
#include "update/UpdateMgr.h"
#include "update/button/UpdateTipsWnd.h"
#include "update/dialog/UpdateDlg.h"
#include "update/version/DazAvaWrapper.h"
#include "update/version/UpdateVerInfo.h"
#include "update/version/VersionText.h"

namespace {

enum ElementId {
  kVersionLine = 8041,
  kTitleLine = 8042,
  kBadge = 8063,
  kBalloon = 8065,
  kBalloonText = 8066,
};

constexpr int kMaxTitleWidth = 685;
constexpr int kReleaseVersionWidth = 15;
constexpr int kGapBeforeBalloon = 5;
constexpr POINT kBadgeOverlap = {7, 2};
constexpr UINT kCheckingFrames = 10;
constexpr UINT kResultFrames = 9;
constexpr UINT kFrameMs = 100;

void SetWidth(IplexaElement* element, int width) {
  RECT rect = GetElementRect(element);
  rect.right = rect.left + width;
  SetElementRect(element, rect);
}

RECT MoveLeftEdgeTo(IplexaElement* element, int left) {
  RECT rect = GetElementRect(element);
  OffsetRect(&rect, left - rect.left, 0);
  SetElementRect(element, rect);
  return rect;
}

void OnUpdateButtonState(UINT state, UINT previousState) {
  if (state & kStateHot) {
    if (!CUpdateDlg::GetInstance()->IsVisible()) ShowTipsWnd(TRUE, kUpdateTips);
  } else if (previousState & kStateHot) {
    ShowTipsWnd(FALSE, kUpdateTips);
  }
}

// Hovering over a result is seeing it.
void OnResultState(UINT state, UINT) {
  if (state & kStateHot) UpdateButtonCtrl::GetInstance()->OnResultSeen();
}

}  // namespace

BOOL ShowTipsWnd(BOOL show, TipsKind which) {
  if (which == kUpdateTips) return CUpdateTipsWnd::GetInstance()->Show(show);
  return which == kServerTips && g_pStatusBar && g_pStatusBar->ShowServerTips(show);
}

UpdateButtonCtrl* UpdateButtonCtrl::GetInstance() {
  static UpdateButtonCtrl instance;
  return &instance;
}

BOOL UpdateButtonCtrl::LoadResources(const CString& path) {
  return m_resources.IsLoaded() || SUCCEEDED(m_resources.Load(path));
}

BOOL UpdateButtonCtrl::Create(IplexaContainer* statusBar) {
  // In this order; what was found before a missing element is kept.
  if (!(m_pButton = GetElementById(statusBar, kUpdateButtonId, false))) return FALSE;
  SetElementVisible(m_pButton, FALSE);
  if (!(m_pVersion = GetElementById<Iplexa>(statusBar, kVersionLine, false))) return FALSE;
  if (!(m_pTitle = GetElementById<Iplexa>(statusBar, kTitleLine, false))) return FALSE;
  m_pBalloon = GetElementById<IplexaContainer>(statusBar, kBalloon, false);  // May be missing.
  if (!(m_pBadge = GetElementById(statusBar, kBadge, false))) return FALSE;

  const CString title = CUpdateMgr::GetProductTitle();
  title.IsEmpty() ? ApplyDefaultLook(statusBar) : ApplyCustomLook(statusBar, title);
  return TRUE;
}

void UpdateButtonCtrl::Destroy() {
  HideAll();  // Stops the animations' timers.
  *this = {};
}

void UpdateButtonCtrl::ApplyDefaultLook(IplexaContainer* statusBar) {
  const CString version = CUpdateVerInfo::GetInstance()->GetSmartVersion(FALSE);
  if (version.IsEmpty()) return;

  CDazAvaWrapper* edition = CDazAvaWrapper::GetInstance();
  edition->Load();
  if (const CString subtitle = edition->GetSafeSubTitle(); !subtitle.IsEmpty()) {
    SetTitle(GetElementText(m_pTitle) + subtitle);
    return PlaceButton(statusBar, m_pTitle);
  }

  if (!edition->IsBetaVersion()) SetWidth(m_pVersion, kReleaseVersionWidth);
  SetElementText(m_pVersion, FormatDisplayVersion(version) + L" " + edition->GetExTitle());
  m_pVersion->SetNotify(TRUE);
  SetElementVisible(m_pVersion, TRUE);
  PlaceButton(statusBar, m_pVersion);
}

void UpdateButtonCtrl::ApplyCustomLook(IplexaContainer* statusBar, const CString& title) {
  SetTitle(title);
  CUpdateMgr::GetUpdateButtonOption() ? PlaceButton(statusBar, m_pTitle) : HideAll();
}

// The title then stands alone, without the version.
void UpdateButtonCtrl::SetTitle(const CString& title) {
  SetElementVisible(m_pVersion, FALSE);
  const bool fits = MeasureTextWidth(m_pTitle, title) <= kMaxTitleWidth;
  m_pTitle->SetNotify(fits);
  if (!fits) SetWidth(m_pTitle, kMaxTitleWidth);
  SetElementText(m_pTitle, title);
}

void UpdateButtonCtrl::PlaceButton(IplexaContainer* statusBar, IplexaElement* anchor) {
  const RECT button = MoveLeftEdgeTo(m_pButton, GetElementRect(anchor).right);

  m_pChecking = CreateAnimation(statusBar, L"IDI_CHECK_UPDATE", kCheckingFrames);
  if (m_pChecking) m_pChecking->SetStateCallback(OnUpdateButtonState);
  m_pResult = CreateAnimation(statusBar, L"IDI_NEW_VERSION", kResultFrames);
  if (m_pResult) m_pResult->SetStateCallback(OnResultState);

  MoveLeftEdgeTo(m_pBalloon, button.right + kGapBeforeBalloon);
  SetElementVisible(m_pBalloon, FALSE);

  RECT badge = button;
  OffsetRect(&badge, button.right - kBadgeOverlap.x - button.left, -kBadgeOverlap.y);
  SetElementRect(m_pBadge, badge);
}

CComPtr<CUpdateBtn> UpdateButtonCtrl::CreateAnimation(IplexaContainer* statusBar,
                                                      const wchar_t* key, UINT frames) {
  const auto animation = CreateUpdateBtn(statusBar, GetElementRect(m_pButton));
  if (!animation) return nullptr;
  animation->SetVisible(FALSE);
  animation->LoadImage(m_resources.GetImageFile(key), frames);
  animation->SetClickCallback([] { GetInstance()->RequestUpdate(); });
  animation->StartTimer(kFrameMs);
  return animation;
}

void UpdateButtonCtrl::HideAll() {
  SetElementVisible(m_pButton, FALSE);
  SetElementVisible(m_pBadge, FALSE);
  SetElementVisible(m_pBalloon, FALSE);
  if (m_pChecking) m_pChecking->SetVisible(FALSE);
  if (m_pResult) m_pResult->SetVisible(FALSE);
}

void UpdateButtonCtrl::SetState(State state, BOOL force) {
  if (!force && (m_state == kHidden || (state == kIdle && m_bResultUnseen))) return;
  HideAll();
  m_state = state;
  m_bResultUnseen = false;

  if (state == kIdle && m_pChecking) m_pButton->ModifyStyle(kStyleVisible, kStyleDisabled);
  if (state == kChecking && m_pChecking) m_pChecking->SetVisible(TRUE);
  if (state == kResult && m_pResult) m_pResult->SetVisible(TRUE);
}

BOOL UpdateButtonCtrl::ShowUpdateResult(BOOL show, int result) {
  // A later result takes the place of one that is still shown.
  if (!m_pBalloon || (show && m_state != kIdle && m_state != kResult)) return FALSE;
  if (show) {
    SetState(kResult, FALSE);
    SetResultText(result);
    m_bResultUnseen = true;
  }
  SetElementVisible(m_pBalloon, show);
  return TRUE;
}

void UpdateButtonCtrl::OnResultSeen() {
  m_bResultUnseen = false;
}

BOOL UpdateButtonCtrl::SetResultText(int result) {
  ShowTipsWnd(FALSE, kUpdateTips);
  const wchar_t* key = result == kUpdateDone         ? L"IDS_UPDATE_TIPS_SUCCESS"
                       : result == kUpdateNothingNew ? L"IDS_UPDATE_TIPS_NONEW"
                                                     : L"IDS_UPDATE_TIPS_FAILED";
  return SetElementTextById(m_pBalloon, kBalloonText, m_resources.GetString(key));
}

void UpdateButtonCtrl::RequestUpdate() {
  OnResultSeen();
  if (m_state != kChecking) SetState(kIdle, FALSE);
  SetElementVisible(m_pBalloon, FALSE);
  ShowTipsWnd(FALSE, kServerTips);
  ShowTipsWnd(FALSE, kUpdateTips);
  CUpdateMgr::GetInstance()->RequestUpdate();
}

void UpdateButtonCtrl::SetConnectIcon(BOOL connected) {
  SetElementImage(m_pButton, m_resources.GetImage(connected ? L"IDI_UPDATE" : L"IDI_UPDATE_WARN"));
  RedrawElement(m_pButton);
}
