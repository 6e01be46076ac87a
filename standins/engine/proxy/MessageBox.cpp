#include "standins/engine/proxy/MessageBox.h"

#include <algorithm>
#include <cstdlib>

#include "platform/window/EventSink.h"
#include "platform/window/Subclass.h"
#include "platform/window/Window.h"
#include "standins/engine/Automation.h"
#include "standins/engine/proxy/EngineModule.h"

namespace plexa_proxy {
namespace {

using namespace plexasUI;

// The ids of Common\XML\MessageBox.xml.
constexpr int kIconId = 101;
constexpr int kCaptionId = 102;
constexpr int kPrimarySlotId = 110;  // Three of each kind, from the left.
constexpr int kSecondarySlotId = 120;
constexpr int kSlotCount = 3;

struct ButtonSet {
  std::vector<int> answers;
  int onEscape;
};

ButtonSet GetButtons(UINT flags) {
  switch (flags & MB_TYPEMASK) {
    case MB_OKCANCEL:
      return {{IDOK, IDCANCEL}, IDCANCEL};
    case MB_ABORTRETRYIGNORE:
      return {{IDABORT, IDRETRY, IDIGNORE}, IDABORT};
    case MB_YESNOCANCEL:
      return {{IDYES, IDNO, IDCANCEL}, IDCANCEL};
    case MB_YESNO:
      return {{IDYES, IDNO}, IDNO};
    case MB_RETRYCANCEL:
      return {{IDRETRY, IDCANCEL}, IDCANCEL};
    case MB_CANCELTRYCONTINUE:
      return {{IDCANCEL, IDTRYAGAIN, IDCONTINUE}, IDCANCEL};
    default:
      return {{IDOK}, IDOK};
  }
}

const wchar_t* GetIconKey(UINT flags) {
  switch (flags & MB_ICONMASK) {
    case MB_ICONSTOP:
      return L"IDI_STOP";
    case MB_ICONQUESTION:
      return L"IDI_QUESTION";
    case MB_ICONWARNING:
      return L"IDI_WARNING";
    case MB_ICONINFORMATION:
      return L"IDI_INFORMATION";
    default:
      return nullptr;
  }
}

// Centred over an owner of nearly its own size, a box would merge its frame with the owner's, and
// two close buttons would stand side by side. It then moves until each of its edges is this far
// from the owner's edge on the same side.
constexpr LONG kClearance = 24;

// How far a span that is centred over another moves for that.
LONG GetClearingShift(LONG size, LONG ownerSize) {
  const LONG margin = std::abs(ownerSize - size) / 2;
  return margin >= kClearance ? 0 : kClearance + margin;
}

// Right and down where there is room on the screen, else left and up.
LONG ShiftWithin(LONG start, LONG size, LONG shift, LONG low, LONG high) {
  if (start + shift + size <= high) return start + shift;
  return std::max(low, start - shift);
}

// The window is about to be locked, or the program to end.
bool IsDismissal(UINT message) {
  static const UINT timeout = RegisterWindowMessageW(L"Marvolt_Login_Timeout");
  static const UINT exit = RegisterWindowMessageW(L"OrvTray_Exit");
  return message == timeout || message == exit;
}

BOOL CALLBACK TakeFirstUsable(HWND window, LPARAM found) {
  if (!IsWindowVisible(window) || !IsWindowEnabled(window) ||
      (GetWindowLongW(window, GWL_EXSTYLE) & WS_EX_NOACTIVATE)) {
    return TRUE;
  }
  *reinterpret_cast<HWND*>(found) = window;
  return FALSE;
}

// The active window, or while another program is in front the one that would be.
HWND FindOwner() {
  HWND owner = GetActiveWindow();
  if (!owner) {
    EnumThreadWindows(GetCurrentThreadId(), TakeFirstUsable, reinterpret_cast<LPARAM>(&owner));
  }
  return owner;
}

class MessageWindow : public CWindowImpl<MessageWindow>,
                      public IDispEventSimpleImpl<1, MessageWindow, &DIID_Iplexa_events> {
 public:
  DECLARE_WND_CLASS_EX(plexa::kMessageBoxClass, CS_DROPSHADOW, -1)

  BEGIN_SINK_MAP(MessageWindow)
    SINK_ENTRY_EX(1, DIID_Iplexa_events, kEventMessage, OnElementEvent)
  END_SINK_MAP()

  MessageWindow(HWND owner, UINT flags)
      : m_owner(owner), m_flags(flags), m_buttons(GetButtons(flags)) {}
  ~MessageWindow() override { Close(0); }

  // Nothing when the box cannot be built.
  std::optional<int> Run(const wchar_t* text, const wchar_t* caption) {
    if (!Create(m_owner, nullptr, caption, WS_POPUP | WS_SYSMENU,
                m_flags & (MB_TOPMOST | MB_SYSTEMMODAL) ? WS_EX_TOPMOST : 0) ||
        !Build(text, caption)) {
      return std::nullopt;
    }
    CenterWindow();
    StandClearOfOwner();
    if (m_owner) {
      AttachSubclass(m_owner, OwnerProc, SubclassId(), 0);
      m_disabledOwner = !EnableWindow(m_owner, FALSE);
    }
    ShowWindow(m_hWnd, SW_SHOW);
    if (m_flags & MB_SETFOREGROUND) SetForegroundWindow(m_hWnd);

    for (MSG message{}; !m_answer;) {
      if (GetMessageW(&message, nullptr, 0, 0) <= 0) {
        Cancel();
        PostQuitMessage(static_cast<int>(message.wParam));
      } else {
        TranslateMessage(&message);
        DispatchMessageW(&message);
      }
    }
    return m_answer;
  }

  BOOL ProcessWindowMessage(HWND, UINT message, WPARAM, LPARAM, LRESULT&) override {
    if (message == WM_DESTROY) Finish(m_buttons.onEscape);
    if (message != WM_CLOSE && !IsDismissal(message)) return FALSE;
    Cancel();
    return TRUE;
  }

 private:
  template <class Interface>
  CComPtr<Interface> Find(int id) const {
    CComPtr<IplexaElement> element;
    m_root->GetElementById(id, TRUE, element.Put());
    return QueryAs<Interface>(element);
  }

  bool Build(const wchar_t* text, const wchar_t* caption) {
    const auto skin = CreateEngineObject<IplexaSkin>(CLSID_plexaRoot);
    const auto layout = CreateEngineObject<IplexaLayout>(CLSID_plexaLayout);
    CComPtr<IplexaWindow> top;
    CComPtr<IplexaResource> resources;
    if (!skin || !layout || FAILED(skin->LoadTheme(CComBSTR(GetThemeFile(L"theme_Marvolt.xml")))) ||
        FAILED(layout->LoadWindowFromXml(CComBSTR(GetThemeFile(L"Common\\XML\\MessageBox.xml")),
                                         m_hWnd, 0, top.Put())) ||
        FAILED(top->GetRootElement(m_root.Put())) || m_root->GetResource(resources.Put()) != S_OK) {
      return false;
    }
    if (const auto title = Find<Iplexa>(kCaptionId)) title->SetText(CComBSTR(caption));
    return SetUpMessage(text, *resources) && SetUpButtons(*resources) &&
           SUCCEEDED(top->Show(kShowAndFocus));
  }

  bool SetUpMessage(const wchar_t* text, IplexaResource& resources) {
    const auto icon = Find<IplexaImage>(kIconId);
    const auto words = Find<Iplexa>(plexa::kMessageTextId);
    if (!icon || !words) return false;
    RECT planned{};
    words->GetRect(&planned);
    if (const wchar_t* key = GetIconKey(m_flags)) {
      ImageId image = 0;
      resources.GetImage(CComBSTR(key), &image);
      icon->SetImage(image);
    } else {
      RECT unused{};
      icon->GetRect(&unused);
      planned.left = unused.left;
      words->SetRect(&planned, FALSE);
    }
    words->SetText(CComBSTR(text));

    // The text has taken the height that it needs, and the window grows by as much.
    RECT taken{};
    RECT logical{};
    RECT pixels{};
    words->GetRect(&taken);
    m_root->GetRect(&logical);
    GetClientRect(m_hWnd, &pixels);
    return SetWindowPos(
        m_hWnd, nullptr, 0, 0, pixels.right,
        MulDiv(logical.bottom + taken.bottom - planned.bottom, pixels.bottom, logical.bottom),
        SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
  }

  bool SetUpButtons(IplexaResource& resources) {
    const int count = static_cast<int>(m_buttons.answers.size());
    int preset = (m_flags & MB_DEFMASK) / MB_DEFBUTTON2;
    if (preset >= count) preset = 0;
    for (int index = 0; index < count; ++index) {
      const int answer = m_buttons.answers[index];
      const auto button = Find<IplexaButton>((index == preset ? kPrimarySlotId : kSecondarySlotId) +
                                             kSlotCount - count + index);
      DWORD cookie = 0;
      if (!button || FAILED(AdviseSink(button, this, DIID_Iplexa_events, &cookie))) return false;
      m_advised.emplace_back(button, cookie);

      CComBSTR label;
      resources.GetString(CComBSTR(FormatText(L"IDS_ANSWER_%d", answer)), label.Put());
      button->SetText(label);
      button->SetId(answer);
      button->SetTabOrder((index - preset + count) % count + 1);
      button->ModifyStyle(kStyleVisible, 0);
    }
    return true;
  }

  void StandClearOfOwner() {
    RECT box{};
    RECT owner{};
    MONITORINFO monitor{};
    monitor.cbSize = sizeof monitor;
    if (!m_owner || !IsWindowVisible(m_owner) || !GetWindowRect(m_hWnd, &box) ||
        !GetWindowRect(m_owner, &owner) ||
        !GetMonitorInfoW(MonitorFromWindow(m_hWnd, MONITOR_DEFAULTTONEAREST), &monitor)) {
      return;
    }
    const LONG width = box.right - box.left;
    const LONG height = box.bottom - box.top;
    const RECT& work = monitor.rcWork;
    SetWindowPos(m_hWnd, nullptr,
                 ShiftWithin(box.left, width, GetClearingShift(width, owner.right - owner.left),
                             work.left, work.right),
                 ShiftWithin(box.top, height, GetClearingShift(height, owner.bottom - owner.top),
                             work.top, work.bottom),
                 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
  }

  UINT OnElementEvent(UINT message, WPARAM wParam, LPARAM, IDispatch*) {
    if (message == WM_COMMAND) Close(LOWORD(wParam));
    return 0;
  }

  UINT_PTR SubclassId() const { return reinterpret_cast<UINT_PTR>(this); }

  // A box does not stay on the screen without the window that it speaks for.
  static LRESULT CALLBACK OwnerProc(HWND owner, UINT message, WPARAM wParam, LPARAM lParam,
                                    UINT_PTR box, DWORD_PTR) {
    if (IsDismissal(message) || (message == WM_SHOWWINDOW && !wParam && !lParam)) {
      reinterpret_cast<MessageWindow*>(box)->Cancel();
    }
    return CallNextSubclass(owner, message, wParam, lParam);
  }

  void Cancel() { Close(m_buttons.onEscape); }

  void Close(int answer) {
    Finish(answer);
    DestroyWindow();
  }

  // All is given back at once, not when the loop gets to end: whoever closed the box may go on to
  // disable the owner for a reason of its own.
  void Finish(int answer) {
    if (m_answer) return;
    m_answer = answer;
    for (const auto& [button, cookie] : std::exchange(m_advised, {})) {
      UnadviseSink(button, DIID_Iplexa_events, cookie);
    }
    if (m_owner) DetachSubclass(m_owner, OwnerProc, SubclassId());
    if (m_disabledOwner) EnableWindow(m_owner, TRUE);
    // The loop may be waiting inside GetMessage.
    PostMessageW(nullptr, WM_NULL, 0, 0);
  }

  const HWND m_owner;
  const UINT m_flags;
  const ButtonSet m_buttons;
  CComPtr<IplexaContainer> m_root;
  std::vector<std::pair<CComPtr<IplexaButton>, DWORD>> m_advised;
  bool m_disabledOwner = false;
  std::optional<int> m_answer;
};

}  // namespace

STDMETHODIMP_(int)
MessageBoxService::Show(HWND owner, const wchar_t* text, const wchar_t* caption, UINT flags, int,
                        int, int) {
  return CatchAll(0, [&] {
    owner = IsWindow(owner) ? GetAncestor(owner, GA_ROOT) : FindOwner();
    const std::optional<int> answer = MessageWindow(owner, flags).Run(text, caption);
    // Even a damaged skin must not swallow a message.
    return answer ? *answer : MessageBoxW(owner, text, caption, flags);
  });
}

}  // namespace plexa_proxy
