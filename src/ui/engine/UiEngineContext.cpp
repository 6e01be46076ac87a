#include "ui/engine/UiEngineContext.h"

#include <shlwapi.h>

#include "host/CustomizeCfg.h"
#include "host/Paths.h"
#include "host/loader/TrustedLoader.h"
#include "host/system/OSVersionCheck.h"
#include "ui/engine/UiThread.h"

namespace {

constexpr wchar_t kDefaultLanguage[] = L"zh-CN";
constexpr int kSmallScreenPercent = 80;

}  // namespace

UiEngineContext& UiEngineContext::Instance() {
  static UiEngineContext instance;
  return instance;
}

BOOL UiEngineContext::Init() {
  m_strInstallDir = GetInstallSubPath(nullptr);
  if (!StartEngine()) return FALSE;

  if (IsSmallScreen(GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN))) {
    auto* setStrategy =
        GetExport<SetDpiStrategyFn>(GetModuleHandleW(kEngineModule), "set_dpi_strategy");
    if (setStrategy) setStrategy(kSmallScreenPercent, kSmallScreenPercent, TRUE);
  }
  m_strUiConfigDir = ChooseUiConfigDir(m_strInstallDir);
  TakeEngineObjects();
  return m_pUiProxy != nullptr;
}

bool UiEngineContext::StartEngine() {
  const HMODULE proxy = TrustedLoadLibrary(GetPlexaUIProxyPath());
  auto* getInitializer = GetExport<GetSmartInitializerFn>(proxy, "GetSmartInitializer");
  m_pInitializer = getInitializer ? getInitializer() : nullptr;
  if (!m_pInitializer || !m_pInitializer->Initialize()) return false;

  auto* getClub =
      GetExport<GetMainThreadClubFn>(m_pInitializer->GetEngineModule(), "GetMainThreadClub");
  m_pMainThreadClub = getClub ? getClub() : nullptr;
  if (m_pMainThreadClub) m_pMainThreadClub->Init();
  return true;
}

void UiEngineContext::TakeEngineObjects() {
  m_pUiProxy = g_pPlexaUIProxy = m_pInitializer->GetUIProxy();
  m_pInitializer->GetResource(g_pPlexaResource.Put());
  m_pCustomization = m_pInitializer->GetCustomization();
  if (m_pCustomization) LoadCustomizationFile(*m_pCustomization, m_strInstallDir);
}

void UiEngineContext::ReleaseEngine() {
  // Message boxes reach the proxy through the global: it must not point at a released object.
  if (g_pPlexaUIProxy == m_pUiProxy) g_pPlexaUIProxy = nullptr;
  if (m_pUiProxy) std::exchange(m_pUiProxy, nullptr)->Release();
  m_pInitializer = nullptr;
}

void UiEngineContext::UninitMainThreadClub() {
  ShutDownUiThreadCalls();
  m_pMainThreadClub = nullptr;
}

bool UiEngineContext::IsSmallScreen(int width, int height) {
  return width < 900 || height < 600;
}

CString UiEngineContext::ChooseUiConfigDir(const CString& installDir) {
  constexpr int kMaxLength = 1020;
  const CString configured = FillText(kMaxLength, [&](wchar_t* out) {
    GetPrivateProfileStringW(L"Main", L"ConfigDir", nullptr, out, kMaxLength,
                             CombinePath(installDir, L"Config\\Base.ini"));
  });
  if (!configured.IsEmpty() && PathIsRelativeW(configured)) {
    const CString folder = CombinePath(installDir, configured);
    if (IsThemePathOrExists(folder)) return folder;
  }
  return CombinePath(installDir, L"Config\\newui");
}

CString UiEngineContext::GetUiFilePath(const wchar_t* relative) const {
  constexpr int kMaxLength = 1024;
  const CString root = FillText(kMaxLength, [&](wchar_t* out) {
    if (m_pUiProxy) m_pUiProxy->GetUiRoot(out, kMaxLength);
  });
  return root.IsEmpty() ? CString(relative) : CombinePath(root, relative);
}

BOOL UiEngineContext::IsModuleEnabled(const CString& moduleName) const {
  return moduleName.IsEmpty() || IsModuleSwitchedOn(moduleName);
}

CString UiEngineContext::GetLocalizedName(const CString& name) const {
  static const CString language = ReadLanguage().MakeUpper();
  return language.CompareNoCase(kDefaultLanguage) == 0 ? name : name + L"_" + language;
}

CString UiEngineContext::ReadLanguage() const {
  constexpr int kMaxLength = 100;
  if (m_strInstallDir.IsEmpty()) return kDefaultLanguage;
  return FillText(kMaxLength, [&](wchar_t* out) {
    GetPrivateProfileStringW(L"Main", L"Language", kDefaultLanguage, out, kMaxLength,
                             CombinePath(m_strInstallDir, L"i18n\\i18n.ini"));
  });
}

BOOL IsThemePathOrExists(const wchar_t* path) {
  return path && (UpperCaseEngineText(path).Find(L"\\THEMES\\") >= 0 || PathFileExistsW(path));
}

CString CopyEngineText(const wchar_t* text) {
  constexpr size_t kBufferLength = 1028;
  return CString(std::wstring_view(text ? text : L"").substr(0, kBufferLength - 1));
}

CString UpperCaseEngineText(const wchar_t* text) {
  return CopyEngineText(text).MakeUpper();
}
