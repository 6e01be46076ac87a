#include "ui/AwaitedDialog.h"

#include <algorithm>
#include <vector>

#include "platform/window/Boundary.h"
#include "ui/engine/UiThread.h"

namespace {

// Called by the system; a list that cannot grow ends the enumeration.
BOOL CALLBACK CollectWindow(HWND window, LPARAM windows) {
  return CatchAll(FALSE, [&] {
    reinterpret_cast<std::vector<HWND>*>(windows)->push_back(window);
    return TRUE;
  });
}

// The top-level windows, from the front to the back.
std::vector<HWND> ListWindowsInOrder() {
  std::vector<HWND> windows;
  EnumWindows(CollectWindow, reinterpret_cast<LPARAM>(&windows));
  return windows;
}

bool TakesInput(HWND window) {
  return IsWindowVisible(window) && IsWindowEnabled(window) &&
         !(GetWindowLongW(window, GWL_EXSTYLE) & WS_EX_NOACTIVATE);
}

// The dialog that `owner` waits for, the front-most that takes input, followed by the disabled
// windows between it and `owner`, ending with one that `owner` owns. Empty when there is none.
std::vector<HWND> FindAwaitedDialog(const std::vector<HWND>& order, HWND owner) {
  for (const HWND window : order) {
    if (!TakesInput(window)) continue;
    std::vector<HWND> chain{window};
    for (HWND above = GetWindow(window, GW_OWNER); above; above = GetWindow(above, GW_OWNER)) {
      if (above == owner) return chain;
      if (IsWindowEnabled(above)) break;  // An enabled window waits for nothing of its own.
      chain.push_back(above);
    }
  }
  return {};
}

bool IsOwnedBy(HWND window, HWND owner) {
  for (HWND above = GetWindow(window, GW_OWNER); above; above = GetWindow(above, GW_OWNER)) {
    if (above == owner) return true;
  }
  return false;
}

// The windows on the screen that `owner` owns, directly or through others, from the back.
std::vector<HWND> ListOwnedFromTheBack(const std::vector<HWND>& order, HWND owner) {
  std::vector<HWND> owned;
  for (auto window = order.rbegin(); window != order.rend(); ++window) {
    if (IsWindowVisible(*window) && IsOwnedBy(*window, owner)) owned.push_back(*window);
  }
  return owned;
}

// Each in front of the one before it.
void RaiseInTurn(const std::vector<HWND>& fromTheBack) {
  for (const HWND window : fromTheBack) {
    SetWindowPos(window, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
  }
}

// `restack` puts them in front again even when the system's order has them there already. A
// `dialog` that is given is the one awaited, whether `owner` is disabled or not.
void BringAwaitedDialogForward(HWND owner, HWND dialog, bool restack) {
  if (!IsWindow(owner) || !IsWindowVisible(owner) || IsIconic(owner)) return;
  if (dialog ? !TakesInput(dialog) || !IsOwnedBy(dialog, owner) : IsWindowEnabled(owner)) return;
  const std::vector<HWND> order = ListWindowsInOrder();
  const std::vector<HWND> chain = dialog ? std::vector{dialog} : FindAwaitedDialog(order, owner);
  if (chain.empty()) return;

  // Every window that `owner` owns goes in front of it, as the system keeps them: the dialog that
  // it waits for may stand behind another of them, a modeless one that the front-most is.
  const std::vector<HWND> owned = ListOwnedFromTheBack(order, owner);
  const auto at = [&](HWND window) { return std::ranges::find(order, window) - order.begin(); };
  bool inOrder = at(chain.back()) < at(owner) &&
                 std::ranges::all_of(owned, [&](HWND window) { return at(window) < at(owner); });
  for (size_t next = 1; next < chain.size(); ++next) {
    inOrder &= at(chain[next - 1]) < at(chain[next]);
  }
  if (!inOrder || restack) {
    RaiseInTurn(owned);
    RaiseInTurn({chain.rbegin(), chain.rend()});
  }
  const HWND active = GetActiveWindow();
  if (active == owner || std::ranges::find(chain.begin() + 1, chain.end(), active) != chain.end()) {
    SetForegroundWindow(chain.front());
  }
}

}  // namespace

bool IsUnderWine() {
  // Wine's ntdll exports its version; that of Windows has no such entry.
  static const bool bUnderWine =
      GetProcAddress(GetModuleHandleW(L"ntdll.dll"), "wine_get_version") != nullptr;
  return bUnderWine;
}

HWND GetWindowInUse(HWND window) {
  if (IsWindowEnabled(window)) return window;
  const HWND popup = GetLastActivePopup(window);
  return TakesInput(popup) ? popup : window;
}

void AwaitedDialogKeeper::OnMessage(HWND window, UINT message, WPARAM wParam, LPARAM lParam,
                                    HWND dialog) {
  // Under Wine a window that comes onto the screen lies over every other one there, its dialogs
  // too, whatever the system's order says; only moving them again moves them on the screen. And
  // the window that the screen shows under the pointer is brought in front in the system's order
  // as the pointer comes over it, with no word to it but the pointer's own.
  const auto* position =
      message == WM_WINDOWPOSCHANGED ? reinterpret_cast<const WINDOWPOS*>(lParam) : nullptr;
  const bool raised = position ? !(position->flags & SWP_NOZORDER)
                               : (message == WM_ACTIVATE && LOWORD(wParam) != WA_INACTIVE) ||
                                     message == WM_SETCURSOR;
  if (!raised || (!dialog && (!m_bUnderWine || IsWindowEnabled(window)))) return;
  const bool shown = m_bUnderWine && position && (position->flags & SWP_SHOWWINDOW);
  const bool restored = m_bUnderWine && position && !(position->flags & SWP_NOSIZE);
  QueueToUiThread(m_lifetime.GetToken(), [this, window, dialog, shown, restored] {
    BringAwaitedDialogForward(window, dialog, shown);
    if (shown || restored) LookAgainForAWhile(window, dialog);
  });
}

void AwaitedDialogKeeper::Forget() {
  m_lookAgain.Stop();
  m_lifetime.Renew();
}

// Some milliseconds after a window has been restored or brought onto the screen, Wine can still
// move it in front of its dialogs, with no word to any of them.
void AwaitedDialogKeeper::LookAgainForAWhile(HWND window, HWND dialog) {
  constexpr UINT kEveryMs = 100;
  constexpr DWORD kForMs = 2000;
  const DWORD start = GetTickCount();
  m_lookAgain.Start(kEveryMs, [this, window, dialog, start] {
    if (IsWindow(window) && GetTickCount() - start < kForMs) {
      BringAwaitedDialogForward(window, dialog, false);
    } else {
      m_lookAgain.Stop();
    }
  });
}
