#include "ui/engine/Events.h"

UINT CPlexaEventSink::OnElementEvent(UINT message, WPARAM wParam, LPARAM, IDispatch* sender) {
  const bool isClick = message == WM_COMMAND && HIWORD(wParam) == 0;
  return isClick ? OnElementClick(LOWORD(wParam), sender) : 0;
}

HRESULT CAtlAdviser::Advise(IUnknown* source, IDispatch* sink, REFIID events) {
  if (!source || !sink) return E_INVALIDARG;

  Record& record = m_records.emplace_back(Record{source, events, 0});
  const HRESULT result = AdviseSink(source, sink, events, &record.cookie);
  if (FAILED(result)) m_records.pop_back();
  return result;
}

HRESULT CAtlAdviser::UnadviseAll() {
  // Taken out first: releasing a source may come back here.
  for (const Record& record : std::exchange(m_records, {})) {
    UnadviseSink(record.source, record.events, record.cookie);
  }
  return S_OK;
}
