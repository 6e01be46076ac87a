// Auto-reset events that are set when the alarms of one kind have changed in the log database.
#pragma once

namespace TARN {

constexpr wchar_t kWhiteListAlarmEvent[] =
    L"Global\\{8FABA124-E758-4d09-8D56-28CF19EA2154}_TarnDbCom_appctl";
constexpr wchar_t kDeviceAlarmEvent[] = L"Global\\Signal_ZAVEdo_Udisk_Alert_Update";
constexpr wchar_t kNetDefenseAlarmEvent[] =
    L"Global\\EventUpdateNetDefenseLog_{02494EB2-2D6A-4d1f-BDB6-8B27F2F61F4A}";
constexpr wchar_t kHostHardenAlarmEvent[] = L"Global\\Log_SecurityReinforcement_Alert_Update";

}  // namespace TARN
