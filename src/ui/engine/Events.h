// Receiving the events of elements. UI thread.
#pragma once

#include <vector>

#include "platform/window/EventSink.h"
#include "ui/engine/Plexa.h"

// The sink of every window, page, view and list. It counts no references, so its owner advises it
// through a CAtlAdviser member.
class CPlexaEventSink : public IDispEventSimpleImpl<1, CPlexaEventSink, &DIID_Iplexa_events> {
 public:
  BEGIN_SINK_MAP(CPlexaEventSink)
    SINK_ENTRY_EX(1, DIID_Iplexa_events, kEventMessage, OnElementEvent)
    SINK_ENTRY_EX(1, DIID_Iplexa_events, kEventStateChanged, OnElementEvent2)
  END_SINK_MAP()

  // Unless it is overridden, this hands clicks to OnElementClick and answers 0 to the rest.
  virtual UINT OnElementEvent(UINT message, WPARAM wParam, LPARAM lParam, IDispatch* sender);
  virtual UINT OnElementClick(int /*id*/, IDispatch* /*sender*/) { return 0; }
  virtual LONG OnElementEvent2(UINT /*state*/, UINT /*previousState*/, IDispatch* /*sender*/) {
    return 0;
  }

 protected:
  ~CPlexaEventSink() = default;
};

// Keeps advises, and a reference of each one's source, so that they can be undone together.
class CAtlAdviser {
 public:
  CAtlAdviser() = default;
  CAtlAdviser(const CAtlAdviser&) = delete;
  CAtlAdviser& operator=(const CAtlAdviser&) = delete;
  virtual ~CAtlAdviser() { UnadviseAll(); }

  // E_INVALIDARG for a null source or sink.
  HRESULT Advise(IUnknown* source, IDispatch* sink, REFIID events = DIID_Iplexa_events);
  HRESULT UnadviseAll();

 private:
  struct Record {
    CComPtr<IUnknown> source;
    IID events;
    DWORD cookie;
  };

  std::vector<Record> m_records;
};
