#pragma once

#include "platform/window/String.h"

enum class PolicyUpdateState {
  kUnknown = -1,
  kQueried = 0,  // The text is the time of the last policy update, in seconds since 1970.
  kQueryFailed = 1,
  kUpdated = 2,       // The new time is yet to be asked for.
  kUpdateFailed = 3,  // Stays until a policy update succeeds.
};

// What the update dialog knows of the host's policies.
class PolicyStatus {
 public:
  // The time of the last update; or, when there is none to show, the key of the text to show.
  struct Value {
    CString time;
    const wchar_t* key = nullptr;
  };

  // Returns whether anything has changed.
  bool Set(PolicyUpdateState state, const CString& text);
  void SetUpdated() { m_state = PolicyUpdateState::kUpdated; }

  Value GetValue() const;

 private:
  PolicyUpdateState m_state = PolicyUpdateState::kUnknown;
  CString m_text;
};
