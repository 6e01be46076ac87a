// Who is signed in. Only the UI thread changes this, through the functions below, and so it may
// read the variables directly; other threads read them under g_recordLock.
#pragma once

#include "platform/window/Handles.h"
#include "platform/window/String.h"
#include "sdk/HostSetting.h"

// Makes choosing a record's user and pushing the record one step.
extern CCriticalSection g_recordLock;

// The signed-in account, owned by the host-settings library; null for nobody, and for a
// one-time-password user, who has the other two instead.
extern ILogonUser* g_pLogonUsr;
extern BOOL g_bOtpLogin;
extern CString g_strOtpUser;

void SetLogonUser(ILogonUser* user);
void SetOtpUser(const CString& name);
void ClearOtpUser();

// Tells the client's other processes, through the shared block; nothing without one.
void PublishSignedInUser(DWORD userId);
