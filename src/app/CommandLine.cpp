/*
 * Turns a command line into decisions by searching it for fixed switch texts, and keeps no state
 * between calls. One function picks the mode in which a new process starts; the other two serve a
 * process that finds an interface already running, giving the message to post and whether to raise
 * the window. The start mode ignores case, while the other two match it exactly.
 */
#include "app/CommandLine.h"

#include <algorithm>

#include "host/Messages.h"
#include "host/Switches.h"
#include "host/loader/Elevate.h"
#include "host/text/CommandParser.h"

namespace {

constexpr wchar_t kCancelScanTask[] = L"/ScanTask /Cancel";
constexpr wchar_t kHiddenVirusTask[] = L"/funname=kelvrin_new /hide";
constexpr wchar_t kCancelVirusTask[] = L"/funname=kelvrin_new /hide /canceltaskid";
constexpr wchar_t kUpdateCount[] = L"/UpdateWhiteListCount";

// Both are compared in any case, the first against the whole line, the second anywhere in it.
constexpr std::pair<const wchar_t*, StartMode> kWholeLines[] = {
    {L"/OpenAbout", StartMode::kAbout},
    {L"/OpenOTP", StartMode::kOtp},
    {L"/OpenImportConfig", StartMode::kImportConfig},
    {kOpenManagerSwitch, StartMode::kWhiteListManager},
    {kOpenSettingSwitch, StartMode::kSettings},
};
// Order matters, as the first text found wins. "/funname=kelvrin_new /hide /canceltaskid=7" also
// contains the text of kHiddenVirusTask, so with that entry first a cancellation would start a
// hidden task instead of being only forwarded.
constexpr std::pair<const wchar_t*, StartMode> kContainedTexts[] = {
    {kUpdateCount, StartMode::kOnlyForward},     {kCancelScanTask, StartMode::kOnlyForward},
    {kCancelVirusTask, StartMode::kOnlyForward}, {kScanTaskSwitch, StartMode::kHiddenTask},
    {kHiddenVirusTask, StartMode::kHiddenTask},
};

// One text to look for and the message it leads to; the number read after idKey travels as wParam.
struct ForwardingRule {
  const wchar_t* text;  // Case-sensitive.
  UINT message;
  const wchar_t* idKey = L"";
  bool needsId = false;
};

// The first match wins.
constexpr ForwardingRule kForwardingRules[] = {
    {L"/OpenMainPanel", UM_OPEN_MAIN_PANEL},
    {kOpenManagerSwitch, UM_OPEN_WHITELIST_MANAGE},
    {kOpenSettingSwitch, UM_OPEN_SETTING},
    {kScanTaskSwitch, UM_SCAN_TASK, kScanTaskIdKey},
    {kCancelScanTask, UM_CANCEL_SCAN_TASK, kScanTaskIdKey},
    {kVirusTaskSwitch, UM_VIRUS_SCAN_TASK, kVirusTaskIdKey, true},
    {kCancelVirusTask, UM_CANCEL_VIRUS_SCAN_TASK, L" /canceltaskid=", true},
    {kUpdateCount, UM_WHITELIST_COUNT_CHANGED},
};

}  // namespace

StartMode ChooseStartMode(const CString& switches) {
  const CString line = CElevate::GetOriginalSwitches(switches);
  // A known switch followed by anything else fails here: "/OpenAbout /x" ends up as kMainWindow.
  for (const auto& [text, mode] : kWholeLines) {
    if (line.CompareNoCase(text) == 0) return mode;
  }
  for (const auto& [text, mode] : kContainedTexts) {
    if (line.FindNoCase(text) >= 0) return mode;
  }
  return StartMode::kMainWindow;
}

std::optional<ForwardedCommand> ChooseForwardedCommand(const CString& commandLine) {
  for (const ForwardingRule& rule : kForwardingRules) {
    if (commandLine.Find(rule.text) < 0) continue;
    const int id = ParseIntAfterKey(commandLine, rule.idKey);
    // A match without a usable id ends the search, so neither a later rule nor UM_SHOW_MAIN takes
    // its place.
    if (rule.needsId && id < 1) return std::nullopt;
    return ForwardedCommand{rule.message, static_cast<WPARAM>(id)};
  }
  return ForwardedCommand{UM_SHOW_MAIN, 0};
}

// The "/hide" entry also covers both virus task texts above, which contain it.
bool ShouldShowRunningWindow(const CString& commandLine) {
  return std::ranges::none_of(
      std::initializer_list<const wchar_t*>{L"/hide", kScanTaskSwitch, kCancelScanTask},
      [&](const wchar_t* text) { return commandLine.Find(text) >= 0; });
}
