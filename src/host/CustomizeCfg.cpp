#include "host/CustomizeCfg.h"

#include <shlwapi.h>

#include "host/Paths.h"
#include "host/Singleton.h"
#include "platform/window/Registry.h"
#include "sdk/Installation.h"

namespace {

constexpr int kMaxLength = MAX_PATH - 1;

CString BelowFolder(const CString& folder, const wchar_t* relative) {
  return folder.IsEmpty() ? CString() : folder + L"\\" + relative;
}

}  // namespace

IOrvCustomizine* GetOrvCustomizine() {
  static IOrvCustomizine* cached = nullptr;
  if (!cached) {
    auto* get = GetExport<GetOrvCustomizineFn>(GetModuleHandleW(kProxyModule), "GetOrvCustomizine");
    if (get) cached = get();
  }
  return cached;
}

void LoadCustomizationFile(IOrvCustomizine& customization, const CString& installDir) {
  const CString file = BelowFolder(installDir, L"Config\\CustomizeCfg_10_ent.xml");
  customization.Load(PathFileExistsW(file) ? file.GetString() : nullptr);
}

CString GetDefaultTitle() {
  return ReadRegistryString(HKEY_LOCAL_MACHINE, kProductKey, L"default_title");
}

CString GetDefaultLogoPath() {
  return BelowFolder(ReadAppPathsInstallDir(), L"Config\\newui\\themes\\default\\mainlogo.ico");
}

CustomizeCfg& CustomizeCfg::Instance() {
  return Singleton<CustomizeCfg>::Instance();
}

void CustomizeCfg::Load() {
  m_pCustomization = GetOrvCustomizine();
  if (m_pCustomization) LoadCustomizationFile(*m_pCustomization, ReadAppPathsInstallDir());
}

CString CustomizeCfg::GetFilePath(const wchar_t* key) const {
  return FillText(kMaxLength, [&](wchar_t* out) {
    if (!m_pCustomization || !m_pCustomization->GetFilePath(key, out, kMaxLength, 0)) *out = L'\0';
  });
}

CString CustomizeCfg::GetText(const wchar_t* key) const {
  IOrvCustomizeItem* item = m_pCustomization ? m_pCustomization->FindItem(key) : nullptr;
  return FillText(kMaxLength, [&](wchar_t* out) {
    if (!item || !item->GetText(out, kMaxLength)) *out = L'\0';
  });
}

CString CustomizeCfg::GetMainTitle() const {
  const CString title = GetText(L"safemain_title");
  return title.IsEmpty() ? GetDefaultTitle() : title;
}

CString CustomizeCfg::GetMainLogo() const {
  const CString logo = GetFilePath(L"main_logo");
  return !logo.IsEmpty() && PathFileExistsW(logo) ? logo : GetDefaultLogoPath();
}
