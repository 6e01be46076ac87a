#include "app/Views.h"

#include "ui/controls/PlexaContext.h"
#include "whitelist/library/WhiteListManageCtrl.h"

void RegisterViews() {
  GetPlexaContext()->RegisterCtrl(kWhiteListViewName,
                                  [] { return std::make_shared<CWhiteListManageCtrl>(); });
}
