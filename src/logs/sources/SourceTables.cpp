#include "logs/sources/SourceTables.h"

#include "host/log/Records.h"
#include "sdk/HostSetting.h"
#include "sdk/TarnEvents.h"

namespace {

using TARN::ITarnData;
using FilterItem = SourceFilter::Item;

constexpr int kUnseen = RowField::kUnseen;
constexpr int kUnreadable = -1;
constexpr char kAlarmCount[] = "alarmCnt";

constexpr int kAuditAdmin = 1;
constexpr int kAccountAdmin = 3;
constexpr int kSystemAdmin = 15;

constexpr int kCopyIn = 1;
constexpr int kCopyOut = 2;

constexpr int kFileProtection = 1;
constexpr int kRegistryProtection = 2;

CString FormatRole(ITarnData& record, const char* key) {
  const std::optional<int> role = GetIntValue(record, key);
  if (role == kOtpRole) return L"临时管理员";
  // The right to allow devices comes on top of a role, and does not change its name.
  switch (role.value_or(0) & ~kRoleDevices) {
    case kAuditAdmin:
      return L"审计管理员";
    case kAccountAdmin:
      return L"账号管理员";
    case kSystemAdmin:
      return L"系统管理员";
    default:
      return L"未知角色";
  }
}

CString FormatCopyDirection(ITarnData& record, const char* key) {
  const std::optional<int> direction = GetIntValue(record, key);
  return direction == kCopyIn ? L"拷入" : direction == kCopyOut ? L"拷出" : L"未知";
}

CString FormatProtection(ITarnData& record, const char* typeKey) {
  const int type = GetIntValue(record, typeKey).value_or(kUnreadable);
  if (type == kFileProtection) return L"文件保护";
  if (type == kRegistryProtection) return L"注册表保护";
  return FormatText(L"未知类型:%d", type);
}

CString FormatProtectedObject(ITarnData& record, const char* typeKey) {
  const std::optional<int> type = GetIntValue(record, typeKey);
  if (type == kFileProtection) return GetStringValue(record, "filepath");
  if (type != kRegistryProtection) return L"-";
  return GetStringValue(record, "registryroot") + L"\\" + GetStringValue(record, "registrypath");
}

CString FormatProtectionResult(ITarnData& record, const char* typeKey) {
  const std::optional<int> type = GetIntValue(record, typeKey);
  if (type != kFileProtection && type != kRegistryProtection) return L"-";
  const int result = GetIntValue(record, "result").value_or(kUnreadable);
  if (result != 0 && result != 1) return FormatText(L"未知结果:%d", result);
  return CString(result == 1 ? L"已放行：" : L"已阻止：") +
         (type == kFileProtection ? L"文件修改" : L"注册表修改");
}

constexpr RowField kAlarmWhiteFields[] = {
    {L"序号", 60},
    {L"时间", 270, kAlarmCount, FormatTimeRange},
    {L"报警次数", 60, kAlarmCount, FormatNumber},
    {L"路径", 240, "path"},
    {L"结果", 125, "result"},
    {L"", kUnseen, "endTime"},
    {L"", kUnseen, "detail"},
};

constexpr RowField kAlarmDeviceFields[] = {
    {L"序号", 60},
    {L"时间", 270, kAlarmCount, FormatTimeRange},
    {L"报警次数", 60, kAlarmCount, FormatNumber},
    {L"设备/USB移动存储ID", 240, "InstanceId"},
    {L"结果", 125, "Result"},
};

constexpr RowField kAlarmNetDefenseFields[] = {
    {L"序号", 60},
    {L"时间", 270, kAlarmCount, FormatTimeRange},
    {L"报警次数", 70, kAlarmCount, FormatNumber},
    {L"远程地址", 120, "remoteaddr"},
    {L"远程端口", 80, "remoteport"},
    {L"协议", 64, "protocol"},
    {L"防护说明", 188, "defensedesc"},
};

constexpr RowField kAlarmHostHardenFields[] = {
    {L"序号", 60},
    {L"时间", 260, kAlarmCount, FormatTimeRange},
    {L"报警次数", 60, kAlarmCount, FormatNumber},
    {L"类型", 70, "type", FormatProtection},
    {L"路径", 285, "type", FormatProtectedObject},
    {L"结果", 120, "type", FormatProtectionResult},
};

constexpr RowField kLogWhiteFields[] = {
    {L"序号", 60},
    {L"时间", 150, "occurtime"},
    {L"路径", 480, "path"},
    {L"结果", 152, "result"},
};
constexpr FilterItem kLogWhiteFilter[] = {
    {L"所有日志", 0}, {L"告警模式，允许运行", 1}, {L"防护模式，禁止运行", 2}};

constexpr RowField kLogUserFields[] = {
    {L"序号", 60},
    {L"时间", 150, "time"},
    {L"用户", 100, "account"},
    {L"角色", 100, "role", FormatRole},
    {L"内容", 300, "detail"},
    {L"结果", 120, "result"},
};
constexpr FilterItem kLogUserFilter[] = {{L"所有用户", -1},
                                         {L"系统管理员", kSystemAdmin},
                                         {L"账号管理员", kAccountAdmin},
                                         {L"审计管理员", kAuditAdmin}};

constexpr RowField kLogFileAuditFields[] = {
    {L"序号", 70},
    {L"时间", 150, "occurtime"},
    {L"操作用户", 100, "loginname"},
    {L"类型", 70, "operatetype", FormatCopyDirection},
    {L"详细信息", kUnseen, "detail"},  // The link column shows it.
    {L"URL", kUnseen, "url"},
};
constexpr FilterItem kLogFileAuditFilter[] = {
    {L"所有拷贝", kCopyIn | kCopyOut}, {L"文件拷入", kCopyIn}, {L"文件拷出", kCopyOut}};

constexpr RowField kLogDeviceFields[] = {
    {L"序号", 60},
    {L"时间", 150, "OccurTime"},
    {L"设备/USB移动存储ID", 480, "InstanceId"},
    {L"结果", 152, "Result"},
};
constexpr FilterItem kLogDeviceFilter[] = {
    {L"所有", 4}, {L"U盘插入", 2}, {L"U盘拔出", 3}, {L"禁止读取", 0}, {L"禁止写入", 1}};

constexpr RowField kLogNetDefenseFields[] = {
    {L"序号", 60},
    {L"时间", 170, "occurtime"},
    {L"远程地址", 170, "remoteaddr"},
    {L"远程端口", 100, "remoteport"},
    {L"协议", 100, "protocol"},
    {L"防护说明", 230, "defensedesc"},
};

constexpr RowField kLogHostHardenFields[] = {
    {L"序号", 60},
    {L"时间", 150, "occurtime"},
    {L"类型", 100, "type", FormatProtection},
    {L"路径", 405, "type", FormatProtectedObject},
    {L"结果", 130, "type", FormatProtectionResult},
};
constexpr FilterItem kLogHostHardenFilter[] = {
    {L"所有日志", -1}, {L"文件保护", kFileProtection}, {L"注册表保护", kRegistryProtection}};

constexpr RowField kVirusScanFields[] = {
    {L"序号", 60},
    {L"开始时间", 150, "time1"},
    {L"结束时间", 150, "time2"},
    {L"用时", 90, "spent"},
    {L"类型", 100, "type"},
    {L"结果", 100, "result"},
    {L"扫描文件数", 90, "fcount", FormatNumber},
    {L"发现病毒数", 90, "vcount", FormatNumber},
};
constexpr RowField kVirusesFoundFields[] = {
    {L"序号", 60},          {L"时间", 150, "time1"}, {L"病毒名称", 200, "name"},
    {L"类型", 100, "type"}, {L"路径", 350, "path"},
};
constexpr FilterItem kLogVirusFilter[] = {{L"扫描动作", kCatalogScans},
                                          {L"病毒发现", kCatalogViruses}};

}  // namespace

