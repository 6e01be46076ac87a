#include "sdk/HostSetting.h"
#include "standins/common/Standin.h"
#include "standins/hostsetting/SettingsStore.h"
#include "standins/servicectl/Command.h"

namespace {

void Set(const Arguments& args) {
  const Setting* setting = FindSetting(args[0]);
  Require(setting != nullptr, L"no such setting: " + args[0]);
  Require(SettingsStore().Set(*setting, ParseNumber(args[1])),
          FormatText(L"%s takes %d to %d", args[0], setting->min, setting->max));
  if (setting == &kWorkModeSetting) SignalEvent(kWorkModeChangedEvent);
}

void PrintSettings(const Arguments&) {
  SettingsStore store;
  for (const Setting* setting : kSettings) {
    PrintLine(FormatText(L"%s\t%d", FromUtf8(setting->name), store.Get(*setting)));
  }
}

void PrintDevices(const Arguments&) {
  for (const auto& [device, state] : SettingsStore().GetDeviceStates()) {
    PrintLine(FormatText(L"%s\t%d", device, state));
  }
}

const Command kSet(
    L"set", L"SETTING NUMBER",
    L"Changes work-mode (0 alarm only, 1 off, 2 protect), idle-lock-minutes (0 never) or\r\n"
    L"    otp-sign-in (1 lets anyone at the console sign in with the one-time password).",
    Set);
const Command kShow(L"settings", L"", L"Prints every setting.", PrintSettings);
const Command kDevices(L"devices", L"",
                       L"Prints the allowed devices: 2 read-only, 3 read-write, 4 in use.",
                       PrintDevices);

}  // namespace
