// The management server's address: "host:port", or "[IPv6 address]:port". Any thread.
#pragma once

#include "platform/window/String.h"

enum class AddressForm { kNone = -1, kName = 0, kIPv4 = 1, kIPv6 = 2 };

// From the installation's ulvar\smart.dat; empty when there is none. `form` may be null.
CString ReadServerAddress(AddressForm* form = nullptr);

// By the look of it only; the address need not be a valid one.
AddressForm GetAddressForm(const CString& address);

// Empty for an address without a port. An IPv6 address keeps its brackets.
CString GetServerHost(const CString& address = ReadServerAddress());

// 80 unless the address names a valid one.
int GetServerPort(const CString& address = ReadServerAddress());

// FALSE when there is no host.
BOOL GetServerHostAndPort(CString& host, int& port);
