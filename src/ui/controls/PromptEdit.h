#pragma once

#include "platform/window/Handles.h"
#include "platform/window/Window.h"

// A dialog's edit control that shows a hint while it is empty and not focused. The hint is painted
// once into the brush that the control is erased with. Subclass the control with it, and let its
// parent reflect notifications.
class CPromptEdit : public CWindowImplBase {
 public:
  enum ColorIndex { kTextColor, kHighlightColor, kGreyColor, kLinkColor };

  // Returns the index.
  int SetPrompt(const wchar_t* text, int colorIndex);

  // In the colour set before. A null text changes nothing.
  void SetPromptText(const wchar_t* text);

  // An index that is no ColorIndex keeps the colour.
  void SetPromptColor(int index);

  // Without surrounding white space; returns its length. Leaves `text` alone when there is none.
  int GetText(CString& text) const;

  // Kept for the interface: nothing in the program calls these.
  CString GetPromptText() const { return m_prompt; }
  int GetPromptColor() const { return m_colorIndex; }

  BEGIN_MSG_MAP(CPromptEdit)
    MESSAGE_HANDLER(OCM_CTLCOLOREDIT, OnCtlColor)
    MESSAGE_HANDLER(OCM_CTLCOLORSTATIC, OnCtlColor)
    MESSAGE_HANDLER(WM_SETFOCUS, OnLookChanged)
    MESSAGE_HANDLER(WM_KILLFOCUS, OnLookChanged)
    DEFAULT_REFLECTION_HANDLER()
  END_MSG_MAP()

 private:
  LRESULT OnCtlColor(UINT, WPARAM dc, LPARAM, BOOL&);
  LRESULT OnLookChanged(UINT, WPARAM, LPARAM, BOOL& handled);
  void PaintPrompt(HDC dc, const RECT& area) const;

  CString m_prompt;
  int m_colorIndex = kGreyColor;
  COLORREF m_color = GetSysColor(COLOR_GRAYTEXT);
  UniqueGdi<HBITMAP> m_bitmap;
  UniqueGdi<HBRUSH> m_brush;
};
