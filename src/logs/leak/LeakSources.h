// The two tabs of the vulnerability defence. They ask the feed instead of the log database, and
// their lists hold the rows of all pages.
#pragma once

#include "logs/RealLogData.h"
#include "logs/leak/LeakLogItems.h"

// A row for each record within the view's period.
class CLogLeak : public CRealLogData {
 public:
  explicit CLogLeak(CRealLogCtrl& owner);

  void AddQueryParams(LogQuery&) const override {}
  int OnOperate(int code, const ListRow& cells) override;
  bool UsesTarn() override;
  bool OnExport() override;

 protected:
  CLogLeak(CRealLogCtrl& owner, const SourceInfo& info) : CRealLogData(owner, info) {}

  // The feed has sent its message, and the list is on show.
  virtual void RunOwnQuery();
  virtual ListRow MakeRow(const LeakLogItem& item, int number) const;

  bool IsAnswered() const;
  // Replaces the rows with those of the items that match the view's search text and period.
  void FillRows(int maxRows);

 private:
  DWORD m_requestNumber = 0;
};

// A row for each connection and description, refreshed when the file changes.
class CAlarmLeak final : public CLogLeak {
 public:
  explicit CAlarmLeak(CRealLogCtrl& owner);

 private:
  void RunOwnQuery() override;
  ListRow MakeRow(const LeakLogItem& item, int number) const override;
};
