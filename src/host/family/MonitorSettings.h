// The switches, autostart entry and browser extension of the family's real-time monitor. The
// setters answer whether the registry took the change.
#pragma once

#include <windows.h>

#include "platform/window/String.h"

// A switch that is missing counts as on.
bool IsSiteAccessOff();
bool IsMonAccessOff();
bool IsUDiskAccessOff();
bool IsExecAccessOff();
bool SetSwitch(const wchar_t* name, BOOL on);
bool SetOrDeleteSwitch(const wchar_t* name, BOOL on);
void CloseTrayWhenAllOff();

bool IsAutorunDisabled();
bool SetAutorunDisabled(DWORD value);

// Whether Explorer may run removable drives and discs by itself, for the current user.
bool SetAutorunPolicy(BOOL allow);
void SetUDiskProtection(BOOL on);

bool SetTrayAutoStart(BOOL on);
bool IsTrayAutoStartSet();

// A start-up manager, ours or another vendor's, has set the entry aside.
bool IsTrayAutoStartParked();
bool IsTrayAutoStartParkedByOtherVendor();
bool DeleteParkedTrayAutoStart();

bool IsTrunnelProtectionOn();

bool IsBrowserExtensionInstalled();
// False when the registration program could not be started.
bool SetBrowserExtensionRegistered(BOOL on);
CString MakeRegistrationCommandLine(const CString& program, const CString& library, BOOL on);
