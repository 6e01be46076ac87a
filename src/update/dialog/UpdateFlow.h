#pragma once

#include "update/Observers.h"

// The page that the update dialog shows.
enum class UpdateState {
  kChecking = 1,
  kProgress = 3,
  kGameMode = 4,
  kResult = 5,
  kError = 8,
  kNoNewVersion = 9,
};

// How long the agent may take to begin, and then to finish each module.
constexpr UINT kBeginTimeoutMs = 2 * 60 * 1000;
constexpr UINT kModuleTimeoutMs = 30 * 60 * 1000;

// The course of an update: every decision of the update dialog, and no window.
class UpdateFlow {
 public:
  struct IView {
    virtual void ShowPage(UpdateState state) = 0;
    virtual void SetButtonText(const wchar_t* key) = 0;
    virtual void SetPercent(int percent) = 0;
    virtual void SetError(int code) = 0;

    // There is one time-out; starting it replaces the one that runs.
    virtual void StartTimeout(UINT ms) = 0;
    virtual void StopTimeout() = 0;

    virtual void SetStatusBarState(int state) = 0;
    virtual void ShowPercentInTips(int percent) = 0;
    // For a user who has put the dialog away.
    virtual void AnnounceResult(int code) = 0;

   protected:
    ~IView() = default;
  };

  explicit UpdateFlow(IView& view) : m_view(view) {}

  UpdateState GetState() const { return m_state; }

  // Shows that page. The checking page means that a request is out, and starts its time-out.
  void SetState(UpdateState state);

  void OnUpdateBegin(int modules);
  void OnUpdateModule();
  void OnUpdateFinished(int code);

  // Whether closing the dialog ends the matter, or leaves an update running behind it.
  bool IsOver() const;

  // Makes ready for another update, without showing anything.
  void Reset();

 private:
  void Complete(bool updated);

  IView& m_view;
  UpdateState m_state = UpdateState::kChecking;
  bool m_bAwaitingResult = true;
  int m_step = kDefaultStep;
  int m_percent = kFirstUpdatePercent;  // For the next module that finishes.

  static constexpr int kDefaultStep = 10;
};
