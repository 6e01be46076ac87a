#include "platform/window/File.h"
#include "sdk/HostSetting.h"
#include "standins/hostsetting/SettingsStore.h"
#include "standins/servicectl/Command.h"

namespace {

void AddEntry(HostConfig& config, const CString& entry) {
  const CString devicePrefix = L"device:";
  const int equals = entry.ReverseFind(L'=');
  Require(equals > 0 && entry.View().find_first_of(L"\t\n") == std::wstring::npos,
          L"not NAME=NUMBER: " + entry);
  const CString name = entry.Left(equals);
  const int value = ParseNumber(entry.Mid(equals + 1));

  if (name.Find(devicePrefix) == 0) {
    Require(IsDeviceState(value), L"a device's state is 2, 3 or 4: " + entry);
    config.devices[name.Mid(devicePrefix.GetLength())] = value;
  } else {
    const Setting* setting = FindSetting(name);
    Require(setting && setting->Allows(value), L"no such setting or value: " + entry);
    config.settings[name] = value;
  }
}

void Issue(const Arguments& args) {
  HostConfig config{args[1], ParseNumber(args[2]), {}, {}};
  Require(config.hours >= 0 && config.hours <= MAXWORD, L"HOURS is 0 to 65535");
  for (const CString& entry : std::span(args).subspan(3)) {
    AddEntry(config, entry);
  }
  const std::string key = SettingsStore().GetConfigKey();
  Require(!key.empty(), L"this host has no key; run: servicectl install");
  Require(ReplaceWholeFile(args[0], WriteConfigFile(config, key)), L"cannot write " + args[0]);
}

const Command kIssue(
    L"config issue", L"FILE CODE HOURS NAME=NUMBER...",
    L"Writes a configuration file for the host's one-time CODE, valid for HOURS from the code's\r\n"
    L"    issue (0: no limit). NAME is a setting, or device:ID with 2, 3 or 4.",
    Issue);

}  // namespace
