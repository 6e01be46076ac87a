#include "mainwnd/status/MainTipsWnd.h"

#include "host/IpcUserHolder.h"
#include "mainwnd/status/ServerAddress.h"
#include "platform/window/Thread.h"
#include "res/resource.h"
#include "ui/engine/UiThread.h"
#include "update/button/UpdateButtonCtrl.h"
#include "update/dialog/UpdateDlg.h"
#include "update/version/UpdateVerInfo.h"

namespace {

enum ElementId { kHintLine = 1067, kStateLine = 1068, kLibraryLine = 1069 };

constexpr DWORD kPollIntervalMs = 60000;
constexpr DWORD kStopWaitMs = 3000;

// A state line that would widen the window by more than this is confined instead.
constexpr SIZE kMaxGrowth = {380, 3};
constexpr int kGapBeforeHint = 5;

constexpr UINT kFadeStepMs = 10;
constexpr int kFadeStep = 20;
constexpr int kOpaque = 255;

SIZE GetSize(IplexaElement* element) {
  const RECT rect = GetElementRect(element);
  return {rect.right - rect.left, rect.bottom - rect.top};
}

void SetSize(IplexaElement* element, SIZE size) {
  const RECT rect = GetElementRect(element);
  SetElementRect(element, {rect.left, rect.top, rect.left + size.cx, rect.top + size.cy});
}

SIZE operator+(SIZE size, SIZE more) {
  return {size.cx + more.cx, size.cy + more.cy};
}

}  // namespace

CString ReadNarrowReply(const IpcReply& reply) {
  const std::string_view bytes(reinterpret_cast<const char*>(reply.text), sizeof reply.text);
  return FromMultiByte(bytes.substr(0, bytes.find('\0')), CP_THREAD_ACP);
}

CMainTipsWnd* CMainTipsWnd::GetInstance() {
  static CMainTipsWnd instance;
  return &instance;
}

BOOL CMainTipsWnd::InitElements() {
  m_pLibraryLine = GetElementById(m_pRoot, kLibraryLine);
  m_pStateLine = GetElementById<Iplexa>(m_pRoot, kStateLine);
  m_pHintLine = GetElementById(m_pRoot, kHintLine, false);
  if (!m_pLibraryLine || !m_pStateLine || !m_pHintLine) return FALSE;

  m_baseTextSize = GetSize(m_pStateLine);
  m_baseRootSize = GetSize(m_pRoot);
  RefreshText();
  return TRUE;
}

void CMainTipsWnd::Destroy() {
  DismissPollThread();
  TimeMgr::GetInstance()->KillTimer(std::exchange(m_nTimerId, 0));
  m_state = kConnecting;
  m_pLibraryLine.Release();
  m_pStateLine.Release();
  m_pHintLine.Release();
  ReleaseRoot();
}

void CMainTipsWnd::RefreshText() {
  if (!m_pStateLine) return;
  const CString date = CUpdateVerInfo::GetInstance()->GetVirusLibDate(TRUE);
  SetTexts(m_resources.FormatString(L"IDS_TROJAN_LIB", date), GetStateLine(),
           m_resources.GetString(L"IDS_TIPS_INFO"));
}

CString CMainTipsWnd::GetStateLine() const {
  switch (m_state) {
    case kConnecting:
      return m_resources.GetString(L"IDS_CONNECT_ING");
    case kConnected:
      return m_resources.GetString(L"IDS_CONNECT_SUCCESS") + L"：" + GetServerHost();
    case kNotConnected:
      return m_resources.GetString(L"IDS_CONNECT_FAILED") + L"：" + GetServerHost();
    case kQueryFailed:
      return LoadText(IDS_QUERY_CONNECTION_FAILED);
  }
  return {};
}

void CMainTipsWnd::SetTexts(const CString& library, const CString& state, const CString& hint) {
  m_pStateLine->ModifyStyleEx(0, kTextWordBreak);
  m_pStateLine->SetNotify(TRUE);
  SetSize(m_pStateLine, m_baseTextSize);

  SetElementText(m_pLibraryLine, library);
  SetElementText(m_pStateLine, state);
  SetElementText(m_pHintLine, hint);
  Relayout();
}

