/*
 * Turns the agent's messages into calls on the view, which does all the showing. A begin message
 * sets the step and opens the progress page, module messages advance the percent and renew the
 * time-out, and a finish message picks the last page. m_bAwaitingResult decides whether a finish
 * still counts.
 */
#include "update/dialog/UpdateFlow.h"

#include "update/StatusBar.h"

void UpdateFlow::SetState(UpdateState state) {
  m_state = state;
  m_view.ShowPage(state);
  if (state == UpdateState::kChecking) m_view.StartTimeout(kBeginTimeoutMs);
}

void UpdateFlow::OnUpdateBegin(int modules) {
  // Four modules give steps of 25, three give 33; a count of zero or less gives 10.
  m_step = modules > 0 ? 100 / modules : kDefaultStep;
  m_percent = kFirstUpdatePercent;
  m_bAwaitingResult = true;  // The agent may begin another update after one has ended.

  SetState(UpdateState::kProgress);
  m_view.SetStatusBarState(kStatusUpdating);
  m_view.ShowPercentInTips(m_percent);
  // After SetState, since the dialog's page change rewrites the button.
  m_view.SetButtonText(L"IDS_UPDATE_SLIENT");
  m_view.StartTimeout(kModuleTimeoutMs);
}

void UpdateFlow::OnUpdateModule() {
  if (m_state == UpdateState::kProgress) {
    m_view.SetPercent(m_percent);
    m_view.ShowPercentInTips(m_percent);
  }
  // Advances even while another page shows, and stops at 100.
  m_percent = std::min(m_percent + m_step, 100);
  m_view.StartTimeout(kModuleTimeoutMs);
}

void UpdateFlow::OnUpdateFinished(int code) {
  m_view.StopTimeout();
  m_view.SetStatusBarState(kStatusIdle);
  if (!m_bAwaitingResult) return;

  if (code == kUpdateDone || code == kUpdateNothingNew) {
    Complete(code == kUpdateDone);
  } else {
    // Still awaiting: a late success replaces the error.
    m_view.SetError(code);
    SetState(UpdateState::kError);
    m_view.SetButtonText(L"IDS_UPDATE_CLOSE");
  }
  m_view.AnnounceResult(code);
}

void UpdateFlow::Complete(bool updated) {
  m_bAwaitingResult = false;
  SetState(updated ? UpdateState::kResult : UpdateState::kNoNewVersion);
  m_view.SetButtonText(L"IDS_UPDATE_COMPLETE");
}

bool UpdateFlow::IsOver() const {
  return m_state != UpdateState::kChecking && m_state != UpdateState::kProgress;
}

// Step and percent may stay stale, as OnUpdateBegin sets both.
void UpdateFlow::Reset() {
  m_state = UpdateState::kChecking;
  m_bAwaitingResult = true;
  m_view.StopTimeout();  // A stray module message may have started it.
}
