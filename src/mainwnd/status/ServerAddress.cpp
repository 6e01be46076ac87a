#include "mainwnd/status/ServerAddress.h"

#include <ranges>

#include "host/Paths.h"
#include "host/text/Profile.h"

namespace {

constexpr int kMaxAddressChars = 512;
constexpr int kDefaultPort = 80;

bool ConsistsOf(const CString& text, const wchar_t* characters) {
  return text.View().find_first_not_of(characters) == std::wstring_view::npos;
}

bool IsBracketedIPv6(const CString& address) {
  const int open = address.Find(L'[');
  const int close = open < 0 ? -1 : address.Find(L']', open);
  return close > open + 1 &&
         ConsistsOf(address.Mid(open + 1, close - open - 1), L"0123456789abcdefABCDEF:");
}

bool IsIPv4(const CString& address) {
  std::wstring_view host = address.View().substr(0, address.View().find(L':'));
  if (host.ends_with(L'.')) host.remove_suffix(1);

  int count = 0;
  for (const auto part : std::views::split(host, L'.')) {
    const CString number(std::wstring_view(part.begin(), part.end()));
    if (!ConsistsOf(number, L"0123456789") || wcstol(number, nullptr, 10) > 255) return false;
    ++count;
  }
  return count == 4;
}

// The colon before the port, or -1.
int FindPortColon(const CString& address) {
  const int bracket = address.Find(L']');
  if (bracket < 0) return address.Find(L':');
  return address.Mid(bracket + 1, 1) == L":" ? bracket + 1 : -1;
}

}  // namespace

CString ReadServerAddress(AddressForm* form) {
  CString address;
  if (const CString folder = ReadAppPathsInstallDir(); !folder.IsEmpty()) {
    const CString file = folder + L"\\ulvar\\smart.dat";
    address = ReadIniText(file, L"info", L"sev_v6", L"", kMaxAddressChars);
    if (address.IsEmpty()) address = ReadIniText(file, L"info", L"sev", L"", kMaxAddressChars);
  }
  if (form) *form = GetAddressForm(address);
  return address;
}

AddressForm GetAddressForm(const CString& address) {
  if (address.IsEmpty()) return AddressForm::kNone;
  if (IsBracketedIPv6(address)) return AddressForm::kIPv6;
  return IsIPv4(address) ? AddressForm::kIPv4 : AddressForm::kName;
}

CString GetServerHost(const CString& address) {
  return address.Left(std::max(FindPortColon(address), 0));
}

int GetServerPort(const CString& address) {
  const int colon = FindPortColon(address);
  const long port = colon < 0 ? 0 : wcstol(address.Mid(colon + 1), nullptr, 10);
  return port >= 1 && port <= USHRT_MAX ? port : kDefaultPort;
}

BOOL GetServerHostAndPort(CString& host, int& port) {
  const CString address = ReadServerAddress();
  host = GetServerHost(address);
  port = GetServerPort(address);
  return !host.IsEmpty();
}
