// A reseller's titles, logos and links; docs/layouts.md describes the file.
#pragma once

#include <map>

#include "platform/window/ComObject.h"
#include "sdk/plexa/Proxy.h"

namespace plexa_proxy {

class Customization : public CComObjectRoot, public IOrvCustomizine {
 public:
  BEGIN_COM_MAP(Customization)
    COM_INTERFACE_ENTRY(IUnknown)
  END_COM_MAP()

  STDMETHODIMP_(BOOL) Load(const wchar_t* file) override;
  STDMETHODIMP_(BOOL) IsActive() override { return !m_items.empty(); }
  STDMETHODIMP_(BOOL) GetFilePath(const wchar_t* key, wchar_t* path, int size, int) override;
  STDMETHODIMP_(IOrvCustomizeItem*) FindItem(const wchar_t* key) override { return Find(key); }

 private:
  struct Item : CComObjectRoot, IOrvCustomizeItem {
    BEGIN_COM_MAP(Item)
      COM_INTERFACE_ENTRY(IUnknown)
    END_COM_MAP()

    STDMETHODIMP_(BOOL) IsShown() override { return shown; }
    STDMETHODIMP_(int) GetNumber() override { return number; }
    STDMETHODIMP_(BOOL) GetText(wchar_t* buffer, int size) override;

    bool shown = true;
    int number = 0;
    CString text;
    CString file;
  };

  Item* Find(const wchar_t* key);

  std::map<std::wstring, CComObjectGlobal<Item>, std::less<>> m_items;
};

}  // namespace plexa_proxy
