// The file from which the sign-in dialog is filled in: a name, a tab and an enciphered password.
#pragma once

#include <optional>
#include <string_view>

#include "platform/window/String.h"

// The string under kProductKey that holds the file's key. Without it the file is not used.
constexpr wchar_t kLogonConfKeyValue[] = L"LogonConfKey";

struct Credentials {
  CString user;
  CString password;

  bool operator==(const Credentials&) const = default;
};

std::optional<Credentials> ParseLogonConf(std::string_view bytes, const CString& key);

// From the installation's file, with the host's key.
std::optional<Credentials> ReadLogonConf();
