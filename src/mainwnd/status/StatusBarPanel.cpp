#include "mainwnd/status/StatusBarPanel.h"

#include <shlwapi.h>

#include "host/CustomizeCfg.h"
#include "mainwnd/status/MainTipsWnd.h"
#include "update/button/UpdateButtonCtrl.h"
#include "update/button/UpdateTipsWnd.h"
#include "update/dialog/UpdateDlg.h"

namespace {

constexpr wchar_t kLayoutFile[] = L"StatusBar.xml";
constexpr int kLogoId = 8047;
constexpr int kServerTipsExtraWidth = 45;

UpdateButtonCtrl& Button() {
  return *UpdateButtonCtrl::GetInstance();
}

}  // namespace

HRESULT ShowElementStyle(IplexaElement* element, BOOL show) {
  return SetElementVisible(element, show);
}

HRESULT ShowElementAndRedraw(IplexaElement* element, BOOL show) {
  const HRESULT result = SetElementVisible(element, show);
  RedrawElement(element, TRUE);
  return result;
}

HRESULT AdviseElementById(IplexaContainer* parent, int id, BOOL deep, IDispatch* sink,
                          CAtlAdviser& adviser) {
  return adviser.Advise(GetElementById(parent, id, deep != FALSE), sink);
}

CStatusBarPanel* CStatusBarPanel::GetInstance() {
  static CStatusBarPanel instance;
  return &instance;
}

BOOL CStatusBarPanel::Create(IplexaContainer* parent) {
  if (m_pStatusBar) return TRUE;
  m_pStatusBar = LoadElementFromXml(GetUpdateLayoutPath(kLayoutFile), parent);
  if (!m_pStatusBar) return FALSE;

  m_pStatusBar->ModifyStyle(kStyleClipChildren | kStyleTransparent, 0);
  SetElementRect(m_pStatusBar, GetElementRect(parent));
  m_pStatusBar->SetFlags(kAnchorAll);
  g_pStatusBar = this;
  if (!InitChildren()) return FALSE;

  ApplyCustomLogo();
  return TRUE;
}

void CStatusBarPanel::Destroy() {
  m_adviser.UnadviseAll();
  Button().Destroy();
  CUpdateTipsWnd::GetInstance()->Destroy();
  CMainTipsWnd::GetInstance()->Destroy();
  g_pStatusBar = nullptr;
  m_pStatusBar.Release();
}

BOOL CStatusBarPanel::InitChildren() {
  if (!Button().LoadResources(GetUpdateLayoutPath(kLayoutFile)) || !Button().Create(m_pStatusBar) ||
      !AdviseUpdateButton() || !CreateTipsWindows()) {
    return FALSE;
  }
  Button().SetState(UpdateButtonCtrl::kIdle, FALSE);
  Button().ShowUpdateResult(FALSE, kUpdateDone);
  return TRUE;
}

BOOL CStatusBarPanel::AdviseUpdateButton() {
  return SUCCEEDED(AdviseElementById(m_pStatusBar, kUpdateButtonId, TRUE, this, m_adviser));
}

BOOL CStatusBarPanel::CreateTipsWindows() {
  CComPtr<IplexaWindow> top;
  CComPtr<IplexaContainer> root;
  m_pStatusBar->GetTopElement(top.Put());
  if (top) top->GetRootElement(root.Put());

  CMainTipsWnd* serverTips = CMainTipsWnd::GetInstance();
  if (!serverTips->Create(root, L"Marvolt\\XML\\TipsWindow.xml")) return FALSE;
  serverTips->PlaceAtButton(m_pStatusBar);
  serverTips->StartPollThread();

  CUpdateTipsWnd* updateTips = CUpdateTipsWnd::GetInstance();
  if (!updateTips->Create(root, L"Marvolt\\XML\\UpdateTorjanTipsWnd.xml")) return FALSE;
  updateTips->PlaceAtButton(m_pStatusBar);

  serverTips->Grow(kServerTipsExtraWidth, 0);
  return TRUE;
}

void CStatusBarPanel::ApplyCustomLogo() {
  IOrvCustomizine* customization = GetOrvCustomizine();
  if (!customization || !customization->IsActive()) return;

  const CString logo = CustomizeCfg::Instance().GetFilePath(L"main_logo");
  if (PathFileExistsW(logo)) SetElementText(GetElementById(m_pStatusBar, kLogoId, false), logo);
}

UINT CStatusBarPanel::OnElementClick(int id, IDispatch*) {
  if (id == kUpdateButtonId) OnUpdateButtonClick(0, 0, 0, 0);
  return 0;
}

void __stdcall CStatusBarPanel::OnUpdateButtonClick(UINT, UINT, UINT, UINT) {
  Button().RequestUpdate();
}

LONG CStatusBarPanel::OnElementEvent2(UINT state, UINT previousState, IDispatch* sender) {
  if (GetElementId(sender) != kUpdateButtonId) return 0;

  if (state & kStateHot) {
    if (!CUpdateDlg::GetInstance()->IsVisible()) ShowTipsWnd(TRUE, kServerTips);
  } else if (previousState & kStateHot) {
    ShowTipsWnd(FALSE, kServerTips);
  }
  return 0;
}

void CStatusBarPanel::SetUpdateState(int state) {
  m_updateState = state;
  switch (state) {
    case kStatusIdle:
      return Button().SetState(UpdateButtonCtrl::kIdle, FALSE);
    case kStatusChecking:
    case kStatusUpdating:
      return Button().SetState(UpdateButtonCtrl::kChecking, FALSE);
    case kStatusUnavailable:
    case kStatusUnknown:
      return Button().SetState(UpdateButtonCtrl::kHidden, FALSE);
    case kStatusResult:
      return Button().SetState(UpdateButtonCtrl::kResult, FALSE);
  }
}

void CStatusBarPanel::SetConnectState(int state) {
  if (!m_pStatusBar || std::exchange(m_connectState, state) == state) return;
  Button().SetState(state == 0 ? UpdateButtonCtrl::kHidden : UpdateButtonCtrl::kIdle, TRUE);
}

RECT CStatusBarPanel::GetRect(BOOL refresh) {
  if (refresh || !m_pStatusBar) m_rect = GetElementRect(m_pStatusBar);
  return m_rect;
}

void CStatusBarPanel::RedrawIfIdle() {
  if (Button().GetState() == UpdateButtonCtrl::kIdle) RedrawElement(m_pStatusBar);
}

BOOL CStatusBarPanel::ShowServerTips(BOOL show) {
  return CMainTipsWnd::GetInstance()->Show(show);
}

void CStatusBarPanel::WakePollThread() {
  CMainTipsWnd::GetInstance()->WakePollThread();
}
