// Windows and dialogs as objects. All of it belongs to the thread that created the window.
#pragma once

#include <windows.h>

#include "platform/window/MessageMap.h"
#include "platform/window/Module.h"
#include "platform/window/String.h"

// A window handle, not owned, with the operations that are more than one call of the system.
class CWindow {
 public:
  CWindow(HWND window = nullptr) : m_hWnd(window) {}

  operator HWND() const { return m_hWnd; }

  bool IsWindow() const { return ::IsWindow(m_hWnd); }
  CString GetText() const;
  void ModifyStyle(DWORD remove, DWORD add);

  // Over the owner when that can be seen, else in the work area; never beyond the work area.
  void CenterWindow();

  HWND m_hWnd;
};

// What windows and dialogs share: an object that receives its window's messages. m_hWnd is null
// before the window exists and again once it is destroyed, and the object may then get another.
// An object that dies first takes its window along, without hearing of it.
class CWindowImplRoot : public CWindow, public CMessageMap {
 public:
  CWindowImplRoot(const CWindowImplRoot&) = delete;
  CWindowImplRoot& operator=(const CWindowImplRoot&) = delete;

  bool DestroyWindow() { return m_hWnd && ::DestroyWindow(m_hWnd); }

 protected:
  CWindowImplRoot() = default;
  virtual ~CWindowImplRoot();

  // The window is gone; the object may delete itself here.
  virtual void OnFinalMessage(HWND) {}

  static CWindowImplRoot* FromHandle(HWND window);
  void Attach(HWND window);
  void Detach();

  // Runs the message map. A handler may destroy the window and even the object.
  static bool Dispatch(HWND window, UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result);
};

class CWindowImplBase : public CWindowImplRoot {
 public:
  // Puts the message map in front of an existing window's procedure. The window stays its
  // parent's: it outlives this object.
  bool SubclassWindow(HWND window);

 protected:
  ~CWindowImplBase() override;

  HWND CreateOfClass(WNDCLASSEXW windowClass, HWND parent, const RECT* rect, const wchar_t* name,
                     DWORD style, DWORD exStyle);

 private:
  static LRESULT CALLBACK WindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);

  WNDPROC m_pfnSubclassed = nullptr;
};

template <DWORD kWindowStyle, DWORD kWindowExStyle>
struct CWinTraits {
  static constexpr DWORD kStyle = kWindowStyle;
  static constexpr DWORD kExStyle = kWindowExStyle;
};

// `background` is a system colour index, or -1 for none.
#define DECLARE_WND_CLASS_EX(name, classStyle, background)                                 \
  static WNDCLASSEXW GetWndClassInfo() {                                                   \
    WNDCLASSEXW info{};                                                                    \
    info.style = (classStyle);                                                             \
    info.hbrBackground = reinterpret_cast<HBRUSH>(static_cast<INT_PTR>((background) + 1)); \
    info.lpszClassName = (name);                                                           \
    return info;                                                                           \
  }

// A window of the class that T declares with DECLARE_WND_CLASS_EX.
template <class T, class Traits = CWinTraits<WS_POPUP, 0>>
class CWindowImpl : public CWindowImplBase {
 public:
  HWND Create(HWND parent, const RECT* rect = nullptr, const wchar_t* name = nullptr,
              DWORD style = Traits::kStyle, DWORD exStyle = Traits::kExStyle) {
    return CreateOfClass(T::GetWndClassInfo(), parent, rect, name, style, exStyle);
  }
};

// A dialog box on a template of the resource module. Its first message is WM_INITDIALOG.
class CDialogImpl : public CWindowImplRoot {
 public:
  // Modeless. Null when it fails, or when the object already has a window.
  HWND Create(HWND owner);

  // Returns what was passed to EndDialog, or -1.
  INT_PTR DoModal(HWND owner = GetActiveWindow());
  void EndDialog(INT_PTR result) { ::EndDialog(m_hWnd, result); }

 protected:
  explicit CDialogImpl(UINT templateId) : m_templateId(templateId) {}

 private:
  static INT_PTR CALLBACK DialogProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);

  UINT m_templateId;
};
