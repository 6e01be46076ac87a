#include "ui/PlexaDialog.h"

#include <algorithm>

#include "host/CustomizeCfg.h"
#include "host/FamilyPrograms.h"
#include "host/Paths.h"
#include "platform/window/Subclass.h"
#include "ui/UiSession.h"
#include "ui/engine/Resources.h"

namespace {

// The engine draws the title bar.
constexpr DWORD kRemovedStyles = WS_CAPTION;

// Ahead of the owner's own window procedure while the dialog is open over it. A message box that
// stood over the owner when the dialog opened gives the owner back as it closes, although the
// dialog still waits: the owner would then take the input meant for the dialog, and come in front
// of it at the next click. So the owner stays disabled while the dialog is on the screen.
LRESULT CALLBACK KeepOwnerDisabled(HWND owner, UINT message, WPARAM wParam, LPARAM lParam, UINT_PTR,
                                   DWORD_PTR dialog) {
  const LRESULT result = CallNextSubclass(owner, message, wParam, lParam);
  if (message == WM_ENABLE && wParam && IsWindowVisible(reinterpret_cast<HWND>(dialog))) {
    EnableWindow(owner, FALSE);
  }
  return result;
}

bool IsInput(UINT message) {
  return (message >= WM_KEYFIRST && message <= WM_KEYLAST) ||
         (message >= WM_MOUSEFIRST && message <= WM_MOUSELAST) ||
         (message >= WM_NCMOUSEMOVE && message <= WM_NCXBUTTONDBLCLK);
}

// Ahead of the engine's window procedure, which takes any click or key that arrives as the user's.
// Another program can post them to a dialog that is hidden, or that nobody at the console may use.
LRESULT CALLBACK RefuseInputOutOfUse(HWND window, UINT message, WPARAM wParam, LPARAM lParam,
                                     UINT_PTR, DWORD_PTR dialog) {
  if (IsInput(message) && !reinterpret_cast<const CPlexaDialog*>(dialog)->IsInUse()) return 0;
  return CallNextSubclass(window, message, wParam, lParam);
}

}  // namespace

CPlexaDialog::~CPlexaDialog() {
  ReleaseOwner();
}

bool CPlexaDialog::OpenOver(HWND owner) {
  if (!MayBeShown() || !Create(owner) || !IsWindow()) return false;
  m_hDisabledOwner = owner;
  ShowWindow(m_hWnd, SW_SHOW);
  if (m_hDisabledOwner) {
    EnableWindow(m_hDisabledOwner, FALSE);
    AttachSubclass(m_hDisabledOwner, KeepOwnerDisabled, reinterpret_cast<UINT_PTR>(this),
                   reinterpret_cast<DWORD_PTR>(m_hWnd));
  }
  return true;
}

INT_PTR CPlexaDialog::DoModal() {
  if (IsWindow()) return -1;
  m_bModal = true;
  const ScopeExit reset([this] { m_bModal = false; });
  return CDialogImpl::DoModal();
}

void CPlexaDialog::Close() {
  if (!IsWindow()) return;
  if (!m_bModal) {
    DestroyWindow();
    return;
  }
  m_adviser.UnadviseAll();
  EndDialog(0);
}

bool CPlexaDialog::HasElements(std::initializer_list<int> ids) const {
  return std::ranges::all_of(ids, [this](int id) { return Find(id) != nullptr; });
}

void CPlexaDialog::SetProductTitle(int titleElementId, const CString& name) {
  const CString title = CustomizeCfg::Instance().GetMainTitle();
  if (!title.IsEmpty()) SetElementText(Find(titleElementId), title);
  SetWindowTextW(m_hWnd, title.IsEmpty() ? name : FormatText(L"%s——%s", title, name));
}

UINT CPlexaDialog::GetExitMessage() const {
  return m_frame.kind == DialogFrame::kTopLevel ? GetTrayExitMessage() : WM_CLOSE;
}

bool CPlexaDialog::Build() {
  const CString layout = GetDialogLayoutPath(m_frame.layout);
  if (m_frame.kind == DialogFrame::kTopLevel) {
    if (!StartPlexaRoot()) return false;
    if (m_frame.layoutResources) m_pResource = LoadPlexaResource(layout);
    if (m_pResource) GetPlexaSkin()->AttachResource(m_hWnd, m_pResource);
  } else {
    SetCurrentDirectoryW(GetDefaultThemeDir());
    if (!GetPlexaEngine()) return false;
  }
  if (!m_content.Load(layout, m_hWnd)) return false;
  // The engine has put its procedure on the window by now; this one goes ahead of it.
  AttachSubclass(m_hWnd, RefuseInputOutOfUse, 0, reinterpret_cast<DWORD_PTR>(this));
  if (!BindElements()) return false;
  m_content.Show(m_frame.showMode);
  return true;
}

LRESULT CPlexaDialog::OnFrameKeyDown(UINT, WPARAM key, LPARAM, BOOL& handled) {
  handled = FALSE;
  if (key == VK_RETURN) OnOK();
  return 0;
}

LRESULT CPlexaDialog::OnFrameInitDialog(UINT, WPARAM, LPARAM, BOOL&) {
  ModifyStyle(kRemovedStyles | m_frame.removedStyles, kWindowEngineContent | m_frame.addedStyles);
  UiSession::Instance().SetWindowIcon(m_hWnd);
  const bool built = OnBeforeBuild() && Build();
  CenterWindow();
  OnOpened();
  // FALSE keeps the system from moving the focus that the content has just placed.
  return !built;
}

LRESULT CPlexaDialog::OnFrameClose(UINT message, WPARAM, LPARAM reason, BOOL&) {
  OnCloseRequest(message == WM_CLOSE ? reason : 0);
  return 0;
}

LRESULT CPlexaDialog::OnFrameDestroy(UINT, WPARAM, LPARAM, BOOL&) {
  m_lifetime.Renew();
  m_awaitedDialog.Forget();
  m_adviser.UnadviseAll();
  OnDestroyed();
  DetachSubclass(m_hWnd, RefuseInputOutOfUse, 0);  // So that the engine can take its own off.
  m_content = {};
  m_pResource.Release();
  return 0;
}

LRESULT CPlexaDialog::OnFrameForcedClose(UINT, WPARAM, LPARAM, BOOL& handled) {
  handled = m_frame.kind == DialogFrame::kChild;
  if (handled) Close();
  return 0;
}

LRESULT CPlexaDialog::OnFrameShow(UINT, WPARAM, LPARAM, BOOL&) {
  ShowWindow(m_hWnd, SW_SHOW);
  return 0;
}

// Showing a window, whatever asks for it, passes here.
LRESULT CPlexaDialog::OnFrameShowing(UINT message, WPARAM wParam, LPARAM lParam, BOOL& handled) {
  handled = FALSE;
  if (!MayBeShown()) KeepOffTheScreen(message, wParam, lParam);
  return 0;
}

LRESULT CPlexaDialog::OnFrameRaised(UINT message, WPARAM wParam, LPARAM lParam, BOOL& handled) {
  handled = FALSE;
  m_awaitedDialog.OnMessage(m_hWnd, message, wParam, lParam);
  return 0;
}

void CPlexaDialog::OnFinalMessage(HWND) {
  ReleaseOwner();
}

void CPlexaDialog::ReleaseOwner() {
  const HWND owner = std::exchange(m_hDisabledOwner, nullptr);
  if (!::IsWindow(owner)) return;
  DetachSubclass(owner, KeepOwnerDisabled, reinterpret_cast<UINT_PTR>(this));
  EnableWindow(owner, TRUE);
  BringWindowToTop(owner);
}
