// How another program finds its way around the engine's windows. It learns what a person at the
// screen could: the text of a password, or of an element that is hidden or covered, is left out.
#pragma once

#include <windows.h>

namespace plexa {

// A registered message. The window answers with a WM_COPYDATA to the window in wParam, which holds
// an ElementRecord and then its text for each element, in document order.
constexpr wchar_t kDescribeMessage[] = L"Plexa_Describe";

struct ElementRecord {
  int id;
  int depth;
  RECT rect;  // In the window's own pixels, scaled as it is painted.
  bool visible;
  bool enabled;
  bool exposed;  // Visible, not covered and not scrolled away.
  bool focused;
  int check;
  int textLength;
};

// Drop-downs and tool tips.
constexpr wchar_t kPopupClass[] = L"PlexaPopup";

// The id of each of a message box's buttons is the result that it gives.
constexpr wchar_t kMessageBoxClass[] = L"PlexaMessageBox";
constexpr int kMessageTextId = 100;

}  // namespace plexa
