#include "standins/hostsetting/OtpVerifier.h"

#include <ctime>

#include "standins/common/Crypto.h"
#include "standins/common/Standin.h"

namespace {

// Standard time, because that is all that callers add back.
int64_t ToLocalClock(int64_t utc) {
  TIME_ZONE_INFORMATION zone{};
  GetTimeZoneInformation(&zone);
  return utc - zone.Bias * 60;
}

}  // namespace

int OtpVerifier::Login(const wchar_t* name, const wchar_t* password) {
  return name && *name && m_settings.WithStore([&](SettingsStore& store) {
    const auto code = store.GetCode();
    return store.Get(kOtpSignInSetting) && code && code->IsFresh(_time64(nullptr)) &&
           SecretsEqual(ToUtf8(code->text), ToUtf8(password)) && store.UseCode(code->text);
  });
}

BOOL OtpVerifier::GetCode(wchar_t* code, int size) {
  return m_settings.WithStore([&](SettingsStore& store) {
    return CopyToBuffer(store.IssueCode(_time64(nullptr)).text, code, size);
  });
}

BOOL OtpVerifier::GetCurrentCode(wchar_t* code, int size, DWORD* issued) {
  return issued && m_settings.WithStore([&](SettingsStore& store) {
    const auto held = store.GetCode();
    if (!held) return false;
    *issued = static_cast<DWORD>(ToLocalClock(held->issued));
    return CopyToBuffer(held->text, code, size);
  });
}

BOOL OtpVerifier::Commit(const wchar_t* code) {
  return m_settings.WithStore([&](SettingsStore& store) { return store.UseCode(code); });
}