// clang-format off
constexpr SourceInfo kAlarmWhiteInfo = {
    L"白名单报警", L"White", "QueryAppCtrlAlmCount", "QueryAppCtrlAlmData",
    {.fields = kAlarmWhiteFields, .tipColumn = 3, .requiredNumber = kAlarmCount, .checkBoxes = true,
     .operations = {{L"操作", 80, L"OP_DETAILS | OP_VIEW_FILE | OP_ADDTO_WHITE_LIST"}}},
    {}, TARN::kWhiteListAlarmEvent};

constexpr SourceInfo kAlarmDeviceInfo = {
    L"外设管控报警", L"Device", "QueryUdiskAlmCount", "QueryUdiskAlmData",
    {.fields = kAlarmDeviceFields, .tipColumn = 3, .requiredNumber = kAlarmCount, .checkBoxes = true,
     .operations = {{L"操作", 80, L"OP_DEV_READ | OP_DEV_READ_WRITE"}}},
    {}, TARN::kDeviceAlarmEvent};

constexpr SourceInfo kAlarmNetDefenseInfo = {
    L"网络防护报警", L"NetDefense", "QueryNetDefenseAlmCount", "QueryNetDefenseAlmData",
    {.fields = kAlarmNetDefenseFields, .tipColumn = 3, .requiredNumber = kAlarmCount},
    {}, TARN::kNetDefenseAlarmEvent};

