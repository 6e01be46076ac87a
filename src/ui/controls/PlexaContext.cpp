#include "ui/controls/PlexaContext.h"

#include "platform/window/Boundary.h"

void PlexaContext::RegisterCtrl(const CString& name, CtrlMaker maker) {
  m_makers.emplace_back(name, std::move(maker));
}

std::shared_ptr<ICtrl> PlexaContext::CreatePageCtrl(const CString& name,
                                                    IplexaContainer* element) const {
  for (const auto& [known, maker] : m_makers) {
    if (name.CompareNoCase(known) != 0) continue;
    // A view too large for the memory left is not made; the page stays empty.
    const auto view = CatchExpected<std::bad_alloc>(std::shared_ptr<ICtrl>(), maker);
    if (view) view->Create(element);
    return view;
  }
  return nullptr;
}

PlexaContext* GetPlexaContext() {
  static PlexaContext context;
  return &context;
}
