#include "ui/form/XmlForm.h"

#include "platform/window/Handles.h"
#include "ui/controls/PlexaContext.h"
#include "ui/engine/AppendElement.h"

namespace {

constexpr int kFrameBorderId = 34485;
constexpr int kFrameCaptionId = 34486;

RECT GetBound(IXMLDOMElement* ctrl) {
  return CXmlForm::ParseBound(CXmlForm::GetStringAttribute(ctrl, L"Bound"));
}

CString GetThemeName(IplexaElement& element) {
  CComPtr<IplexaTheme> theme;
  CComBSTR name;
  element.GetTheme(theme.Put(), 0);
  if (theme) theme->GetName(name.Put());
  return name.ToString();
}

}  // namespace

void CXmlForm::LoadControls(IXMLDOMElement* element, IplexaContainer* parent,
                            XmlFormControls& controls) {
  CComPtr<IXMLDOMNodeList> nodes;
  if (!element || element->selectNodes(CComBSTR(L"Ctrl"), nodes.Put()) != S_OK) return;
  for (CComPtr<IXMLDOMNode> node; nodes->nextNode(node.Put()) == S_OK;) {
    if (auto control = GetPlexaContext()->CreateFormControl(node, parent))
      controls.push_back(std::move(control));
  }
}

CString CXmlForm::GetStringAttribute(IXMLDOMElement* element, const wchar_t* name) {
  VARIANT value{};
  const ScopeExit clear([&] { VariantClear(&value); });
  if (element) element->getAttribute(CComBSTR(name), &value);
  return value.vt == VT_BSTR ? value.bstrVal : nullptr;
}

int CXmlForm::GetIntAttribute(IXMLDOMElement* element, const wchar_t* name, int defaultValue) {
  const CString text = GetStringAttribute(element, name);
  return text.IsEmpty() ? defaultValue : _wtoi(text);
}

RECT CXmlForm::ParseBound(const CString& text) {
  RECT rect{};
  wchar_t surplus = 0;
  const int fields = swscanf(text, L"%ld ,%ld ,%ld ,%ld %lc", &rect.left, &rect.top, &rect.right,
                             &rect.bottom, &surplus);
  return fields == 4 ? rect : RECT{};
}

template <class Interface>
CComPtr<Interface> CXmlFormCtrl::CreateElement(IXMLDOMElement* ctrl, IplexaContainer* parent,
                                               const wchar_t* style) {
  IplexaElement* reference = GetPlexaContext()->m_pReferenceElement;
  if (!reference) return nullptr;

  const auto element = AppendElement<Interface>(
      parent, style ? CString(style) : GetThemeName(*reference), GetBound(ctrl));
  if (!element) return nullptr;
  element->SetId(CXmlForm::GetIntAttribute(ctrl, L"ID", 0));
  element->SetItemData(reinterpret_cast<UINT_PTR>(this));
  SetElementText(element, CXmlForm::GetStringAttribute(ctrl, L"Text"));
  m_pElement = element;
  return element;
}

CString CXmlFormCtrl::LoadText() {
  int kind = JsonConf::kMissing;
  const CString text = JsonConf::Instance().GetText(m_path, &kind);
  if (kind != JsonConf::kMissing) m_kind = static_cast<JsonConf::Kind>(kind);
  return text;
}

void CXmlFormCtrl::StoreText(const CString& text) const {
  if (!m_pElement) return;
  if (m_kind == JsonConf::kText) JsonConf::Instance().SetText(m_path, text);
  if (m_kind == JsonConf::kInteger) JsonConf::Instance().SetInt(m_path, _wtoi(text));
}

bool CXmlFormLabel::Create(IXMLDOMElement* ctrl, IplexaContainer* parent) {
  return CreateElement<Iplexa>(ctrl, parent) != nullptr;
}

bool CXmlFormEdit::Create(IXMLDOMElement* ctrl, IplexaContainer* parent) {
  const auto edit = CreateElement<IplexaEdit>(ctrl, parent);
  if (!edit) return false;
  if (const int length = CXmlForm::GetIntAttribute(ctrl, L"MaxLength", 0); length > 0)
    edit->SetMaxLength(length);
  if (CXmlForm::GetIntAttribute(ctrl, L"Number", 0)) edit->ModifyStyleEx(kEditNumber, 0);
  if (CXmlForm::GetIntAttribute(ctrl, L"Password", 0)) edit->ModifyStyleEx(kEditPassword, 0);
  return true;
}

void CXmlFormEdit::Load() {
  SetElementText(m_pElement, LoadText());
}

void CXmlFormEdit::Save() {
  StoreText(GetElementText(m_pElement));
}

bool CXmlFormButton::Create(IXMLDOMElement* ctrl, IplexaContainer* parent) {
  return CreateElement<IplexaButton>(ctrl, parent) != nullptr;
}

bool CXmlFormRadio::Create(IXMLDOMElement* ctrl, IplexaContainer* parent) {
  m_selectedValue = CXmlForm::GetStringAttribute(ctrl, L"SelValue");
  return CXmlFormButton::Create(ctrl, parent) && SUCCEEDED(GetButton()->SetKind(kRadioButton));
}

void CXmlFormRadio::Load() {
  const CString value = LoadText();
  SetElementChecked(GetButton(), !value.IsEmpty() && value == m_selectedValue);
}

void CXmlFormRadio::Save() {
  if (IsElementChecked(GetButton())) StoreText(m_selectedValue);
}

bool CXmlFormCheck::Create(IXMLDOMElement* ctrl, IplexaContainer* parent) {
  m_unselectedValue = CXmlForm::GetStringAttribute(ctrl, L"UnSelValue");
  return CXmlFormRadio::Create(ctrl, parent) && SUCCEEDED(GetButton()->SetKind(kCheckBox));
}

void CXmlFormCheck::Save() {
  StoreText(IsElementChecked(GetButton()) ? m_selectedValue : m_unselectedValue);
}

bool CXmlFormGroup::Create(IXMLDOMElement* ctrl, IplexaContainer* parent) {
  const auto panel = CreateElement<IplexaPanel>(ctrl, parent, L"default");
  if (panel) CXmlForm::LoadControls(ctrl, panel, m_children);
  return panel != nullptr;
}

void CXmlFormGroup::Load() {
  for (const auto& child : m_children) {
    child->Load();
  }
}

void CXmlFormGroup::Save() {
  for (const auto& child : m_children) {
    child->Save();
  }
}

bool CXmlFormFrame::Create(IXMLDOMElement* ctrl, IplexaContainer* parent) {
  const auto panel = CreateElement<IplexaPanel>(ctrl, parent, L"default");
  if (!panel) return false;

  // The caption sits astride the border's top edge.
  const auto [left, top, right, bottom] = GetBound(ctrl);
  SetElementRect(panel, {left, top - 10, right, bottom});
  const auto border = AppendElement<IplexaPanel>(panel, L"card", {left, top, right, bottom});
  const auto caption =
      AppendElement<Iplexa>(panel, L"heading", {left + 15, top - 10, left + 165, top + 10});
  if (!border || !caption) return false;
  border->SetId(kFrameBorderId);
  caption->SetId(kFrameCaptionId);
  SetElementText(caption, L" " + CXmlForm::GetStringAttribute(ctrl, L"Text") + L" ");

  CXmlForm::LoadControls(ctrl, panel, m_children);
  return true;
}
