// The sources that read the log database: their names, columns, keys and filters.
#pragma once

#include "logs/RealLogData.h"

extern const SourceInfo kAlarmWhiteInfo;
extern const SourceInfo kAlarmDeviceInfo;
extern const SourceInfo kAlarmNetDefenseInfo;
extern const SourceInfo kAlarmHostHardenInfo;

extern const SourceInfo kLogWhiteInfo;
extern const SourceInfo kLogUserInfo;
extern const SourceInfo kLogFileAuditInfo;
extern const SourceInfo kLogDeviceInfo;
extern const SourceInfo kLogNetDefenseInfo;
extern const SourceInfo kLogHostHardenInfo;

// The virus log has two catalogs: the scans, in its own format, and the viruses found.
extern const SourceInfo kLogVirusInfo;
extern const RowFormat kVirusesFoundFormat;
constexpr int kCatalogScans = 0;
constexpr int kCatalogViruses = 1;

// The cells that operations read.
constexpr size_t kAlarmPathCell = 3;
constexpr size_t kAlarmDetailCell = 6;
constexpr size_t kDeviceIdCell = 3;
constexpr size_t kFileAuditUrlCell = 5;
