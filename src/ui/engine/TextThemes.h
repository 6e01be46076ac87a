// Themes for texts that are made in code, in the product's font. UI thread. Sizes are in points;
// the result is null without the engine.
#pragma once

#include "ui/engine/Plexa.h"

struct TextColors {
  COLORREF hot;
  COLORREF pressed;
  COLORREF disabled;
};

CComPtr<IplexaTheme> CreateTextTheme(const wchar_t* name, int size, COLORREF color,
                                     COLORREF background, BOOL bold);
CComPtr<IplexaTheme> CreateTextTheme(const wchar_t* name, int size, COLORREF color,
                                     const TextColors& states, BOOL bold);

CComPtr<IplexaTheme> GetDefaultBlackTheme();
CComPtr<IplexaTheme> GetFunctionTextTheme();

// One theme for each size, colour and weight, made when it is first asked for.
CComPtr<IplexaTheme> GetThemeFont(int size, COLORREF color, BOOL bold);
