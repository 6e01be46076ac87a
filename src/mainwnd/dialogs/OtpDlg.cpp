#include "mainwnd/dialogs/OtpDlg.h"

#include <cstring>

#include "host/log/MyLog.h"
#include "res/resource.h"

namespace {

constexpr int kTitleId = 2021;
constexpr int kCloseButtonId = 2051;
constexpr int kCopyButtonId = 2052;
constexpr int kCodeId = 2053;

constexpr int kCodeCapacity = 30;

// The clipboard is open.
bool PutOnClipboard(const CString& text) {
  const size_t size = (text.View().size() + 1) * sizeof(wchar_t);
  Unique<HGLOBAL, &GlobalFree> block(GlobalAlloc(GMEM_MOVEABLE, size));
  void* bytes = block ? GlobalLock(block.get()) : nullptr;
  if (!bytes) {
    LogTrace(L"分配全局内存出错！");
    return false;
  }
  std::memcpy(bytes, text.GetString(), size);
  GlobalUnlock(block.get());
  if (!SetClipboardData(CF_UNICODETEXT, block.get())) return false;
  block.release();  // The clipboard's from here on.
  return true;
}

}  // namespace

UniqueSubInterface<IOtpVerifier> GetOtpVerifier(IHostSetting* settings) {
  auto verifier = GetSubInterface<IOtpVerifier>(settings);
  if (!verifier) LogTrace(L"获取动态密码OTP接口失败！");
  return verifier;
}

COtpDlg& COtpDlg::GetInstance() {
  static COtpDlg instance;
  return instance;
}

COtpDlg::COtpDlg()
    : CPlexaDialog({IDD_ABOUT_OR_OTP, L"OtpDlg.xml", DialogFrame::kTopLevel, kShowOnly}) {}

bool COtpDlg::OnBeforeBuild() {
  const bool loaded = LoadHostSetting(&HostSettingHolder::Instance());
  m_pHostSetting = loaded ? dynamic_cast<IHostSetting3*>(GetHostSetting()) : nullptr;
  m_pOtpVerifier = m_pHostSetting ? GetOtpVerifier(m_pHostSetting) : nullptr;
  return m_pOtpVerifier != nullptr;
}

bool COtpDlg::BindElements() {
  const auto verifier = std::move(m_pOtpVerifier);
  SetProductTitle(kTitleId, LoadText(IDS_OTP));
  if (!HasElements({kTitleId, kCloseButtonId, kCopyButtonId, kCodeId})) return false;
  // The first password comes from the provider that the opening found, and only when it says so.
  if (verifier) ShowCode(*verifier, true);
  FindAndAdvise(kCloseButtonId);
  FindAndAdvise(kCopyButtonId);
  return true;
}

UINT COtpDlg::OnElementClick(int id, IDispatch*) {
  if (id == kCloseButtonId) Close();
  return id == kCopyButtonId && !OnCopyCode();
}

LRESULT COtpDlg::OnRefreshCode(UINT, WPARAM, LPARAM, BOOL&) {
  const auto verifier = m_pHostSetting ? GetOtpVerifier(m_pHostSetting) : nullptr;
  return verifier && ShowCode(*verifier, false) ? 0 : 1;
}

// With `trustResult` a code is shown only when the provider answers that it gave one.
bool COtpDlg::ShowCode(IOtpVerifier& verifier, bool trustResult) {
  const auto element = Find(kCodeId);
  if (!element) return false;

  BOOL gave = FALSE;
  const CString code =
      FillText(kCodeCapacity, [&](wchar_t* out) { gave = verifier.GetCode(out, kCodeCapacity); });
  if ((gave || !trustResult) && !code.IsEmpty()) SetElementText(element, code);
  return true;
}

bool COtpDlg::OnCopyCode() {
  const CString code = GetElementText(Find(kCodeId));
  // With an owner: Windows refuses data for a clipboard that was emptied by nobody.
  const bool opened = OpenClipboard(m_hWnd);
  const ScopeExit close([&] {
    if (opened) CloseClipboard();
  });
  if (!opened || !EmptyClipboard()) {
    LogTrace(L"打开或清空剪切板出错！");
    return false;
  }
  return !code.IsEmpty() && PutOnClipboard(code);
}
