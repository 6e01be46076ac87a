#pragma once

#include "standins/hostsetting/HostSetting.h"

// The decoded file keeps its signature, and Apply checks everything again: it lies in a folder that
// others can write to.
class ConfigImporter final : public IConfigImport {
 public:
  explicit ConfigImporter(HostSetting& settings) : m_settings(settings) {}

  void Release() override { delete this; }
  BOOL CheckFormat(const wchar_t* path) override;
  BOOL Decode(const wchar_t* path, wchar_t* code, int codeSize, DWORD* validity,
              const wchar_t* decodedPath) override;
  BOOL Apply(const wchar_t* decodedPath) override;

 private:
  HostSetting& m_settings;
};
