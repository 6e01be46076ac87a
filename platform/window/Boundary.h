#pragma once

#include <windows.h>

#include <atomic>
#include <cstdio>
#include <exception>
#include <new>
#include <source_location>
#include <string_view>

// Where a stopped exception is told: the program's log, and in a test build the test that caused
// it. It is set once at start-up by a layer that can write there, and is called on whatever thread
// the exception was stopped; until it is set, only the debugger hears of it. Each module has its
// own.
using StoppedExceptionReporter = void (*)(const char* boundary, const char* what) noexcept;
inline std::atomic<StoppedExceptionReporter> g_stoppedExceptionReporter{nullptr};

inline void ReportStoppedException(const std::source_location& where, const char* what) noexcept {
  // The file's own name and the function: where a developer looks, and no more of the build's path.
  const std::string_view path = where.file_name();
  const size_t slash = path.find_last_of("/\\");
  const std::string_view file = slash == path.npos ? path : path.substr(slash + 1);
  char boundary[512];
  snprintf(boundary, sizeof boundary, "%.*s:%u, %s", static_cast<int>(file.size()), file.data(),
           static_cast<unsigned>(where.line()), where.function_name());
  OutputDebugStringA("Marvolt: an exception was stopped at a boundary: ");
  OutputDebugStringA(boundary);
  OutputDebugStringA(": ");
  OutputDebugStringA(what);
  OutputDebugStringA("\n");
  if (const StoppedExceptionReporter report = g_stoppedExceptionReporter.load()) {
    report(boundary, what);
  }
}

// No exception may cross a DLL, window-procedure or thread boundary: code on such a boundary runs
// its body through one of these. An exception that they stop is a fault, and is reported with the
// place of the call. The first returns whether the body ran to its end.
template <class Body>
bool CatchAll(Body&& body, std::source_location where = std::source_location::current()) noexcept {
  try {
    body();
    return true;
  } catch (const std::exception& error) {
    ReportStoppedException(where, error.what());
  } catch (...) {
    ReportStoppedException(where, "unknown");
  }
  return false;
}

template <class Result, class Body>
Result CatchAll(Result onException, Body&& body,
                std::source_location where = std::source_location::current()) noexcept {
  CatchAll([&] { onException = body(); }, where);
  return onException;
}

// For a body whose failure by an Expected exception is an answer, not a fault: bad outside input,
// or an allocation that may be refused. That exception yields onFailure quietly; any other is
// stopped and reported as CatchAll does.
template <class Expected, class Result, class Body>
Result CatchExpected(Result onFailure, Body&& body,
                     std::source_location where = std::source_location::current()) noexcept {
  return CatchAll(
      onFailure,
      [&]() -> Result {
        try {
          return body();
        } catch (const Expected&) {
          return onFailure;
        }
      },
      where);
}
