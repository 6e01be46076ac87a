#include "host/log/Records.h"

#include <initializer_list>
#include <mutex>
#include <utility>

#include "host/Paths.h"
#include "host/SignInState.h"
#include "host/loader/TrustedLoader.h"

namespace {

// Both under g_recordLock.
HMODULE g_hTarnLibrary = nullptr;
TARN::ITarnDataLogic5* g_pTarnDataLogic = nullptr;

void Push(const char* function, std::initializer_list<std::pair<const char*, const wchar_t*>> texts,
          std::initializer_list<std::pair<const char*, int>> numbers) {
  const std::scoped_lock lock(g_recordLock);
  TARN::ITarnDataLogic5* database = GetDataLogic(false);
  const TARN::UniqueData record(database ? database->CreateData() : nullptr);
  if (!record) return;

  record->SetString("function", function);
  for (const auto& [key, text] : texts) {
    record->SetString(key, ToUtf8(text).c_str());
  }
  for (const auto& [key, number] : numbers) {
    record->SetInt(key, number);
  }
  database->PushData(record.get());
}

}  // namespace

CString GetDataLogicPath() {
  return GetInstallSubPath(L"ZizAvazoz\\TARNDbCom.dll");
}

TARN::ITarnDataLogic5* CreateDataLogic(HMODULE library) {
  TARN::ITarnDataLogic* created = nullptr;
  if (auto* create = GetExport<TARN::CreateInterfaceFn>(library, "CreateInterface")) {
    create(TARN::kDataLogicName, &created);
  }
  auto* database = dynamic_cast<TARN::ITarnDataLogic5*>(created);
  return database && database->GetVersion() == TARN::kDataLogicVersion ? database : nullptr;
}

TARN::ITarnDataLogic5* GetDataLogic(bool release) {
  const std::scoped_lock lock(g_recordLock);
  if (release) {
    g_pTarnDataLogic = nullptr;
    if (g_hTarnLibrary) FreeLibrary(std::exchange(g_hTarnLibrary, nullptr));
  } else if (!g_pTarnDataLogic) {
    if (!g_hTarnLibrary) g_hTarnLibrary = TrustedLoadLibrary(GetDataLogicPath());
    g_pTarnDataLogic = CreateDataLogic(g_hTarnLibrary);
  }
  return g_pTarnDataLogic;
}

void LogAction(const wchar_t* action, const wchar_t* result, const wchar_t* detail) {
  const std::scoped_lock lock(g_recordLock);
  if (g_pLogonUsr) {
    const auto role = static_cast<int>(g_pLogonUsr->GetRole());
    PushActionRecord(action, result, detail, g_pLogonUsr->GetUserName(), role);
  } else if (g_bOtpLogin) {
    PushActionRecord(action, result, detail, g_strOtpUser, kOtpRole);
  } else {
    PushActionRecord(action, result, detail, L"临时用户", 0);
  }
}

void PushActionRecord(const wchar_t* action, const wchar_t* result, const wchar_t* detail,
                      const wchar_t* userName, int role) {
  if (!action || !result || !detail || !userName) return;
  Push("DBDataActionPushed",
       {{"action", action}, {"result", result}, {"detail", detail}, {"name", userName}},
       {{"role", role}});
}

void PushVirusRecord(const wchar_t* time1, const wchar_t* time2, int spent, const wchar_t* result,
                     int vcount, const wchar_t* name, const wchar_t* type, const wchar_t* path) {
  if (vcount < 0) return;
  Push("DBDataVirusPushed",
       {{"time1", time1},
        {"time2", time2},
        {"result", result},
        {"name", name},
        {"type", type},
        {"path", path}},
       {{"spent", spent}, {"vcount", vcount}});
}
