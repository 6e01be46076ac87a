// The control factory. The views live in the features above this layer, so start-up registers them
// by name. UI thread only.
#pragma once

#include <functional>
#include <memory>
#include <utility>
#include <vector>

#include "ui/controls/Ctrl.h"

constexpr wchar_t kAlarmViewName[] = L"WhiteListFileAlarm";
constexpr wchar_t kWhiteListViewName[] = L"WhiteListManage";
constexpr wchar_t kLogViewName[] = L"LogAudit";

class CXmlFormCtrl;

class PlexaContext {
 public:
  using CtrlMaker = std::function<std::shared_ptr<ICtrl>()>;

  // Names are compared without regard to the case of A to Z; the first registered wins.
  void RegisterCtrl(const CString& name, CtrlMaker maker);

  // The view, built inside `element`; empty for an unknown name or a view that cannot be made.
  std::shared_ptr<ICtrl> CreatePageCtrl(const CString& name, IplexaContainer* element) const;

  // The control for a "Ctrl" element of a form. No attribute says which kind is meant, so there is
  // none: a form's owner makes the controls that it wants.
  std::shared_ptr<CXmlFormCtrl> CreateFormControl(IUnknown* /*ctrl*/,
                                                  IplexaContainer* /*parent*/) const {
    return nullptr;
  }

  // The element whose theme a form's new elements take; without one none can be made. Its owner
  // takes it back before it goes.
  CComPtr<IplexaElement> m_pReferenceElement;

 private:
  std::vector<std::pair<CString, CtrlMaker>> m_makers;
};

PlexaContext* GetPlexaContext();
