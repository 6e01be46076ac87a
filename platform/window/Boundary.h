#pragma once

#include <windows.h>

#include <exception>

inline void ReportStoppedException(const char* what) noexcept {
  OutputDebugStringA("Marvolt: an exception was stopped at a boundary: ");
  OutputDebugStringA(what);
  OutputDebugStringA("\n");
}

// No exception may cross a DLL, window-procedure or thread boundary: code on such a boundary runs
// its body through one of these. The first returns whether the body ran to its end.
template <class Body>
bool CatchAll(Body&& body) noexcept {
  try {
    body();
    return true;
  } catch (const std::exception& error) {
    ReportStoppedException(error.what());
  } catch (...) {
    ReportStoppedException("unknown");
  }
  return false;
}

template <class Result, class Body>
Result CatchAll(Result onException, Body&& body) noexcept {
  CatchAll([&] { onException = body(); });
  return onException;
}
