#include "mainwnd/dialogs/ConfigImport.h"

#include <objbase.h>
#include <shlwapi.h>

#include "host/HostSettingHolder.h"
#include "host/Paths.h"
#include "host/SignInState.h"
#include "host/log/Records.h"

namespace {

constexpr int kCodeCapacity = 20;

CString MakeTempFileName() {
  if (GUID id; SUCCEEDED(CoCreateGuid(&id))) {
    const BYTE* tail = id.Data4;
    return FormatText(L"%08X%04X%04X%02X%02X%02X%02X%02X%02X%02X%02X.xml", id.Data1, id.Data2,
                      id.Data3, tail[0], tail[1], tail[2], tail[3], tail[4], tail[5], tail[6],
                      tail[7]);
  }
  SYSTEMTIME now;
  GetLocalTime(&now);
  return FormatText(L"tmp_%d%d%d%d%d%d%d.xml", now.wYear, now.wMonth, now.wDay, now.wHour,
                    now.wMinute, now.wSecond, now.wMilliseconds);
}

// The decoded file holds the settings in the clear: it goes into the temporary folder, whole, or
// nowhere (empty), never into the current folder.
CString MakeTempFilePath() {
  const CString folder = GetTempDir();
  if (folder.IsEmpty() || PathIsRelativeW(folder)) return {};
  const CString path = folder + MakeTempFileName();
  return path.GetLength() < MAX_PATH ? path : CString();
}

// `issued` counts on the local clock's standard time. 0 hours is no limit.
bool HasExpired(DWORD issued, WORD hours, int64_t now) {
  TIME_ZONE_INFORMATION zone{};
  GetTimeZoneInformation(&zone);
  return hours != 0 && now - (int64_t{issued} + zone.Bias * 60) > hours * 3600;
}

// Nobody signs in to this process, so its record names whoever is signed in to the running client.
void AdoptRunningClientsUser() {
  constexpr DWORD kViewSize = 8;
  const HostSettingHolder& holder = HostSettingHolder::Instance();
  ISharedMemory* memory = holder.m_pSharedMemory;
  if (!memory || !holder.m_pHostSetting || !memory->Lock(INFINITE)) return;

  const bool mapped = memory->Open(RudozoSharedInfo::kName, ISharedMemory::kReadOnly) &&
                      memory->SetView(0, kViewSize);
  const DWORD id = mapped ? static_cast<const RudozoSharedInfo*>(memory->GetBuffer())->userId
                          : RudozoSharedInfo::kNobody;
  memory->Unlock();
  memory->Close();

  ILogonUser* user = nullptr;
  if (id != RudozoSharedInfo::kNobody) holder.m_pHostSetting->GetUserById(id, &user);
  SetLogonUser(user);
}

}  // namespace

ImportOutcome ImportConfigFile(IConfigImport& importer, IOtpVerifier& verifier, const CString& path,
                               int64_t now) {
  // A path that does not fit is refused as a file that cannot be read: cut, it would name another.
  if (path.GetLength() >= MAX_PATH || !importer.CheckFormat(path)) return ImportOutcome::kBadFormat;

  const CString decoded = MakeTempFilePath();
  if (decoded.IsEmpty()) return ImportOutcome::kNotDecoded;
  const ScopeExit deleteDecoded([&] { DeleteFileW(decoded); });
  wchar_t fileCode[kCodeCapacity + 1] = {};
  DWORD validity = 0;
  if (!importer.Decode(path, fileCode, kCodeCapacity, &validity, decoded))
    return ImportOutcome::kNotDecoded;

  wchar_t hostCode[kCodeCapacity + 1] = {};
  DWORD issued = 0;
  if (!verifier.GetCurrentCode(hostCode, kCodeCapacity, &issued)) return ImportOutcome::kNoCode;
  if (CString(fileCode) != hostCode) return ImportOutcome::kWrongCode;
  if (HasExpired(issued, LOWORD(validity), now)) return ImportOutcome::kExpired;

  const bool applied = importer.Apply(decoded);
  AdoptRunningClientsUser();
  LogAction(L"配置文件", ResultText(applied), L"配置导入");
  verifier.Commit(hostCode);
  return applied ? ImportOutcome::kApplied : ImportOutcome::kNotApplied;
}
