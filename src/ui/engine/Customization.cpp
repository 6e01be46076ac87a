#include "ui/engine/Customization.h"

#include "host/CustomizeCfg.h"
#include "host/Paths.h"
#include "host/system/SystemTools.h"
#include "ui/engine/Elements.h"

namespace {

constexpr int kMaxLength = 1024;
constexpr int kItemTextLength = 1028;

CString AskProxy(BOOL (STDMETHODCALLTYPE IPlexaUIProxy::*question)(wchar_t*, int)) {
  return FillText(kMaxLength, [&](wchar_t* out) {
    if (g_pPlexaUIProxy) (g_pPlexaUIProxy->*question)(out, kMaxLength);
  });
}

IOrvCustomizeItem* FindItem(const wchar_t* name) {
  IOrvCustomizine* customization = GetOrvCustomizine();
  return customization ? customization->FindItem(name) : nullptr;
}

CString GetItemText(const wchar_t* name) {
  IOrvCustomizeItem* item = FindItem(name);
  return FillText(kItemTextLength, [&](wchar_t* out) {
    if (!item || !item->GetText(out, kItemTextLength)) *out = L'\0';
  });
}

}  // namespace

CString GetCurrentThemeName() {
  return AskProxy(&IPlexaUIProxy::GetThemeName);
}

CString GetCurrentThemePath(const wchar_t* relative) {
  const CString themes = AskProxy(&IPlexaUIProxy::GetThemesFolder);
  return themes.IsEmpty() ? CString()
                          : CombinePath(CombinePath(themes, GetCurrentThemeName()), relative);
}

bool IsCustomItemShown(const wchar_t* name) {
  IOrvCustomizeItem* item = FindItem(name);
  return !item || item->IsShown();
}

int GetCustomItemNumber(const wchar_t* name) {
  IOrvCustomizeItem* item = FindItem(name);
  return item ? item->GetNumber() : 0;
}

void ApplyCustomItem(const wchar_t* name, IplexaElement* element) {
  if (!IsCustomItemShown(name)) SetElementVisible(element, FALSE);
}

CString GetSettingConfigPath() {
  const CString customized = CustomizeCfg::Instance().GetFilePath(L"setting_config");
  return customized.IsEmpty() ? GetHostSubPath(L"Config\\OrvSettingConfig.xml") : customized;
}

std::optional<CustomLink> GetCustomLink(const wchar_t* addressKey, const wchar_t* pictureKey) {
  const CustomLink link{GetItemText(addressKey), CustomizeCfg::Instance().GetFilePath(pictureKey)};
  if (link.address.Left(5).CompareNoCase(L"http:") != 0 || !FileExists(link.picture))
    return std::nullopt;
  return link;
}
