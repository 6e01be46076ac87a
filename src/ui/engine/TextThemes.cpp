#include "ui/engine/TextThemes.h"

namespace {

constexpr COLORREF kWhite = RGB(0xFF, 0xFF, 0xFF);

}  // namespace

CComPtr<IplexaTheme> CreateTextTheme(const wchar_t* name, int size, COLORREF color,
                                     const TextColors& states, BOOL bold) {
  const auto theme = CreatePlexaTheme(name);
  if (!theme) return nullptr;
  theme->SetTextColor(color);
  theme->SetBackground(kWhite, FALSE);
  theme->SetStateColors(states.hot, states.pressed, states.disabled);
  theme->SetFont(CComBSTR(L"微软雅黑"), size, bold, FALSE, FALSE);
  return theme;
}

CComPtr<IplexaTheme> CreateTextTheme(const wchar_t* name, int size, COLORREF color,
                                     COLORREF background, BOOL bold) {
  const auto theme = CreateTextTheme(name, size, color, TextColors{color, color, color}, bold);
  if (theme) theme->SetBackground(background, FALSE);
  return theme;
}

CComPtr<IplexaTheme> GetDefaultBlackTheme() {
  return CreateTextTheme(L"DefaultBlackTheme", 10, RGB(0, 0, 0), kWhite, FALSE);
}

CComPtr<IplexaTheme> GetFunctionTextTheme() {
  return CreateTextTheme(L"FunctionTextStatic", 13, RGB(0x62, 0x62, 0x62), RGB(1, 0, 0), FALSE);
}

CComPtr<IplexaTheme> GetThemeFont(int size, COLORREF color, BOOL bold) {
  const CString name = FormatText(L"common_st_theme_%d_%d", size, color) + (bold ? L"_bold" : L"");
  CComPtr<IUnknown> existing;
  if (const auto engine = GetPlexaEngine())
    engine->FindObject(kObjectKindTheme, CComBSTR(name), existing.Put());
  return existing ? QueryAs<IplexaTheme>(existing)
                  : CreateTextTheme(name, size, color, kWhite, bold);
}
