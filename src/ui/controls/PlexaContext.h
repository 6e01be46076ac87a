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

class PlexaContext {
 public:
  using CtrlMaker = std::function<std::shared_ptr<ICtrl>()>;

  // Names are compared without regard to the case of A to Z; the first registered wins.
  void RegisterCtrl(const CString& name, CtrlMaker maker);

  // The view, built inside `element`; empty for an unknown name or a view that cannot be made.
  std::shared_ptr<ICtrl> CreatePageCtrl(const CString& name, IplexaContainer* element) const;

 private:
  std::vector<std::pair<CString, CtrlMaker>> m_makers;
};

PlexaContext* GetPlexaContext();
