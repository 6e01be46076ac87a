// The protection mode. The host settings keep it; the page shows and sets it.
#include <algorithm>

#include "host/HostSettingHolder.h"
#include "host/log/MyLog.h"
#include "host/log/Records.h"
#include "whitelist/ProgramWhiteListPage.h"

namespace {

using enum CProgramWhiteListPage::ElementId;

struct ModeView {
  WorkMode mode;
  const wchar_t* name;
  int selectorId;
  int descriptionId;
};

constexpr ModeView kModes[] = {
    {kWorkModeAlarm, L"告警", kAlarmSelector, kAlarmDescription},
    {kWorkModeOff, L"关闭", kOffSelector, kOffDescription},
    {kWorkModeProtect, L"防护", kProtectSelector, kProtectDescription},
};

// Empty for a mode that we do not know.
CString GetModeName(int mode) {
  const auto view = std::ranges::find(kModes, mode, &ModeView::mode);
  return view == std::end(kModes) ? L"" : view->name;
}

}  // namespace

void CProgramWhiteListPage::UpdateWorkModeUI(int mode) {
  m_workMode = GetModeName(mode).IsEmpty() ? kWorkModeOff : mode;
  for (const ModeView& view : kModes) {
    const bool isCurrent = view.mode == m_workMode;
    SetVisible({view.descriptionId}, isCurrent && m_bHasWhiteList);
    SetElementThemeById(
        m_pRoot, view.selectorId,
        isCurrent ? m_mainWindow.GetCheckedStyle() : m_mainWindow.GetUncheckedStyle());
  }
}

// There is nothing to protect with until a scan has made a white list, nor while one is making it.
void CProgramWhiteListPage::UpdateModeSection() {
  UpdateWorkModeUI(m_workMode);
  SetVisible({kModeArea, kAlarmSelector, kOffSelector, kProtectSelector}, m_bHasWhiteList);
  RedrawElement(m_pRoot);
}

BOOL CProgramWhiteListPage::SetWorkMode(int mode, bool displayOnly) {
  IHostSetting* settings = GetHostSetting();
  if (!settings) return FALSE;

  const bool accepted = displayOnly || settings->SetWorkMode(mode);
  if (accepted) UpdateWorkModeUI(mode);
  const CString detail = L"设置防护模式：" + GetModeName(mode);
  LogAction(L"设置", ResultText(accepted), detail);
  LogTrace(L"%s", detail);
  return accepted;
}

void CProgramWhiteListPage::OnModeClick(WorkMode mode) {
  if (!m_mainWindow.WarnIfServerScanning()) SetWorkMode(mode, false);
}

// The place of a mode's description selects that mode, also while the description is hidden.
void CProgramWhiteListPage::OnModeAreaClick() {
  if (m_mainWindow.WarnIfServerScanning()) return;
  const POINT cursor = GetCursorPoint(m_pRoot);
  const auto view = std::ranges::find_if(kModes, [&](const ModeView& each) {
    const RECT place = GetElementRect(Find(each.descriptionId));
    return PtInRect(&place, cursor);
  });
  if (view != std::end(kModes)) SetWorkMode(view->mode, false);
}

void CProgramWhiteListPage::OnConfigChanged() {
  IHostSetting* settings = GetHostSetting();
  if (!settings) return;
  settings->ReloadConfig();
  settings->GetWorkMode(&m_workMode);
  if (!m_mainWindow.IsScanning()) SetWorkMode(m_workMode, true);
}
