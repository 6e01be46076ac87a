#pragma once

#include <vector>

#include "platform/window/ComPtr.h"
#include "ui/engine/Plexa.h"

// A view, as the page that hosts it sees it; PlexaContext makes one by name. UI thread only.
class ICtrl {
 public:
  virtual ~ICtrl() = default;

  // Builds the view inside the page's element, which may be null.
  virtual void Create(CComPtr<IplexaContainer> element) = 0;
  virtual void Show(BOOL) {}
  // Enables what the signed-in user may do.
  virtual void ApplyUserRights() {}

  // Kept for the interface: nothing in the program calls these.
  // Every view does the same here, so none has to repeat it.
  virtual ULONG ReleaseInterface(UINT_PTR, IUnknown* object) {
    return object ? object->Release() : 0;
  }
  virtual void Hook1() {}
  virtual void Hook2() {}
  virtual void Hook3(int) {}
  virtual int GetTag() const { return m_nTag; }
  virtual CComPtr<IUnknown> GetHandle() const { return nullptr; }
  virtual std::vector<CString> GetSelection() const { return {}; }

 protected:
  int m_nTag = 0;
  CString m_strText;
};
