/*
 * Lets the user allow devices from the alarm list, either one row at a time after a question or
 * all checked rows through the two batch buttons. OnOperate sends both kinds of command on their
 * way, and each path checks the right itself before it changes a state. The buttons follow both
 * the right and the selection, so OnListSelectItem runs on each selection change and again
 * whenever the rights are applied.
 */
#include "logs/sources/AlarmDevice.h"

#include <algorithm>
#include <ranges>

#include "logs/RealLogCtrl.h"

namespace {

constexpr int kBatchButtons[] = {kIdAllowReadButton, kIdAllowReadWriteButton};

}  // namespace

void CAlarmDevice::SetupColumns(BOOL show, BOOL reset) {
  for (const int id : kBatchButtons)
    SetElementVisible(GetOwner().FindElement(id), show);
  // This must come before the call to this class's own ApplyUserRights below, which may switch the
  // batch buttons off again.
  GetOwner().ApplyUserRights();
  CRealLogData::SetupColumns(show, reset);
  // When the columns are being hidden, the list gets no callback and its operations are left as
  // they are.
  if (!show) return;
  GetList()->SetSelectItemCallback(this);
  ApplyUserRights();
}

// The view has just enabled the batch buttons for the role; a checked class still keeps them off.
void CAlarmDevice::ApplyUserRights() {
  if (!GetList()) return;
  GetList()->SetOperationsEnabled(MayAllow());
  GetList()->ApplyOperationsEnabled();
  OnListSelectItem();
}

// The first three codes act on the row in cells, the two button codes on the checked rows,
// ignoring cells. Other codes do nothing.
int CAlarmDevice::OnOperate(int code, const ListRow& cells) {
  if (!GetList()) return 0;
  switch (code) {
    case kOperateAllowRead:
      ConfirmAndAllow(cells, kDeviceReadOnly, L"确认允许外设只读操作？");
      break;
    case kOperateAllowReadWrite:
      ConfirmAndAllow(cells, kDeviceReadWrite, L"确认允许外设读写操作？");
      break;
    case kOperateAllowUse:
      ConfirmAndAllow(cells, kDeviceInUse, L"确认允许外设使用操作？");
      break;
    case kIdAllowReadButton:
      SetCheckedDevicesState(kDeviceReadOnly);
      break;
    case kIdAllowReadWriteButton:
      SetCheckedDevicesState(kDeviceReadWrite);
      break;
  }
  return 0;
}

// A whole class of devices is neither read nor written, so it cannot be part of a batch.
HRESULT CAlarmDevice::OnListSelectItem() {
  if (!GetList()) return E_FAIL;
  std::vector<ListRow> rows;
  GetList()->GetCheckedRows(rows);
  // Every cell of the checked rows is looked up, not just the ID cell, so one class name anywhere
  // turns both buttons off. With no row checked, the right alone decides.
  const bool classChecked = std::ranges::any_of(rows | std::views::join, [&](const CString& cell) {
    return Classify(cell).kind == Device::kClass;
  });
  for (const int id : kBatchButtons) {
    SetElementEnabled(GetOwner().FindElement(id), !classChecked && MayAllow());
  }
  return S_OK;
}

// The icons and buttons are disabled without the right, but may be older than the sign-in.
bool CAlarmDevice::MayAllow() const {
  return GetOwner().MayAct(Right::kDevices);
}

// The list's class names are tried first, and a match also supplies the class type. Any other ID
// is storage unless it equals kSecureDriveId, in either case of letters.
Device CAlarmDevice::Classify(const CString& id) const {
  const auto& classes = GetList()->GetDeviceTypeNames();
  if (const auto found = classes.find(id); found != classes.end()) {
    return {id, Device::kClass, found->second.type};
  }
  return {id, id.CompareNoCase(kSecureDriveId) == 0 ? Device::kSecureDrive : Device::kStorage};
}

void CAlarmDevice::ConfirmAndAllow(const ListRow& cells, DeviceState state,
                                   const wchar_t* question) {
  // A row too short to hold an ID is ignored, which keeps the index below within range.
  if (cells.size() <= kDeviceIdCell || !MayAllow()) return;
  const Device device = Classify(cells[kDeviceIdCell]);
  const Lifetime::Token view = GetOwner().GetLifetimeToken();
  const int answer = ShowUiMessageBox(nullptr, question, kCaptionTip, MB_YESNO | MB_ICONQUESTION);
  // Messages are handled while the box is open, so the view may be gone or the right withdrawn by
  // the time of the answer. IsAlive must come first, because MayAllow uses this object.
  if (answer == IDYES && view.IsAlive() && MayAllow()) {
    SetDeviceState(device, state, L"设备/USB移动存储ID");
  }
}

void CAlarmDevice::SetCheckedDevicesState(DeviceState state) {
  if (!MayAllow()) return;
  std::vector<ListRow> rows;
  GetList()->GetCheckedRows(rows);
  if (rows.empty()) {
    ShowUiMessageBox(nullptr, L"请选择需要操作的外设！", kCaptionAlarms, MB_ICONEXCLAMATION);
    return;
  }
  std::vector<Device> devices;
  for (const ListRow& row : rows)
    devices.push_back(Device::FromId(row[kDeviceIdCell]));
  SetDevicesState(devices, state);
}
