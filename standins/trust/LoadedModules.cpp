#include "standins/trust/LoadedModules.h"

#include <shlwapi.h>
#include <winternl.h>

#include <algorithm>
#include <mutex>
#include <vector>

#include "platform/window/File.h"

namespace {

struct VerifiedModule {
  HMODULE module;
  FileIdentity file;
};

// The system's notice of a loaded or unloaded library.
struct DllNotice {
  ULONG flags;
  const UNICODE_STRING* fullName;
  const UNICODE_STRING* baseName;
  void* base;
  ULONG size;
};
constexpr ULONG kDllUnloaded = 2;
using DllNoticeFn = void NTAPI(ULONG reason, const DllNotice* notice, void* context);
using RegisterFn = LONG NTAPI(ULONG flags, DllNoticeFn* callback, void* context, void** cookie);
using UnregisterFn = LONG NTAPI(void* cookie);

// The notes, and the system's promise to say when a module goes. The callback runs under the
// loader's lock, so nothing that holds `lock` calls into the loader.
class VerifiedModules {
 public:
  static VerifiedModules& Instance() {
    static VerifiedModules instance;
    return instance;
  }

  bool IsWatching() const { return m_cookie != nullptr; }

  void Add(const VerifiedModule& entry) {
    const std::scoped_lock hold(m_lock);
    std::erase_if(m_modules, [&](const VerifiedModule& old) { return old.module == entry.module; });
    m_modules.push_back(entry);
  }

  bool Has(HMODULE module, const FileIdentity& file) {
    const std::scoped_lock hold(m_lock);
    return std::ranges::any_of(m_modules, [&](const VerifiedModule& entry) {
      return entry.module == module && entry.file == file;
    });
  }

 private:
  VerifiedModules() {
    const HMODULE ntdll = GetModuleHandleW(L"ntdll.dll");
    auto* const subscribe = GetExport<RegisterFn>(ntdll, "LdrRegisterDllNotification");
    m_unsubscribe = GetExport<UnregisterFn>(ntdll, "LdrUnregisterDllNotification");
    if (subscribe && m_unsubscribe && subscribe(0, &OnNotice, this, &m_cookie) < 0)
      m_cookie = nullptr;
  }
  // This library can be unloaded before the process ends.
  ~VerifiedModules() {
    if (m_cookie) m_unsubscribe(m_cookie);
  }

  static void NTAPI OnNotice(ULONG reason, const DllNotice* notice, void* context) {
    if (reason != kDllUnloaded) return;
    auto* const self = static_cast<VerifiedModules*>(context);
    const std::scoped_lock hold(self->m_lock);
    std::erase_if(self->m_modules, [&](const VerifiedModule& entry) {
      return entry.module == static_cast<HMODULE>(notice->base);
    });
  }

  CCriticalSection m_lock;
  std::vector<VerifiedModule> m_modules;
  UnregisterFn* m_unsubscribe = nullptr;
  void* m_cookie = nullptr;
};

struct ApprovedLibrary {
  CString path;
  UniqueHandle file;
};

class ApprovedSlot {
 public:
  static ApprovedSlot& Instance() {
    static ApprovedSlot instance;
    return instance;
  }

  ApprovedLibrary Exchange(ApprovedLibrary next) {
    const std::scoped_lock hold(m_lock);
    return std::exchange(m_library, std::move(next));
  }

 private:
  CCriticalSection m_lock;
  ApprovedLibrary m_library;
};

// One spelling for a full path in any letter case or with "..".
CString Canonical(const wchar_t* path) {
  return CombinePath(path, nullptr).MakeLower();
}

}  // namespace

bool GetFileIdentity(HANDLE file, FileIdentity* out) {
  BY_HANDLE_FILE_INFORMATION information;
  if (!GetFileInformationByHandle(file, &information)) return false;
  *out = {information.dwVolumeSerialNumber, information.nFileIndexHigh, information.nFileIndexLow};
  return true;
}

void NoteVerifiedModule(HMODULE module, const FileIdentity& file) {
  VerifiedModules& modules = VerifiedModules::Instance();
  if (module && modules.IsWatching()) modules.Add({module, file});
}

HMODULE ReferenceVerifiedModule(const wchar_t* path) {
  HMODULE module = nullptr;
  if (!path || !GetModuleHandleExW(0, path, &module)) return nullptr;
  // Held, the module cannot go, and with it its note, while the file is compared.
  UniqueModule held(module);
  const UniqueHandle file = OpenFileHandle(path, FILE_READ_ATTRIBUTES,
                                           FILE_SHARE_READ | FILE_SHARE_DELETE, OPEN_EXISTING);
  FileIdentity identity;
  const bool same = file && GetFileIdentity(file.get(), &identity) &&
                    VerifiedModules::Instance().Has(module, identity);
  return same ? held.release() : nullptr;
}

void KeepApprovedLibrary(const wchar_t* path, UniqueHandle file) {
  if (!path || !file || !PathMatchSpecW(path, L"*.dll")) return;
  ApprovedSlot::Instance().Exchange({Canonical(path), std::move(file)});
}

void ForgetApprovedLibrary() {
  ApprovedSlot::Instance().Exchange({});
}

UniqueHandle TakeApprovedLibrary(const wchar_t* path) {
  ApprovedLibrary kept = ApprovedSlot::Instance().Exchange({});
  return path && kept.file && kept.path == Canonical(path) ? std::move(kept.file) : UniqueHandle();
}
