#pragma once

#include "platform/window/Window.h"
#include "res/resource.h"
#include "tests/support/Input.h"
#include "tests/support/Toolkit.h"
#include "ui/engine/Elements.h"
#include "ui/engine/Events.h"

// A dialog box on the engine alone, which keeps what its elements and the engine tell it.
class EngineDialog : public CPlexaEventSink, public CDialogImpl {
 public:
  // `content` goes into a <Window> of 400 x 300. Every element with an id is advised.
  explicit EngineDialog(const std::string& content, const std::string& resources = "");
  ~EngineDialog() override { DestroyWindow(); }

  void Open();

  template <class Interface = IplexaElement>
  CComPtr<Interface> Find(int id) const {
    return GetElementById<Interface>(m_content.root, id);
  }

  // A new element under `parent`, advised when it has an id.
  template <class Interface>
  CComPtr<Interface> Add(IplexaContainer* parent, REFCLSID classId, const wchar_t* style,
                         const RECT& rect, int id = 0) {
    const auto element = CreatePlexaElement<Interface>(classId, style);
    parent->AppendChild(element);
    element->SetRect(&rect, TRUE);
    element->SetId(id);
    if (id) m_adviser.Advise(element, this);
    return element;
  }

  // What has happened since the last call, as "click 5, enter 3, ok, close".
  std::string TakeEvents() { return std::exchange(m_events, {}); }
  int FocusedId() const;
  [[nodiscard]] bool Shows(POINT point, COLORREF color) const;

  PlexaWindowContent m_content;
  CAtlAdviser m_adviser;
  std::function<void(UINT message, int id, LPARAM lParam)> onEvent;
  std::function<void(int id)> onSelected;

 private:
  BOOL ProcessWindowMessage(HWND, UINT message, WPARAM wParam, LPARAM, LRESULT& result) override;
  UINT OnElementEvent(UINT message, WPARAM wParam, LPARAM lParam, IDispatch* sender) override;
  LONG OnElementEvent2(UINT state, UINT, IDispatch* sender) override;
  void AdviseTree(IplexaElement* element);
  void Note(const std::string& event) { m_events += (m_events.empty() ? "" : ", ") + event; }

  CString m_file;
  std::string m_events;
};

constexpr COLORREF kAccent = RGB(0x1F, 0x6F, 0xD6);
constexpr COLORREF kWhite = RGB(255, 255, 255);
constexpr COLORREF kRed = RGB(255, 0, 0);

template <class Function>
Function* GetEngineExport(const char* name) {
  StartToolkit();
  return GetExport<Function>(GetModuleHandleW(kEngineModule), name);
}
