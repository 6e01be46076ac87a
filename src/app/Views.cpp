#include "app/Views.h"

#include "logs/RealLogCtrl.h"
#include "ui/controls/PlexaContext.h"
#include "whitelist/library/WhiteListManageCtrl.h"

void RegisterViews() {
  GetPlexaContext()->RegisterCtrl(kWhiteListViewName,
                                  [] { return std::make_shared<CWhiteListManageCtrl>(); });
  GetPlexaContext()->RegisterCtrl(
      kAlarmViewName, [] { return std::make_shared<CRealLogCtrl>(LogViewKind::kAlarms); });
  GetPlexaContext()->RegisterCtrl(
      kLogViewName, [] { return std::make_shared<CRealLogCtrl>(LogViewKind::kLogs); });
}
