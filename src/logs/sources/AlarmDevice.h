#pragma once

#include "logs/AlarmActions.h"
#include "logs/sources/SourceTables.h"

// Devices that were blocked, and that an administrator may allow.
class CAlarmDevice final : public CRealLogData, private IListSelectItemCallback {
 public:
  explicit CAlarmDevice(CRealLogCtrl& owner) : CRealLogData(owner, kAlarmDeviceInfo) {}

  void SetupColumns(BOOL show, BOOL reset) override;
  void ApplyUserRights() override;
  int OnOperate(int code, const ListRow& cells) override;

 private:
  HRESULT OnListSelectItem() override;

  bool MayAllow() const;
  Device Classify(const CString& id) const;
  void ConfirmAndAllow(const ListRow& cells, DeviceState state, const wchar_t* question);
  void SetCheckedDevicesState(DeviceState state);
};
