#include "ui/engine/ElementTools.h"

namespace {

constexpr int kEffectSwitch = 100000;
constexpr int kEffectSubject = 100001;
constexpr int kEffectFirstValue = 100002;

}  // namespace

BOOL SetEditTextAndRedraw(IplexaEdit* edit, const wchar_t* text) {
  SetElementText(edit, text);
  return edit != nullptr;
}

CString TakeEditText(IplexaEdit* edit, BOOL clear) {
  const CString text = GetEditText(edit).TrimRight(L"\r");
  if (clear) SetElementText(edit, L"");
  return text;
}

void SetElementProperty(IplexaElement* element, int id, LONG_PTR value) {
  if (const auto properties = QueryAs<IplexaAnimation>(element)) properties->SetProperty(id, value);
}

LONG_PTR GetElementProperty(IplexaElement* element, int id) {
  LONG_PTR value = 0;
  if (const auto properties = QueryAs<IplexaAnimation>(element))
    properties->GetProperty(id, &value);
  return value;
}

void SetElementEffect(IplexaElement* element, LONG_PTR subject,
                      const std::array<LONG_PTR, 3>& values) {
  const auto properties = QueryAs<IplexaAnimation>(element);
  if (!properties) return;
  properties->SetProperty(kEffectSwitch, TRUE);
  for (int id = kEffectFirstValue; const LONG_PTR value : values) {
    properties->SetProperty(id++, value);
  }
  properties->SetPropertyEx(kEffectSubject, subject);
}

void ClearElementEffect(IplexaElement* element) {
  SetElementProperty(element, kEffectSwitch, FALSE);
}
