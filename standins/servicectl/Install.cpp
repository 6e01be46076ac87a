#include "platform/window/File.h"
#include "platform/window/Registry.h"
#include "sdk/Installation.h"
#include "sdk/LeakLogFormat.h"
#include "standins/hostsetting/SettingsStore.h"
#include "standins/servicectl/Accounts.h"
#include "standins/servicectl/Command.h"
#include "standins/trust/Manifest.h"

namespace {

void Register(const CString& key, const wchar_t* name, const CString& value) {
  Require(WriteRegistryString(HKEY_LOCAL_MACHINE, key, name, value),
          L"cannot write to the registry; run this as an administrator");
}

void Install(const Arguments&) {
  const CString folder = GetParentPath(GetModulePath(nullptr));
  for (const wchar_t* program : {kClientAppPathsEntry, L"Marvolt.exe"}) {
    Register(CString(kAppPathsKey) + program, nullptr, CombinePath(folder, L"Marvolt.exe"));
    Register(CString(kAppPathsKey) + program, L"Path", folder);
  }
  Register(kProductKey, L"default_title", kProductTitle);
  // The interface can watch for the first record of the vulnerability log only if this exists.
  CreateDirectoryW(CombinePath(folder, LeakLogFormat::kFolder), nullptr);

  Require(WriteManifest(CombinePath(folder, kManifestName), GetParentPath(GetParentPath(folder))),
          L"cannot write the list of trusted files");
  SettingsStore().EnsureConfigKey();
  CreateFirstAccount();
}

const Command kInstall(
    L"install", L"",
    L"Registers this folder as the installation, trusts its libraries and programs as they are\r\n"
    L"    now, and creates sysadmin when there is no account.",
    Install);

}  // namespace
