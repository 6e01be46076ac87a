#include "logs/sources/TableSources.h"

#include "logs/AlarmActions.h"

int CLogFileAudit::OnOperate(int code, const ListRow& cells) {
  if (code == kOperateLink && cells.size() > kFileAuditUrlCell) OpenUrl(cells[kFileAuditUrlCell]);
  return 0;
}

const RowFormat& CLogVirus::GetRowFormat() const {
  return GetFilterValue() == kCatalogScans ? kLogVirusInfo.format : kVirusesFoundFormat;
}

bool CLogVirus::OnFilterSelect(const CString& text) {
  const auto catalogs = kLogVirusInfo.filter->items;
  const int catalog = text == catalogs[kCatalogScans].text ? kCatalogScans : kCatalogViruses;
  if (!CRealLogData::OnFilterSelect(catalogs[catalog].text)) return false;
  BuildList();
  return true;
}
