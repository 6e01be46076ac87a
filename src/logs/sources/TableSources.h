// The sources that are their table and little more.
#pragma once

#include "logs/sources/SourceTables.h"

template <const SourceInfo& kInfo>
class CTableSource : public CRealLogData {
 public:
  explicit CTableSource(CRealLogCtrl& owner) : CRealLogData(owner, kInfo) {}
};

using CAlarmNetDefense = CTableSource<kAlarmNetDefenseInfo>;
using CAlarmHostHarden = CTableSource<kAlarmHostHardenInfo>;
using CLogUser = CTableSource<kLogUserInfo>;
using CLogDevice = CTableSource<kLogDeviceInfo>;
using CLogNetDefense = CTableSource<kLogNetDefenseInfo>;
using CLogHostHarden = CTableSource<kLogHostHardenInfo>;

// A row's detail is a link.
class CLogFileAudit final : public CTableSource<kLogFileAuditInfo> {
 public:
  using CTableSource::CTableSource;

  int OnOperate(int code, const ListRow& cells) override;
};

// Each catalog of its filter has other columns.
class CLogVirus final : public CTableSource<kLogVirusInfo> {
 public:
  using CTableSource::CTableSource;

  const RowFormat& GetRowFormat() const override;
  bool OnFilterSelect(const CString& text) override;
};
