// CrashReport.dll: notes an unhandled exception in CrashReport.txt beside itself, and sends it
// nowhere.
#include <shlwapi.h>

#include "platform/window/File.h"
#include "standins/common/Standin.h"

namespace {

wchar_t g_reportPath[MAX_PATH];
LPTOP_LEVEL_EXCEPTION_FILTER g_previousFilter = nullptr;

// The heap may be what is broken, so this allocates nothing.
LONG WINAPI NoteCrash(EXCEPTION_POINTERS* exception) {
  const EXCEPTION_RECORD& record = *exception->ExceptionRecord;
  SYSTEMTIME now;
  GetLocalTime(&now);
  char line[128];
  wsprintfA(line, "%04d-%02d-%02d %02d:%02d:%02d exception %08lX at %p\r\n", now.wYear, now.wMonth,
            now.wDay, now.wHour, now.wMinute, now.wSecond, record.ExceptionCode,
            record.ExceptionAddress);
  const UniqueHandle file =
      OpenFileHandle(g_reportPath, FILE_APPEND_DATA, FILE_SHARE_READ, OPEN_ALWAYS);
  if (file) WriteAll(file.get(), line);
  return g_previousFilter ? g_previousFilter(exception) : EXCEPTION_CONTINUE_SEARCH;
}

}  // namespace

STANDIN_EXPORT void Initialize(const wchar_t* ownPath) {
  if (*g_reportPath || !lstrcpynW(g_reportPath, ownPath, MAX_PATH)) return;
  PathRenameExtensionW(g_reportPath, L".txt");
  g_previousFilter = SetUnhandledExceptionFilter(NoteCrash);
}

STANDIN_EXPORT void OnExiting(const wchar_t*) {
  // A filter that the program has set since stays in force.
  const LPTOP_LEVEL_EXCEPTION_FILTER current = SetUnhandledExceptionFilter(g_previousFilter);
  if (current != NoteCrash) SetUnhandledExceptionFilter(current);
}
