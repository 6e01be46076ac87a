#include "ui/controls/PageXmlRegistry.h"

#include "host/Paths.h"
#include "host/Singleton.h"

const PageXmlRegistry* PageXmlRegistry::Instance() {
  return &Singleton<PageXmlRegistry>::Instance();
}

PageXmlRegistry::PageXmlRegistry()
    : installDir(GetInstallDir()),
      themesDir(installDir + L"\\Config\\newui\\themes\\default\\Marvolt"),
      whiteListPageXml(themesDir + L"\\ProgramWhiteListPage.xml"),
      configPageXml(themesDir + L"\\ConfigManagementPage.xml"),
      alarmPageXml(themesDir + L"\\RealTimeAlarmPage.xml"),
      progressCtrlXml(themesDir + L"\\progressCtrl.xml") {}
