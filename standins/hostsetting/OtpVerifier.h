#pragma once

#include "standins/hostsetting/HostSetting.h"

// The host's one-time password. The same code signs in once, within a day of its issue, or admits
// one configuration file, which brings its own validity.
class OtpVerifier final : public IOtpVerifier {
 public:
  explicit OtpVerifier(HostSetting& settings) : m_settings(settings) {}

  void Release() override { delete this; }
  int Login(const wchar_t* name, const wchar_t* password) override;
  BOOL GetCode(wchar_t* code, int size) override;
  BOOL GetCurrentCode(wchar_t* code, int size, DWORD* issued) override;
  BOOL Commit(const wchar_t* code) override;

 private:
  HostSetting& m_settings;
};
