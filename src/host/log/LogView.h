#pragma once

#include <windows.h>

#include <atomic>
#include <vector>

#include "platform/window/Handles.h"
#include "platform/window/String.h"

// The rich-edit library. Once it is loaded, log views use it; until then they set plain text.
void LoadRichEditLibrary();
void FreeRichEditLibrary();

// Shows log lines in a window. Writers only queue them; a thread of the view's own brings them to
// the window, so that logging never waits for the UI thread.
class LogView {
 public:
  ~LogView();

  // On the host's thread. Only the first host is taken.
  void Attach(HWND host);

  // Any thread.
  void Add(const CString& line);
  void Clear();
  void Disable() { m_bQueueing = false; }
  void SignalStop();

 private:
  void CreateRichEdit();
  void Run();
  void ShowInRichEdit(const CString& line);
  void ShowAsText(const CString& line);

  std::atomic<HWND> m_hHost = nullptr;
  HWND m_hRichEdit = nullptr;
  std::atomic<bool> m_bQueueing = true;
  UniqueHandle m_hStop;
  UniqueHandle m_hThread;
  CCriticalSection m_lock;  // Guards the two below.
  std::vector<CString> m_queue;
  CString m_text;
};
