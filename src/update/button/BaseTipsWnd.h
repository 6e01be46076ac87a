#pragma once

#include "ui/engine/Elements.h"
#include "update/UpdateResMgr.h"

// In the status bar's layout.
constexpr int kUpdateButtonId = 1049;

// A small panel that floats beside the update button; not a window of the system's. UI thread.
// T provides BOOL InitElements(), for when the layout is built, and RefreshText(), for before
// each showing.
template <class T>
class BaseTipsWnd {
 public:
  // Hidden when this succeeds. A root that was built stays, also when it fails.
  BOOL Create(IplexaContainer* parent, const wchar_t* relativePath) {
    const CString path = UiEngineContext::Instance().GetUiFilePath(relativePath);
    m_pRoot = LoadElementFromXml(path, parent);
    if (!m_pRoot) return FALSE;
    m_pRoot->SetFlags(kAnchorRight | kAnchorBottom);
    if (!LoadResources(path) || !static_cast<T*>(this)->InitElements()) return FALSE;
    return Show(FALSE);
  }

  BOOL LoadResources(const CString& path) { return SUCCEEDED(m_resources.Load(path)); }
  BOOL IsCreated() const { return m_pRoot != nullptr; }

  // This and the next two answer FALSE without a root.
  BOOL Show(BOOL show) {
    if (m_pRoot && show) static_cast<T*>(this)->RefreshText();
    SetElementVisible(m_pRoot, show);
    return IsCreated();
  }

  BOOL GetRect(RECT* rect) const { return m_pRoot && SUCCEEDED(m_pRoot->GetRect(rect)); }
  BOOL SetRect(const RECT* rect) { return m_pRoot && SUCCEEDED(m_pRoot->SetRect(rect, TRUE)); }

  void PlaceAtButton(IplexaContainer* statusBar) {
    const auto button = GetElementById(statusBar, kUpdateButtonId, false);
    RECT rect{};
    if (!button || !GetRect(&rect)) return;
    const RECT anchor = GetElementRect(button);
    OffsetRect(&rect, anchor.left + kRightOfButtonLeft - rect.left,
               anchor.bottom - kAboveButtonBottom - rect.top);
    SetRect(&rect);
  }

 protected:
  void ReleaseRoot() {
    m_resources.Unload();
    m_pRoot.Release();
  }

  CComPtr<IplexaPage> m_pRoot;
  CUpdateResMgr m_resources;

 private:
  static constexpr int kRightOfButtonLeft = 22;
  static constexpr int kAboveButtonBottom = 21;
};