// Fits the window to the state line, which the engine has sized to its text.
void CMainTipsWnd::Relayout() {
  const SIZE text = GetSize(m_pStateLine);
  SIZE growth = {std::max(text.cx - m_baseTextSize.cx, 0L),
                 std::max(text.cy - m_baseTextSize.cy, 0L)};
  if (growth.cx > kMaxGrowth.cx) {
    growth = kMaxGrowth;
    m_pStateLine->SetNotify(FALSE);
    m_pStateLine->ModifyStyleEx(kTextWordBreak, 0);
    SetSize(m_pStateLine, m_baseTextSize + growth);
  }
  SetSize(m_pRoot, m_baseRootSize + growth);

  const RECT line = GetElementRect(m_pStateLine);
  const LONG top = line.bottom + kGapBeforeHint;
  SetElementRect(m_pHintLine,
                 {line.left, top, line.left + m_baseTextSize.cx, top + m_baseTextSize.cy});
}

void CMainTipsWnd::Grow(int dx, int dy) {
  const SIZE growth = {dx, dy};
  for (IplexaElement* element :
       std::initializer_list<IplexaElement*>{m_pRoot, m_pLibraryLine, m_pStateLine}) {
    SetSize(element, GetSize(element) + growth);
  }
  m_baseRootSize = m_baseRootSize + growth;
  m_baseTextSize = m_baseTextSize + growth;
}

void CMainTipsWnd::SetConnectState(CONNECT_SERVER_STATE state) {
  SendToUiThread(m_lifetime, [&] {
    m_state = state;
    RefreshText();
    UpdateButtonCtrl::GetInstance()->SetConnectIcon(state == kConnected);
  });
}

void CMainTipsWnd::StartPollThread() {
  m_pPollEvents = std::make_shared<PollEvents>();
  m_hPollThread = StartThread([this, events = m_pPollEvents] {
    const HANDLE waits[] = {events->stop.get(), events->wake.get()};
    for (DWORD woken = WAIT_TIMEOUT; woken == WAIT_TIMEOUT || woken == WAIT_OBJECT_0 + 1;) {
      CatchAll([this] { Poll(); });
      woken = WaitForMultipleObjects(2, waits, FALSE, kPollIntervalMs);
    }
  });
}

// On the poll thread.
void CMainTipsWnd::Poll() {
  IpcUserHolder& agent = IpcUserHolder::Instance();
  IpcReply reply;
  const bool ready = agent.LoadIpcUser();

  CONNECT_SERVER_STATE state = kQueryFailed;
  if (ready && SUCCEEDED(agent.QueryProp(kIpcPropConnected, &reply))) {
    state = _wtoi(reply.text) != 0 ? kConnected : kNotConnected;
  }

  if (ready && SUCCEEDED(agent.QueryProp(kIpcPropPolicyTime, &reply))) {
    CUpdateDlg::GetInstance()->SetPolicyState(PolicyUpdateState::kQueried, ReadNarrowReply(reply));
  } else {
    CUpdateDlg::GetInstance()->SetPolicyState(PolicyUpdateState::kQueryFailed, L"");
  }
  if (state != m_state) SetConnectState(state);
}

void CMainTipsWnd::WakePollThread() {
  if (m_pPollEvents) SetEvent(m_pPollEvents->wake.get());
}

void CMainTipsWnd::StopPollThread() {
  if (const UniqueHandle thread = DismissPollThread()) {
    WaitAnsweringSentMessages(thread.get(), kStopWaitMs);
  }
}

UniqueHandle CMainTipsWnd::DismissPollThread() {
  if (const auto events = std::exchange(m_pPollEvents, nullptr)) SetEvent(events->stop.get());
  return std::move(m_hPollThread);
}

void CMainTipsWnd::FadeIn() {
  if (!m_pRoot) return;
  SetElementVisible(m_pRoot, TRUE);
  m_pRoot->SetAlpha(0);
  if (m_nTimerId == 0) m_nTimerId = TimeMgr::GetInstance()->SetTimer(kFadeStepMs, this);
}

void CMainTipsWnd::OnTimeMgrTimer() {
  int alpha = kOpaque;
  m_pRoot->GetAlpha(&alpha);
  alpha = std::min(alpha + kFadeStep, kOpaque);
  if (alpha == kOpaque) TimeMgr::GetInstance()->KillTimer(std::exchange(m_nTimerId, 0));
  m_pRoot->SetAlpha(alpha);
  RedrawElement(m_pRoot);
}
