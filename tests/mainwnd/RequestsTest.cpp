#include <shellapi.h>

#include "standins/hostsetting/SettingsStore.h"
#include "tests/support/MainWindowFixture.h"
#include "tests/support/ScopedImport.h"
#include "tests/support/ScriptedMessageBoxes.h"
#include "ui/LiveRequests.h"

namespace {

std::vector<CString> g_opened;

HINSTANCE WINAPI NoteOpening(HWND, const wchar_t*, const wchar_t* file, const wchar_t*,
                             const wchar_t*, int) {
  g_opened.emplace_back(file);
  return GetModuleHandleW(nullptr);
}

class Requests : public MainWindowFixture {
 protected:
  LRESULT Send(UINT message, const wchar_t* text) {
    return SendMessageW(*m_main, message, 0,
                        text ? LiveRequests<CString>::Add(text) : LiveRequests<CString>::kNone);
  }

  void AskForChanges(const wchar_t* file, const wchar_t* device) {
    Send(UM_ADD_TO_WHITELIST, file);
    Send(UM_DEVICE_READ_ONLY, device);
    Send(UM_DEVICE_READ_WRITE, device);
  }

  const CString m_program = Installed(L"Marvolt.exe");
};

// First, while this process has not loaded the library and the file can still be taken away.
TEST_F(Requests, AnAppendWithoutADataManagerDoesNothing) {
  const ScopedFile absent(Installed(L"ZizAvazoz\\rudozo\\LocalDataMgr.dll"), std::nullopt);
  Open();
  Send(UM_ADD_TO_WHITELIST, m_program);
  EXPECT_TRUE(m_records.List().empty());
}

TEST_F(Requests, ChangeNothingWithoutTheRightWhileLockedOrWithoutAText) {
  AddAccount(L"operator", kRoleProtection | kRoleWhiteList);
  Open(L"operator");
  ScriptedMessageBoxes boxes;
  AskForChanges(m_program, L"USB\\1");
  TearDown();

  Open();
  AskForChanges(nullptr, nullptr);
  LetIdleTimePass();
  const NewRecords sinceLock;
  AskForChanges(m_program, L"USB\\1");

  EXPECT_EQ(m_main->GetLocalDataMgr()->QueryFileCount(nullptr), kNoWhiteList);
  EXPECT_TRUE(SettingsStore().GetDeviceStates().empty());
  EXPECT_TRUE(boxes.Take().empty());
  EXPECT_TRUE(sinceLock.List().empty());
}

TEST_F(Requests, AreCarriedOutAndRecordedByTheirResult) {
  const CString notAProgram = WorkPath(L"notes.txt");
  WriteTestFile(notAProgram, "text");
  Open();
  const ScriptedMessageBoxes boxes;
  Send(UM_ADD_TO_WHITELIST, notAProgram);
  Send(UM_ADD_TO_WHITELIST, m_program);
  Send(UM_DEVICE_READ_ONLY, L"USB\\1");
  Send(UM_DEVICE_READ_WRITE, L"安全U盘");

  const std::vector<ActionRecord> expected = {
      {L"白名单", L"失败", L"实时报警一键追加白名单文件：" + notAProgram, L"sysadmin", 31},
      {L"白名单", L"成功", L"实时报警一键追加白名单文件：" + m_program, L"sysadmin", 31},
      {L"外设管控", L"成功", L"设置外设状态[允许只读]，设备ID：USB\\1", L"sysadmin", 31},
      {L"外设管控", L"成功", L"设置外设状态[允许读写]，设备ID：安全U盘", L"sysadmin", 31},
  };
  EXPECT_EQ(m_records.List(), expected);
  EXPECT_EQ(SettingsStore().GetDeviceStates(),
            (std::map<CString, int>{{kSecureDriveKey, 3}, {L"USB\\1", 2}}));
}

// What any program on the desktop can post: an address of this process, or any other number.
TEST_F(Requests, TakeTheirTextsOnlyFromTheTableOfLiveRequests) {
  const ScopedImport shell(&ShellExecuteW, &NoteOpening);
  Open();
  ScriptedMessageBoxes boxes;
  const auto devices = SettingsStore().GetDeviceStates();
  const CString url = L"https://plant.example/a";
  for (const LPARAM guess :
       {reinterpret_cast<LPARAM>(m_program.GetString()), reinterpret_cast<LPARAM>(url.GetString()),
        LPARAM{0x41414141}, LiveRequests<CString>::Add(L"taken") + 1}) {
    for (const UINT message : {UM_ADD_TO_WHITELIST, UM_OPEN_URL, UM_DEVICE_READ_ONLY,
                               UM_DEVICE_READ_WRITE, UM_ALARM_PAGE_TEXT, UM_ALARM_PAGE_NOTIFY}) {
      EXPECT_EQ(SendMessageW(*m_main, message, 0, guess), message == UM_OPEN_URL) << message;
    }
  }
  EXPECT_TRUE(boxes.Take().empty());
  EXPECT_TRUE(g_opened.empty());
  EXPECT_TRUE(m_records.List().empty());
  EXPECT_EQ(SettingsStore().GetDeviceStates(), devices);

  // Each handler takes its number back, whatever it does with the text: here, locked, nothing.
  LetIdleTimePass();
  for (const UINT message : {UM_ADD_TO_WHITELIST, UM_OPEN_URL, UM_DEVICE_READ_ONLY,
                             UM_DEVICE_READ_WRITE, UM_ALARM_PAGE_TEXT, UM_ALARM_PAGE_NOTIFY}) {
    const LPARAM request = LiveRequests<CString>::Add(m_program);
    SendMessageW(*m_main, message, 0, request);
    EXPECT_EQ(LiveRequests<CString>::Find(request), std::nullopt) << message;
  }
}

TEST_F(Requests, OnlyWebAddressesReachTheShellAndNoneOverTheLock) {
  const ScopedImport shell(&ShellExecuteW, &NoteOpening);
  Open();
  ScriptedMessageBoxes boxes;
  for (const wchar_t* text : {L"C:\\windows\\notepad.exe", L"file:///C:/x.bat", L"",
                              static_cast<const wchar_t*>(nullptr)}) {
    EXPECT_EQ(Send(UM_OPEN_URL, text), 1);
    EXPECT_EQ(boxes.Take(), std::vector<CString>{L"无效的URL！"});
  }
  EXPECT_EQ(Send(UM_OPEN_URL, L"https://plant.example/a"), 0);
  LetIdleTimePass();
  EXPECT_EQ(Send(UM_OPEN_URL, L"https://plant.example/b"), 1);
  EXPECT_EQ(g_opened, std::vector<CString>{L"https://plant.example/a"});
}

}  // namespace
