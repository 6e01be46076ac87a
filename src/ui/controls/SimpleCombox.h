// A drop-down list of texts. UI thread only.
#pragma once

#include <utility>
#include <vector>

#include "host/Lifetime.h"
#include "ui/engine/Events.h"

class CSimpleCombox;

struct ISelectCallback {
  // The user chose an item, perhaps the one shown already. A negative answer keeps the old choice.
  // The receiver may run a modal loop, or destroy the combo box.
  virtual int OnSelect(const CString& text, UINT_PTR cookie, CSimpleCombox* combo) = 0;

 protected:
  ~ISelectCallback() = default;
};

class CSimpleCombox final : public CPlexaEventSink {
 public:
  CSimpleCombox() = default;
  CSimpleCombox(const CSimpleCombox&) = delete;
  CSimpleCombox& operator=(const CSimpleCombox&) = delete;
  ~CSimpleCombox() { Destroy(); }

  // Once. After FALSE nothing is shown, and every operation is still safe.
  BOOL Create(IplexaContainer* parent, const RECT* rect, const std::vector<CString>& items);
  BOOL SetSelectCallback(ISelectCallback* callback, UINT_PTR cookie);
  // Shows `text` if an item equals it, the case of A to Z aside. The callback is not told.
  BOOL SelectText(const CString& text);
  void Show(BOOL show);
  void SetRect(const RECT* rect);

 private:
  struct Item {
    CComPtr<Iplexa> element;
    CString text;
  };

  BOOL CreateDropDown(const std::vector<CString>& items);
  void Destroy();
  LONG OnElementEvent2(UINT state, UINT previousState, IDispatch* sender) override;

  CComPtr<IplexaContainer> m_spParent;
  CComPtr<IplexaCombo> m_spCombo;
  CComPtr<IplexaList> m_spList;
  std::vector<Item> m_items;
  CAtlAdviser m_adviser;
  ISelectCallback* m_pCallback = nullptr;
  UINT_PTR m_cookie = 0;
  Lifetime m_lifetime;
};
