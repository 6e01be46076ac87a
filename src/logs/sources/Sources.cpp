#include "logs/sources/Sources.h"

#include "host/system/OSVersionCheck.h"
#include "logs/leak/LeakSources.h"
#include "logs/sources/AlarmDevice.h"
#include "logs/sources/AlarmWhite.h"
#include "logs/sources/TableSources.h"

namespace {

constexpr const wchar_t* kAlways = nullptr;
constexpr wchar_t kDeviceModule[] = L"vorsk_usb_base";
constexpr wchar_t kFileAuditModule[] = L"collector_explorer_op";
constexpr wchar_t kLeakModule[] = L"Zirodor_uvoved";
constexpr wchar_t kNetworkModule[] = L"network_audit";
constexpr wchar_t kHardeningModule[] = L"security_reinforcement";

template <class Source>
std::unique_ptr<CRealLogData> Make(CRealLogCtrl& view) {
  return std::make_unique<Source>(view);
}

struct Tab {
  LogViewKind view;
  std::unique_ptr<CRealLogData> (*make)(CRealLogCtrl&);
  const wchar_t* module;
};

constexpr Tab kTabs[] = {
    {LogViewKind::kAlarms, Make<CAlarmWhite>, kAlways},
    {LogViewKind::kAlarms, Make<CAlarmDevice>, kDeviceModule},
    {LogViewKind::kAlarms, Make<CAlarmLeak>, kLeakModule},
    {LogViewKind::kAlarms, Make<CAlarmNetDefense>, kNetworkModule},
    {LogViewKind::kAlarms, Make<CAlarmHostHarden>, kHardeningModule},
    {LogViewKind::kLogs, Make<CLogWhite>, kAlways},
    {LogViewKind::kLogs, Make<CLogUser>, kAlways},
    {LogViewKind::kLogs, Make<CLogFileAudit>, kFileAuditModule},
    {LogViewKind::kLogs, Make<CLogDevice>, kDeviceModule},
    {LogViewKind::kLogs, Make<CLogLeak>, kLeakModule},
    {LogViewKind::kLogs, Make<CLogNetDefense>, kNetworkModule},
    {LogViewKind::kLogs, Make<CLogHostHarden>, kHardeningModule},
    {LogViewKind::kLogs, Make<CLogVirus>, kAlways},
};

}  // namespace

std::vector<std::unique_ptr<CRealLogData>> CreateSources(CRealLogCtrl& view, LogViewKind kind) {
  std::vector<std::unique_ptr<CRealLogData>> sources;
  for (const Tab& tab : kTabs) {
    if (tab.view == kind && (tab.module == kAlways || IsModuleVisible(tab.module))) {
      sources.push_back(tab.make(view));
    }
  }
  return sources;
}
