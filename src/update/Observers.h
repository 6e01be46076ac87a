// How the update agent's client talks to the windows that follow an update. UI thread.
#pragma once

#include <windows.h>

// To the update dialog.
constexpr UINT UM_UPDATE_BEGIN = 1280;  // wParam is the number of modules.
constexpr UINT UM_UPDATE_MODULE = 1281;
constexpr UINT UM_UPDATE_FINISHED = 1282;  // wParam is an UpdateResult.
constexpr UINT UM_UPDATE_REQUEST_SENT = 1298;
constexpr UINT UM_POLICY_END = 1299;  // wParam is 0 for a failure.

// To the update tips window.
constexpr UINT UM_UPDATE_STATE = 1286;
constexpr UINT UM_UPDATE_TICK = 1287;
constexpr UINT UM_TIPS_ENDED = 2048;
constexpr UINT UM_TIPS_UPDATING_APP = 2050;  // wParam is the percent, in both.
constexpr UINT UM_TIPS_UPDATING_LIB = 2051;
constexpr UINT UM_TIPS_STOPPED = 2052;
constexpr UINT UM_TIPS_PREPARING = 2054;

// The agent may report other numbers; they are failures too.
enum UpdateResult : int {
  kUpdateFailed = 0,
  kUpdateDone = 1,
  kUpdateNothingNew = 2,
  kUpdateAdminUnreachable = 3,
  kUpdateInternetUnreachable = 4,
  kUpdatePoliciesBusy = 5,
};

// An update that has begun never shows less than this.
constexpr int kFirstUpdatePercent = 5;

struct INotifySubject {
  virtual void StartUpdate() = 0;
  virtual void Reserved(UINT32) {}  // Keeps the later operations in place; nothing calls it.
  virtual void StopUpdate(BOOL stop) = 0;
  virtual void NotifyObserverState() = 0;
  virtual void OnTick() = 0;

 protected:
  ~INotifySubject() = default;
};

struct IViewObserver {
  virtual LRESULT Notify(UINT message, WPARAM wParam, LPARAM lParam) = 0;
  virtual void SetOwnerValue(INotifySubject* subject) = 0;
  virtual BOOL CanNotify() const = 0;

 protected:
  ~IViewObserver() = default;
};

struct IUpdateDlgObserver : IViewObserver {
  virtual void Show(HWND owner) = 0;
  virtual BOOL IsVisible() const = 0;
  // While this holds nobody is signed in, and nothing may be started.
  virtual bool IsOwnerLocked() const = 0;

 protected:
  ~IUpdateDlgObserver() = default;
};

struct IDownLoaderCallback {
  virtual void OnDownloadProgress(DWORD, DWORD, DWORD) = 0;

 protected:
  ~IDownLoaderCallback() = default;
};
