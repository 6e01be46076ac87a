#include "tests/support/Toolkit.h"

#include "tests/support/Test.h"
#include "ui/engine/UiEngineContext.h"
#include "ui/engine/UiThread.h"

void StartToolkit() {
  if (g_pMainThreadClub) return;
  ASSERT_TRUE(UiEngineContext::Instance().Init());
  g_pMainThreadClub = GetMainThreadClub();
  ASSERT_TRUE(StartPlexaRoot());
}

int CountLiveEngineObjects() {
  return GetExport<int()>(GetModuleHandleW(kEngineModule), "GetLiveObjectCount")();
}
