#include "host/log/LogView.h"

#include <richedit.h>

#include <mutex>

#include "host/Paths.h"
#include "host/loader/TrustedLoader.h"
#include "platform/window/Thread.h"

namespace {

constexpr DWORD kRefreshMs = 100;
constexpr int kMaxTextLength = 16384;
constexpr int kMaxRichEditLines = 512;
constexpr int kMargin = 3;

HMODULE g_hRichEditLibrary = nullptr;

}  // namespace

void LoadRichEditLibrary() {
  if (g_hRichEditLibrary) return;
  // By its full path, so that a file of that name in the current folder is never taken for it.
  g_hRichEditLibrary = LoadThroughModuleLoader(GetSystemSubPath(L"RICHED20.DLL"));
}

void FreeRichEditLibrary() {
  if (g_hRichEditLibrary) FreeLibrary(std::exchange(g_hRichEditLibrary, nullptr));
}

LogView::~LogView() {
  SignalStop();
  // At process exit the thread is gone already and this returns at once.
  if (m_hThread) WaitAnsweringSentMessages(m_hThread.get(), INFINITE);
}

void LogView::Attach(HWND host) {
  if (m_hHost || !host) return;
  m_hStop = CreateManualResetEvent();
  if (!m_hStop) return;

  m_hHost = host;
  if (g_hRichEditLibrary) CreateRichEdit();
  m_hThread = StartThread([this] { Run(); });
  if (!m_hThread) Disable();
}

void LogView::CreateRichEdit() {
  constexpr DWORD kStyle =
      WS_CHILD | WS_VISIBLE | WS_VSCROLL | WS_HSCROLL | ES_NOHIDESEL | ES_MULTILINE;
  RECT area{};
  GetClientRect(m_hHost, &area);
  m_hRichEdit = CreateWindowExW(WS_EX_STATICEDGE, RICHEDIT_CLASSW, nullptr, kStyle, 0, 0,
                                area.right, area.bottom, m_hHost, nullptr, nullptr, nullptr);
  if (!m_hRichEdit) return;

  SendMessageW(m_hRichEdit, EM_SETMARGINS, EC_LEFTMARGIN | EC_RIGHTMARGIN,
               MAKELPARAM(kMargin, kMargin));
  SendMessageW(m_hRichEdit, WM_SETFONT, SendMessageW(m_hHost, WM_GETFONT, 0, 0), TRUE);
  SendMessageW(m_hRichEdit, EM_SETBKGNDCOLOR, FALSE, GetSysColor(COLOR_BTNFACE));
  SendMessageW(m_hRichEdit, EM_AUTOURLDETECT, FALSE, 0);
}

void LogView::Add(const CString& line) {
  if (!m_hHost || !m_bQueueing) return;
  const std::scoped_lock lock(m_lock);
  m_queue.push_back(line.Left(kMaxTextLength - 1));
}

void LogView::Clear() {
  if (!m_hHost) return;
  {
    const std::scoped_lock lock(m_lock);
    m_text.Empty();
  }
  SetWindowTextW(m_hRichEdit ? m_hRichEdit : m_hHost.load(), L"");
}

void LogView::SignalStop() {
  Disable();
  if (m_hStop) SetEvent(m_hStop.get());
}

void LogView::Run() {
  while (WaitForSingleObject(m_hStop.get(), kRefreshMs) == WAIT_TIMEOUT) {
    std::vector<CString> lines;
    {
      const std::scoped_lock lock(m_lock);
      lines.swap(m_queue);
    }
    for (const CString& line : lines) {
      if (!m_bQueueing) break;
      m_hRichEdit ? ShowInRichEdit(line) : ShowAsText(line);
    }
  }
}

void LogView::ShowInRichEdit(const CString& line) {
  if (!IsWindow(m_hRichEdit)) return;
  if (SendMessageW(m_hRichEdit, EM_GETLINECOUNT, 0, 0) > kMaxRichEditLines) Clear();

  const CString text = line + L"\r\n";
  SendMessageW(m_hRichEdit, EM_SETSEL, INT_MAX, INT_MAX);
  SendMessageW(m_hRichEdit, EM_REPLACESEL, FALSE, reinterpret_cast<LPARAM>(text.GetString()));
}

void LogView::ShowAsText(const CString& line) {
  CString text;
  {
    const std::scoped_lock lock(m_lock);
    if (m_text.GetLength() + line.GetLength() >= kMaxTextLength) {
      m_text = L"== too long(>16K), auto truncated by UI ==\r\n";
    }
    text = m_text += line + L"\r\n";
  }
  // Someone who has scrolled down is reading; leave the text alone until they are back.
  if (GetScrollPos(m_hHost, SB_VERT) == 0) SetWindowTextW(m_hHost, text);
}
