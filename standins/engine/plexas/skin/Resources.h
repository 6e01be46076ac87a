// The texts and images of one file, and the shared ones behind them.
#pragma once

#include <pugixml.hpp>

#include <map>

#include "standins/engine/plexas/draw/Picture.h"

namespace plexa {

class Resources : public CComObjectRoot, public IDispatchImpl<IplexaResource> {
 public:
  // A file that has not changed since it was last the theme is not read again.
  static bool LoadTheme(const CString& file);

  // Replaces what the window had. Null and the desktop window stand for all windows.
  static void Attach(HWND window, Resources* resources);
  static void Detach(HWND window);

  // Those of a layout also see what is attached to its window.
  explicit Resources(HWND window = nullptr) : m_window(window) {}

  BEGIN_COM_MAP(Resources)
    COM_INTERFACE_ENTRY(IplexaResource)
  END_COM_MAP()

  STDMETHODIMP GetString(BSTR key, BSTR* text) override { return GetText(key, text); }
  STDMETHODIMP GetText(BSTR key, BSTR* text) override;
  STDMETHODIMP Load(int, BSTR file) override;
  STDMETHODIMP GetImage(BSTR key, ImageId* image) override;

  // An image's text is its file.
  struct Entry {
    CString text;
    ImageId image = 0;
  };
  const Entry* Find(const wchar_t* key) const;

  // Adds the <Resources> of a <Layout> node.
  bool Read(pugi::xml_node layout, const CString& file, int depth = 0);

 private:
  LiveObject m_live;
  HWND m_window;
  std::map<std::wstring, Entry, std::less<>> m_entries;
};

}  // namespace plexa
