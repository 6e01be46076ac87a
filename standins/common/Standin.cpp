#include "standins/common/Standin.h"

#include "platform/window/File.h"
#include "platform/window/Registry.h"
#include "sdk/Installation.h"

CString GetInstalledPath(const wchar_t* relative) {
  const CString folder =
      ReadRegistryString(HKEY_LOCAL_MACHINE, CString(kAppPathsKey) + kClientAppPathsEntry, L"Path");
  return folder.IsEmpty() ? CString() : CombinePath(folder, relative);
}

void SignalEvent(const wchar_t* name) {
  const UniqueHandle event(OpenEventW(EVENT_MODIFY_STATE, FALSE, name));
  if (event) SetEvent(event.get());
}

bool CopyToBuffer(const CString& text, wchar_t* buffer, int size) {
  return buffer && text.GetLength() < size && lstrcpynW(buffer, text, size);
}
