// The diagnostic log: one UTF-16 file for the process. Lines may be written from any thread; the
// settings are made at start-up, before other threads exist.
#pragma once

#include <windows.h>

#include <unknwn.h>

#include "host/log/LogView.h"
#include "platform/window/Handles.h"
#include "platform/window/String.h"

constexpr int kLogError = -1;
constexpr int kLogTrace = 0;
constexpr int kLogDebug = 1;

struct ISimpleLog : IUnknown {
  virtual BOOL Open(const wchar_t* path, BOOL append, BOOL writePrefix, BOOL flushEachLine) = 0;
  // A file that has grown past this is emptied; 0 is no limit.
  virtual void SetMaxSize(DWORD bytes) = 0;
  // FALSE when the line was skipped. A file that cannot be written is not an error.
  virtual BOOL Log(int level, const wchar_t* format, ...) = 0;
};

class MyLog final : public ISimpleLog {
 public:
  STDMETHODIMP QueryInterface(REFIID, void**) override { return E_NOTIMPL; }
  STDMETHODIMP_(ULONG) AddRef() override { return 0; }
  STDMETHODIMP_(ULONG) Release() override { return 0; }

  BOOL Open(const wchar_t* path, BOOL append, BOOL writePrefix, BOOL flushEachLine) override;
  void SetMaxSize(DWORD bytes) override { m_maxSize = bytes; }
  BOOL Log(int level, const wchar_t* format, ...) override;

  void SetEnabled(BOOL enabled) { m_bEnabled = enabled; }
  void SetMaxLevel(int level) { m_maxLevel = level; }
  void Flush();
  void Close();

  // Kept for the interface: nothing in the program calls these.
  void SetDebuggerOutput(BOOL on) { m_bDebuggerOutput = on; }
  // Also shows the lines in a window of the caller's.
  void AttachView(HWND host) { m_view.Attach(host); }
  void DisableView() { m_view.Disable(); }
  void ClearView() { m_view.Clear(); }

 private:
  void WriteToFile(const CString& line);

  CCriticalSection m_lineLock;
  UniqueHandle m_hFile;
  bool m_bFlushEachLine = false;
  bool m_bWritePrefix = true;
  bool m_bEnabled = true;
  bool m_bDebuggerOutput = false;
  DWORD m_maxSize = 0;
  int m_maxLevel = kLogError;
  LogView m_view;
};

extern MyLog g_log;

// Opens g_log in the common application data, at the level that the registry asks for, and has
// the exceptions stopped at our boundaries written there unless another reporter was set first.
void OpenProgramLog();

// Writes one stopped exception as an error line; any thread.
void LogStoppedException(const char* boundary, const char* what) noexcept;

// The usual way to write a line; a CString may be passed for %s. Text from outside belongs in an
// argument, never in the format.
template <class... Args>
void LogTrace(const wchar_t* format, const Args&... args) {
  g_log.Log(kLogTrace, format, PrintfArg(args)...);
}
