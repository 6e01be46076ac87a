// The rarer operations on elements. UI thread. A null element is skipped.
#pragma once

#include <array>

#include "ui/engine/Elements.h"

BOOL SetEditTextAndRedraw(IplexaEdit* edit, const wchar_t* text);

// Without the carriage returns at its end.
CString TakeEditText(IplexaEdit* edit, BOOL clear);

void SetElementProperty(IplexaElement* element, int id, LONG_PTR value);
LONG_PTR GetElementProperty(IplexaElement* element, int id);

// The group of properties from 100000 on: a switch, a subject and three values.
void SetElementEffect(IplexaElement* element, LONG_PTR subject,
                      const std::array<LONG_PTR, 3>& values);
void ClearElementEffect(IplexaElement* element);
