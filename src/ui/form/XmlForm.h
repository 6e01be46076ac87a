// Settings forms: controls described by "Ctrl" elements and bound to values of the JSON
// configuration. UI thread. A control's element stays in its parent; removing it is the owner's.
#pragma once

#include <windows.h>

#include <msxml2.h>

#include <memory>
#include <vector>

#include "host/JsonConf.h"
#include "ui/engine/Elements.h"

class CXmlFormCtrl {
 public:
  virtual ~CXmlFormCtrl() = default;

  // Makes the element at the end of `parent`. False when it cannot be made.
  virtual bool Create(IXMLDOMElement* ctrl, IplexaContainer* parent) = 0;

  // Show the stored value, and store the shown one.
  virtual void Load() {}
  virtual void Save() {}

  // A value that is already stored keeps the kind that it has.
  void Bind(const CString& path, JsonConf::Kind kind) {
    m_path = path;
    m_kind = kind;
  }

  IplexaElement* GetElement() const { return m_pElement; }

 protected:
  // With the rectangle and id of the description, and by default the reference element's theme.
  template <class Interface>
  CComPtr<Interface> CreateElement(IXMLDOMElement* ctrl, IplexaContainer* parent,
                                   const wchar_t* style = nullptr);

  CString LoadText();
  void StoreText(const CString& text) const;

  CComPtr<IplexaElement> m_pElement;

 private:
  CString m_path;
  JsonConf::Kind m_kind = JsonConf::kText;
};

using XmlFormControls = std::vector<std::shared_ptr<CXmlFormCtrl>>;

class CXmlForm {
 public:
  // Asks the control factory for each "Ctrl" element directly below `element`.
  static void LoadControls(IXMLDOMElement* element, IplexaContainer* parent,
                           XmlFormControls& controls);

  static CString GetStringAttribute(IXMLDOMElement* element, const wchar_t* name);
  static int GetIntAttribute(IXMLDOMElement* element, const wchar_t* name, int defaultValue);

  // "left,top,right,bottom"; anything else is the empty rectangle.
  static RECT ParseBound(const CString& text);
};

class CXmlFormLabel : public CXmlFormCtrl {
 public:
  bool Create(IXMLDOMElement* ctrl, IplexaContainer* parent) override;
};

class CXmlFormEdit : public CXmlFormCtrl {
 public:
  bool Create(IXMLDOMElement* ctrl, IplexaContainer* parent) override;
  void Load() override;
  void Save() override;
};

class CXmlFormButton : public CXmlFormCtrl {
 public:
  bool Create(IXMLDOMElement* ctrl, IplexaContainer* parent) override;
};

// Of the radios that are bound to one path, the checked one stores its value.
class CXmlFormRadio : public CXmlFormButton {
 public:
  bool Create(IXMLDOMElement* ctrl, IplexaContainer* parent) override;
  void Load() override;
  void Save() override;

 protected:
  CComPtr<IplexaButton> GetButton() const { return QueryAs<IplexaButton>(m_pElement); }

  CString m_selectedValue;
};

class CXmlFormCheck : public CXmlFormRadio {
 public:
  bool Create(IXMLDOMElement* ctrl, IplexaContainer* parent) override;
  void Save() override;

 private:
  CString m_unselectedValue;
};

class CXmlFormGroup : public CXmlFormCtrl {
 public:
  bool Create(IXMLDOMElement* ctrl, IplexaContainer* parent) override;
  void Load() override;
  void Save() override;

  XmlFormControls m_children;
};

// A group with a border and a caption on it.
class CXmlFormFrame : public CXmlFormGroup {
 public:
  bool Create(IXMLDOMElement* ctrl, IplexaContainer* parent) override;
};
