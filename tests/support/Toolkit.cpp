/*
 * Brings the UI engine up for the tests, and counts windows, handles and engine objects so that
 * the stock before and after some work can be compared.
 */
#include "tests/support/Toolkit.h"

#include "tests/support/Stock.h"
#include "tests/support/Test.h"
#include "ui/engine/UiEngineContext.h"
#include "ui/engine/UiThread.h"

void StartToolkit() {
  // The pointer that is set below marks the engine as started.
  if (g_pMainThreadClub) return;
  ASSERT_TRUE(UiEngineContext::Instance().Init());
  g_pMainThreadClub = GetMainThreadClub();
  ASSERT_TRUE(StartPlexaRoot());
}

int CountLiveEngineObjects() {
  return GetExport<int()>(GetModuleHandleW(kEngineModule), "GetLiveObjectCount")();
}

namespace {

BOOL CALLBACK CountWindow(HWND, LPARAM count) {
  // The new count is not zero, which tells EnumThreadWindows to go on.
  return ++*reinterpret_cast<int*>(count);
}

}  // namespace

std::map<std::string, int> TakeWindowStock() {
  int windows = 0;
  // Gives the thread's top-level windows, not their children.
  EnumThreadWindows(GetCurrentThreadId(), CountWindow, reinterpret_cast<LPARAM>(&windows));
  return {{"handles", CountKernelHandles()},
          {"GDI objects", CountGdiObjects()},
          {"windows", windows},
          {"engine objects", CountLiveEngineObjects()}};
}
