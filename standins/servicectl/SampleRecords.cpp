// Nothing here has happened: the texts say "示例", and the addresses are reserved for examples.
#include "standins/logdb/LogStore.h"
#include "standins/servicectl/Sample.h"

namespace {

using Records = std::vector<TarnData::Values>;

// Each record is that much older than the one before, so that all of them fall into the last day.
constexpr int kSpacingSeconds = 47 * 60;
constexpr int kRepeatSeconds = 5 * 60;

constexpr char kAllowed[] = "告警模式，允许运行";
constexpr char kBlocked[] = "防护模式，禁止运行";
constexpr char kUsbDrive[] = R"(USB\VID_0000&PID_0001\示例0001)";
constexpr char kDetail[] = R"({"content": {
    "parent_process_path": "C:\\示例\\launcher.exe", "process_company": "示例公司",
    "process_product_name": "示例工具", "process_file_version": "1.0.0.1",
    "process_sha1": "0123456789abcdef0123456789abcdef01234567"}})";

// clang-format off
const Records kPrograms = {
    {{"path", R"(C:\示例\tool.exe)"}, {"type", 1}, {"result", kAllowed}, {"detail", kDetail}},
    {{"path", R"(C:\示例\setup.exe)"}, {"type", 2}, {"result", kBlocked}, {"detail", kDetail}},
    {{"path", R"(C:\示例\scripts\backup.bat)"}, {"type", 2}, {"result", kBlocked}}};
const Records kDevices = {
    {{"InstanceId", kUsbDrive}, {"type", 1}, {"Result", "禁止写入（示例）"}},
    {{"InstanceId", "安全U盘"}, {"type", 0}, {"Result", "禁止读取（示例）"}},
    {{"InstanceId", "蓝牙"}, {"type", 0}, {"Result", "禁止使用（示例）"}}};
const Records kPlugs = {
    {{"InstanceId", kUsbDrive}, {"type", 3}, {"Result", "U盘拔出（示例）"}},
    {{"InstanceId", kUsbDrive}, {"type", 2}, {"Result", "U盘插入（示例）"}}};
const Records kConnections = {
    {{"remoteaddr", "192.0.2.10"}, {"remoteport", "445"}, {"protocol", "TCP"}, {"defensedesc", "示例：已阻止文件共享连接"}},
    {{"remoteaddr", "198.51.100.7"}, {"remoteport", "161"}, {"protocol", "UDP"}, {"defensedesc", "示例：已阻止端口扫描"}}};
const Records kChanges = {
    {{"type", 1}, {"result", 0}, {"filepath", R"(C:\示例\plant.cfg)"}},
    {{"type", 2}, {"result", 1}, {"registryroot", "HKEY_LOCAL_MACHINE"}, {"registrypath", R"(SOFTWARE\示例)"}}};
const Records kActions = {
    {{"account", "示例审计员"}, {"role", 1}, {"action", "登录"}, {"detail", "示例：登录"}, {"result", "成功"}},
    {{"account", "示例账号员"}, {"role", 3}, {"action", "登录"}, {"detail", "示例：登录"}, {"result", "失败"}}};
const Records kCopies = {
    {{"loginname", "示例用户"}, {"operatetype", 1}, {"detail", R"(E:\示例\recipe.csv 拷贝到 C:\示例)"}, {"url", "https://example.com/audit/1"}},
    {{"loginname", "示例用户"}, {"operatetype", 2}, {"detail", R"(C:\示例\report.pdf 拷贝到 E:\)"}, {"url", "https://example.com/audit/2"}}};
const Records kVirusScans = {
    {{"catalog", 0}, {"type", "示例扫描"}, {"spent", "00:00:00"}, {"result", "扫描完成"}, {"fcount", 12}, {"vcount", 1}},
    {{"catalog", 1}, {"type", "示例木马"}, {"name", "示例.Sample.A"}, {"path", R"(C:\示例\invoice.exe)"}}};
// clang-format on

const std::pair<const char*, const Records&> kSamples[] = {
    {"program-alarm", kPrograms},  {"program-log", kPrograms},    {"device-alarm", kDevices},
    {"device-log", kDevices},      {"device-log", kPlugs},        {"network-alarm", kConnections},
    {"network-log", kConnections}, {"hardening-alarm", kChanges}, {"hardening-log", kChanges},
    {"user-log", kActions},        {"copy-log", kCopies},         {"virus-log", kVirusScans}};

const Sample kRecords([] {
  LogStore store;
  for (const auto& [name, records] : kSamples) {
    const RecordKind& kind = GetRecordKind(name);
    store.Add(kind, static_cast<int>(records.size()), [&](int index) {
      NewRecord record{TarnData(records[index]), (index + 1) * kSpacingSeconds};
      if (kind.changeEvent) {
        // An alarm raised again was first raised a while before its last time.
        record.values.SetInt("alarmCnt", index + 1);
        const time_t first = time(nullptr) - record.ageSeconds - index * kRepeatSeconds;
        record.values.SetString("beginTime", FormatLocalTime(first).c_str());
      }
      return record;
    });
  }
});

}  // namespace
