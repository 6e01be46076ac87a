#include "logs/AlarmActions.h"

#include <shellapi.h>

#include <algorithm>
#include <atomic>
#include <cerrno>

#include "host/HostSettingHolder.h"
#include "host/log/Records.h"
#include "logs/RealLogCtrl.h"
#include "sdk/LocalDataMgr.h"
#include "ui/engine/UiThread.h"

namespace {

constexpr wchar_t kActionWhiteList[] = L"白名单";
constexpr wchar_t kActionDevices[] = L"外设管控";

bool HasContent(const CString& path) {
  WIN32_FILE_ATTRIBUTE_DATA file;
  return GetFileAttributesExW(path, GetFileExInfoStandard, &file) &&
         (file.nFileSizeLow || file.nFileSizeHigh);
}

void RecordBatchAdd(int added) {
  LogAction(kActionWhiteList, ResultText(added > 0),
            FormatText(L"实时报警追加白名单%d个文件", added));
}

// Adds the files on the data manager's thread and tells their outcome once, when that has ended.
// It keeps itself, and the paths, until then.
class AddWhiteHandler final : public ICSScanHandler {
 public:
  AddWhiteHandler(const std::vector<CString>& paths, const CRealLogCtrl& view)
      : m_paths(paths),
        m_pointers(m_paths.begin(), m_paths.end()),
        m_pView(&view),
        m_viewLifetime(view.GetLifetimeToken()) {}

  static void Start(ILocalDataMgr& dataMgr, const std::vector<CString>& paths,
                    const CRealLogCtrl& view) {
    const auto handler = std::make_shared<AddWhiteHandler>(paths, view);
    handler->m_self = handler;
    const auto count = static_cast<int>(handler->m_pointers.size());
    if (dataMgr.AddWhiteListFile(handler.get(), handler->m_pointers.data(), count) ==
        kTaskRefused) {
      handler->OnScanEnd(EBUSY, 0);  // Refused work may or may not have ended by itself.
    }
  }

  int OnScanProgress(int, int, int) override { return 1; }

  // On any thread. The record is written even when the view has gone, and the count is not shown
  // over the lock.
  void OnScanEnd(int error, int count) override {
    if (m_bEnded.exchange(true)) return;
    const std::shared_ptr<AddWhiteHandler> self = std::move(m_self);
    const int added = error == 0 ? std::max(count, 0) : 0;
    CatchAll([&] { RecordBatchAdd(added); });
    PostToUiThread(m_viewLifetime, [view = m_pView, added] {
      if (view->IsLocked()) return;
      ShowUiMessageBox(nullptr, FormatText(L"追加了 %d 个文件到白名单.", added), kCaptionTip,
                       MB_ICONINFORMATION);
    });
  }

 private:
  std::shared_ptr<AddWhiteHandler> m_self;
  const std::vector<CString> m_paths;
  std::vector<const wchar_t*> m_pointers;
  const CRealLogCtrl* const m_pView;  // Only on the UI thread, while its lifetime lasts.
  const Lifetime::Token m_viewLifetime;
  std::atomic<bool> m_bEnded = false;
};

const wchar_t* GetStateName(DeviceState state) {
  return state == kDeviceReadOnly ? L"允许只读" : state == kDeviceInUse ? L"外设使用" : L"允许读写";
}

IHostSetting* GetHostSettingOrWarn() {
  IHostSetting* settings = GetHostSetting();
  if (!settings) {
    ShowUiMessageBox(nullptr, L"加载HostSetting模块失败！", kCaptionAlarms, MB_ICONERROR);
  }
  return settings;
}

// A storage device's new state takes effect only when the settings are saved.
bool ApplyState(IHostSetting& settings, const Device& device, DeviceState state) {
  if (device.kind == Device::kClass) {
    const auto control = GetSubInterface<IDeviceTypeControl>(&settings);
    return control && control->SetTypeState(device.classType, 1);
  }
  if (device.kind == Device::kSecureDrive) {
    const auto control = GetSubInterface<IDeviceControl>(&settings);
    return control && control->SetState(state);
  }
  DeviceInfo info{};
  settings.GetDeviceInfo(device.id, &info);
  return settings.SetDeviceState(device.id, state);
}

// Answers how many of the devices have the state now.
int ApplyAndSave(IHostSetting& settings, const std::vector<Device>& devices, DeviceState state) {
  int inEffect = 0;
  int unsaved = 0;
  for (const Device& device : devices) {
    if (ApplyState(settings, device, state))
      ++(device.kind == Device::kStorage ? unsaved : inEffect);
  }
  return unsaved > 0 && settings.SaveDeviceConfig() ? inEffect + unsaved : inEffect;
}

}  // namespace

