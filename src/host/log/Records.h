// The audit trail: records pushed to the log database. Any thread. Without a database a record is
// dropped silently, and the next one tries to load it again.
#pragma once

#include "platform/window/String.h"
#include "sdk/TarnDataLogic.h"

constexpr wchar_t kSucceeded[] = L"成功";
constexpr wchar_t kFailed[] = L"失败";

constexpr const wchar_t* ResultText(bool succeeded) {
  return succeeded ? kSucceeded : kFailed;
}

// The role in the records of a one-time-password user.
constexpr int kOtpRole = -1;

CString GetDataLogicPath();

// A new interface of the loaded log-database library; null when that is of another version.
TARN::ITarnDataLogic5* CreateDataLogic(HMODULE library);

// The interface through which records are pushed, or null. With `release` the library is freed.
TARN::ITarnDataLogic5* GetDataLogic(bool release);

// The operation record of whoever is signed in.
void LogAction(const wchar_t* action, const wchar_t* result, const wchar_t* detail);

// Nothing is written when one of the texts is null.
void PushActionRecord(const wchar_t* action, const wchar_t* result, const wchar_t* detail,
                      const wchar_t* userName, int role);

// Nothing is written for a negative `vcount`.
void PushVirusRecord(const wchar_t* time1, const wchar_t* time2, int spent, const wchar_t* result,
                     int vcount, const wchar_t* name = L"", const wchar_t* type = L"",
                     const wchar_t* path = L"");
