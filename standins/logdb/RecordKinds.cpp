#include "standins/logdb/RecordKinds.h"

#include <algorithm>
#include <stdexcept>
#include <string>

#include "sdk/TarnEvents.h"

namespace {

using enum RecordField::Type;
using Fields = std::vector<RecordField>;

Fields Joined(Fields first, const Fields& second) {
  first.insert(first.end(), second.begin(), second.end());
  return first;
}

std::vector<RecordKind> MakeKinds() {
  const Fields alarm = {{"beginTime", kTime}, {"endTime", kTime}, {"alarmCnt", kNumber}};
  const Fields log = {{"occurtime", kTime}};

  const Fields program = {{"path"}, {"result"}, {"detail", kHiddenText}, {"type", kNumber}};
  const Fields device = {{"InstanceId"}, {"Result"}, {"type", kNumber}};
  const Fields network = {{"remoteaddr"}, {"remoteport"}, {"protocol"}, {"defensedesc"}};
  const Fields hardening = {
      {"type", kNumber}, {"result", kNumber}, {"filepath"}, {"registryroot"}, {"registrypath"}};
  const Fields action = {{"time", kTime}, {"account"}, {"role", kNumber},
                         {"action"},      {"detail"},  {"result"}};
  const Fields copy = {{"loginname"}, {"operatetype", kNumber}, {"detail"}, {"url", kHiddenText}};
  const Fields virus = {{"time1", kTime},   {"time2", kTime}, {"catalog", kNumber},
                        {"spent"},          {"type"},         {"result"},
                        {"name"},           {"path"},         {"fcount", kNumber},
                        {"vcount", kNumber}};

  return {
      {1, "program-alarm", "AppCtrlAlm", Joined(alarm, program), {}, TARN::kWhiteListAlarmEvent},
      {2, "device-alarm", "UdiskAlm", Joined(alarm, device), {}, TARN::kDeviceAlarmEvent},
      {3,
       "network-alarm",
       "NetDefenseAlm",
       Joined(alarm, network),
       {},
       TARN::kNetDefenseAlarmEvent},
      {4,
       "hardening-alarm",
       "SecRfmAlm",
       Joined(alarm, hardening),
       {},
       TARN::kHostHardenAlarmEvent},
      {5, "program-log", "AppCtrlLog", Joined(log, program), {{"type", "type", 0}}},
      {6, "user-log", "ActionLog", action, {{"type", "role", -1}}},
      {7, "copy-log", "FileAuditLog", Joined(log, copy), {{"type", "operatetype", 3}}},
      {8, "device-log", "UdiskLog", Joined({{"OccurTime", kTime}}, device), {{"type", "type", 4}}},
      {9, "network-log", "NetDefenseLog", Joined(log, network)},
      {10, "hardening-log", "SecRfmLog", Joined(log, hardening), {{"type", "type", -1}}},
      {11, "virus-log", "VirusLog", virus, {{"catalog", "catalog", {}}}},
  };
}

}  // namespace

std::span<const RecordKind> GetRecordKinds() {
  static const std::vector<RecordKind> kinds = MakeKinds();
  return kinds;
}

const RecordKind& GetRecordKind(std::string_view name) {
  const auto kinds = GetRecordKinds();
  const auto found = std::ranges::find(kinds, name, &RecordKind::name);
  if (found == kinds.end())
    throw std::runtime_error("no such kind of record: " + std::string(name));
  return *found;
}
