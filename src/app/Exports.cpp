#include "app/Startup.h"
#include "platform/window/Boundary.h"

// The library's only export. The launcher calls it like a WinMain, and ends with its result.
extern "C" int WINAPI AppEntry(HINSTANCE instance, HINSTANCE, const wchar_t* commandLine,
                               int showState) {
  return CatchAll(0, [&] { return RunApplication(instance, commandLine, showState); });
}