constexpr SourceInfo kAlarmHostHardenInfo = {
    L"主机加固报警", L"SecurityReinforcement", "QuerySecRfmAlmCount", "QuerySecRfmAlmData",
    {.fields = kAlarmHostHardenFields, .tipColumn = 4, .requiredNumber = kAlarmCount},
    {}, TARN::kHostHardenAlarmEvent};

constexpr SourceInfo kLogWhiteInfo = {
    L"白名单日志", L"White", "QueryAppCtrlLogCount", "QueryAppCtrlLogData",
    {.fields = kLogWhiteFields, .tipColumn = 2},
    {{"type", kLogWhiteFilter}}};

constexpr SourceInfo kLogUserInfo = {
    L"用户操作日志", L"UserAction", "QueryActionLogCount", "QueryActionLogData",
    {.fields = kLogUserFields, .tipColumn = 4},
    {{"type", kLogUserFilter}}};

constexpr SourceInfo kLogFileAuditInfo = {
    L"文件审计日志", L"FileAudit", "QueryFileAuditLogCount", "QueryFileAuditLogData",
    {.fields = kLogFileAuditFields, .tipColumn = 4, .operations = {{L"详细信息", 460, L"OP_LINK"}}},
    {{"type", kLogFileAuditFilter}}};

constexpr SourceInfo kLogDeviceInfo = {
    L"外设报警日志", L"Device", "QueryUdiskLogCount", "QueryUdiskLogData",
    {.fields = kLogDeviceFields, .tipColumn = 3},
    {{"type", kLogDeviceFilter}}};

constexpr SourceInfo kLogNetDefenseInfo = {
    L"网络防护日志", L"NetDefense", "QueryNetDefenseLogCount", "QueryNetDefenseLogData",
    {.fields = kLogNetDefenseFields, .tipColumn = 3}};

constexpr SourceInfo kLogHostHardenInfo = {
    L"主机加固日志", L"SecurityReinforcement", "QuerySecRfmLogCount", "QuerySecRfmLogData",
    {.fields = kLogHostHardenFields, .tipColumn = 3},
    {{"type", kLogHostHardenFilter}}};

constexpr SourceInfo kLogVirusInfo = {
    L"病毒扫描日志", L"Virus", "QueryVirusLogCount", "QueryVirusLogData",
    {.fields = kVirusScanFields},
    {{"catalog", kLogVirusFilter}}};

constexpr RowFormat kVirusesFoundFormat = {.fields = kVirusesFoundFields, .tipColumn = 4};
// clang-format on
