// The command-line switches that both start-up and the main window read.
#pragma once

constexpr wchar_t kOpenManagerSwitch[] = L"/OpenWhiteListManage";
constexpr wchar_t kOpenSettingSwitch[] = L"/OpenSetting";

// The console's tasks, each with the key that its id follows.
constexpr wchar_t kScanTaskSwitch[] = L"/ScanTask /Hide";
constexpr wchar_t kScanTaskIdKey[] = L"/TaskId ";
constexpr wchar_t kVirusTaskSwitch[] = L"/funname=kelvrin_new /hide /taskid";
constexpr wchar_t kVirusTaskIdKey[] = L" /taskid=";
