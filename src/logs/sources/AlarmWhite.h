// The two sources of white-list records.
#pragma once

#include "logs/WhiteListDetailsDlg.h"
#include "logs/sources/SourceTables.h"

// An export of white-list records adds what their JSON detail says to the columns of the list.
class CRealLogWhite : public CRealLogData {
 public:
  ListRow GetExportTitles() const override;
  std::optional<ListRow> FormatExportRow(TARN::ITarnData& record, int rowNumber) const override;

 protected:
  // With `tellListed` an export also says whether the program is in the white list by now.
  CRealLogWhite(CRealLogCtrl& owner, const SourceInfo& info, bool tellListed)
      : CRealLogData(owner, info),
        m_listColumns(info.format.GetHeader().size()),
        m_bTellListed(tellListed) {}

 private:
  const size_t m_listColumns;
  const bool m_bTellListed;
};

class CLogWhite final : public CRealLogWhite {
 public:
  explicit CLogWhite(CRealLogCtrl& owner) : CRealLogWhite(owner, kLogWhiteInfo, false) {}
};

// Programs that ran, or tried to, without being in the white list.
class CAlarmWhite final : public CRealLogWhite {
 public:
  explicit CAlarmWhite(CRealLogCtrl& owner) : CRealLogWhite(owner, kAlarmWhiteInfo, true) {}

  void SetupColumns(BOOL show, BOOL reset) override;
  void ApplyUserRights() override;
  int OnOperate(int code, const ListRow& cells) override;

 private:
  bool MayAdd() const;
  void ShowDetails(const ListRow& cells);
  void ConfirmAndAdd(const CString& path);
  int AddtoWhiteList();

  CWhiteListDetailsDlg m_detailsDlg;
};
