#include "host/log/MyLog.h"

#include <shlobj.h>

#include <mutex>

#include "platform/window/Boundary.h"
#include "platform/window/File.h"
#include "platform/window/Registry.h"
#include "sdk/Installation.h"

MyLog g_log;

namespace {

constexpr std::string_view kByteOrderMark = "\xFF\xFE";
constexpr DWORD kMaxLogSize = 0x100000;
// The log is written by an elevated process in a folder that every user can add to; everyone may
// read it, and only the system and the administrators change it.
constexpr wchar_t kLogFolderAccess[] = L"D:P(A;OICI;FA;;;SY)(A;OICI;FA;;;BA)(A;OICI;FRFX;;;BU)";

const wchar_t* GetLevelName(int level) {
  if (level < kLogTrace) return L"error";
  return level == kLogTrace ? L"trace" : L"debug";
}

}  // namespace

BOOL MyLog::Open(const wchar_t* path, BOOL append, BOOL writePrefix, BOOL flushEachLine) {
  const std::scoped_lock lock(m_lineLock);
  m_bFlushEachLine = flushEachLine;
  m_bWritePrefix = writePrefix;
  if (!path) return TRUE;

  m_hFile.reset();  // Or its share mode would keep us out of our own file.
  // Opened, not created anew, so that nothing is emptied before it is known to be our own file.
  m_hFile = OpenOwnFile(path, GENERIC_WRITE, FILE_SHARE_READ, OPEN_ALWAYS);
  if (!m_hFile) return FALSE;

  if (!append) SetEndOfFile(m_hFile.get());
  if (SetFilePointer(m_hFile.get(), 0, nullptr, FILE_END) == 0) {
    WriteAll(m_hFile.get(), kByteOrderMark);
  }
  return TRUE;
}

BOOL MyLog::Log(int level, const wchar_t* format, ...) {
  if (level > m_maxLevel || !format || !m_bEnabled) return FALSE;

  CString message;
  va_list args;
  va_start(args, format);
  message.FormatV(format, args);
  va_end(args);

  const std::scoped_lock lock(m_lineLock);
  SYSTEMTIME now;
  GetLocalTime(&now);
  const CString time =
      FormatText(L"%02d:%02d:%02d:%03d", now.wHour, now.wMinute, now.wSecond, now.wMilliseconds);
  const CString prefix =
      FormatText(L"%04d-%02d-%02d %s [%d-%d][%s] ", now.wYear, now.wMonth, now.wDay, time,
                 GetCurrentProcessId(), GetCurrentThreadId(), GetLevelName(level));

  if (m_hFile) WriteToFile((m_bWritePrefix ? prefix + message : message) + L"\r\n");
  if (m_bDebuggerOutput) OutputDebugStringW(message + L"\n");
  m_view.Add(m_bWritePrefix ? time + L" " + message : message);
  return TRUE;
}

void MyLog::WriteToFile(const CString& line) {
  if (m_maxSize != 0 && GetFileSize(m_hFile.get(), nullptr) > m_maxSize) {
    SetFilePointer(m_hFile.get(), kByteOrderMark.size(), nullptr, FILE_BEGIN);
    SetEndOfFile(m_hFile.get());
  }
  WriteAll(m_hFile.get(),
           {reinterpret_cast<const char*>(line.GetString()), line.View().size() * sizeof(wchar_t)});
  if (m_bFlushEachLine) Flush();
}

void MyLog::Flush() {
  const std::scoped_lock lock(m_lineLock);
  if (m_hFile) FlushFileBuffers(m_hFile.get());
}

void MyLog::Close() {
  const std::scoped_lock lock(m_lineLock);
  Flush();
  m_hFile.reset();
  m_view.SignalStop();
}

void OpenProgramLog() {
  wchar_t commonData[MAX_PATH] = {};
  if (!SHGetSpecialFolderPathW(nullptr, commonData, CSIDL_COMMON_APPDATA, TRUE)) return;

  const CString folder = CombinePath(commonData, L"OrvBrannoc6");
  if (EnsureOwnFolder(folder, kLogFolderAccess)) {
    g_log.Open(CombinePath(folder, L"Marvolt.exe.log"), TRUE, TRUE, FALSE);
  }
  g_log.SetMaxSize(kMaxLogSize);
  g_log.SetEnabled(TRUE);

  HKEY created = nullptr;
  RegCreateKeyExW(HKEY_LOCAL_MACHINE, kProductKey, 0, nullptr, 0, KEY_READ, nullptr, &created,
                  nullptr);
  const UniqueKey key(created);
  const auto level = key ? ReadRegistryDword(key.get(), nullptr, L"ShowClient") : std::nullopt;
  g_log.SetMaxLevel(static_cast<int>(level.value_or(kLogTrace)));

  StoppedExceptionReporter none = nullptr;
  g_stoppedExceptionReporter.compare_exchange_strong(none, LogStoppedException);
}

void LogStoppedException(const char* boundary, const char* what) noexcept {
  // Not through a boundary of its own: a line that cannot be written must not report itself again.
  try {
    g_log.Log(kLogError, L"[边界]拦截到异常, 位置:%hs, 原因:%hs", boundary, what);
  } catch (...) {
  }
}