std::optional<CString> ToWebAddress(const CString& url) {
  const auto hasScheme = [&](const CString& scheme) {
    return url.GetLength() > scheme.GetLength() && url.FindNoCase(scheme) == 0;
  };
  if (!hasScheme(L"http://") && !hasScheme(L"https://")) return std::nullopt;
  if (std::ranges::any_of(url.View(), [](wchar_t c) { return c < L' '; })) return std::nullopt;

  // The address ends up on the browser's command line, where these would start further arguments.
  CString address = url;
  address.Replace(L" ", L"%20");
  address.Replace(L"\"", L"%22");
  return address;
}

bool OpenUrl(const CString& url) {
  const std::optional<CString> address = ToWebAddress(url);
  if (address) {
    ShellExecuteW(nullptr, L"open", *address, nullptr, nullptr, SW_SHOWNORMAL);
  } else {
    ShowUiMessageBox(nullptr, L"无效的URL！", kCaptionError, MB_ICONERROR);
  }
  return address.has_value();
}

bool WarnIfDataMgrBusy(ILocalDataMgr& dataMgr) {
  if (dataMgr.GetTaskState() == kTaskIdle) return false;
  ShowUiMessageBox(nullptr, L"磁盘扫描过程中不能操作白名单，请等待！", kCaptionTip,
                   MB_ICONEXCLAMATION);
  return true;
}

void AddFileToWhiteList(ILocalDataMgr& dataMgr, const CString& path) {
  const wchar_t* const paths[] = {path};
  const bool added = HasContent(path) && dataMgr.AddWhiteListFile(nullptr, paths, 1) == 0;
  if (!added) {
    ShowUiMessageBox(nullptr, L"无效文件，无法添加到白名单！", kCaptionAlarms, MB_ICONEXCLAMATION);
  }
  LogAction(kActionWhiteList, ResultText(added),
            FormatText(L"实时报警一键追加白名单文件：%s", path));
}

void AddFilesToWhiteList(ILocalDataMgr& dataMgr, const std::vector<CString>& paths,
                         const CRealLogCtrl& view) {
  AddWhiteHandler::Start(dataMgr, paths, view);
}

void SetDeviceState(const Device& device, DeviceState state, const wchar_t* idLabel) {
  IHostSetting* settings = GetHostSettingOrWarn();
  if (!settings) return;

  const bool succeeded = ApplyAndSave(*settings, {device}, state) == 1;
  LogAction(kActionDevices, ResultText(succeeded),
            FormatText(L"设置外设状态[%s]，%s：%s", GetStateName(state), idLabel, device.id));
  if (!succeeded) {
    ShowUiMessageBox(nullptr, FormatText(L"设置外设状态[%s]失败！", GetStateName(state)),
                     kCaptionAlarms, MB_ICONERROR);
  }
}

void SetDevicesState(const std::vector<Device>& devices, DeviceState state) {
  IHostSetting* settings = GetHostSettingOrWarn();
  if (!settings) return;

  const int successes = ApplyAndSave(*settings, devices, state);
  const int failures = static_cast<int>(devices.size()) - successes;
  const CString success = FormatText(L"成功设置外设状态[%s]%d个", GetStateName(state), successes);
  const CString failure = FormatText(L"设置外设状态[%s]失败：%d个", GetStateName(state), failures);

  // Both records first: by the time a box is closed, another user may be signed in.
  if (successes > 0) LogAction(kActionDevices, kSucceeded, success);
  if (failures > 0) LogAction(kActionDevices, kFailed, failure);
  if (successes > 0) ShowUiMessageBox(nullptr, success, kCaptionTip, MB_ICONINFORMATION);
  if (failures > 0) ShowUiMessageBox(nullptr, failure, kCaptionError, MB_ICONERROR);
}
