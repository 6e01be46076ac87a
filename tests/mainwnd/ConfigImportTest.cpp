#include "mainwnd/dialogs/ConfigImport.h"

#include <ctime>

#include "host/HostSettingHolder.h"
#include "standins/hostsetting/SettingsStore.h"
#include "standins/logdb/LogStore.h"
#include "tests/support/ScopedImport.h"
#include "tests/support/Test.h"

namespace {

class ConfigImportTest : public testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(LoadHostSetting(&HostSettingHolder::Instance()));
    importer = GetSubInterface<IConfigImport>(GetHostSetting());
    verifier = GetSubInterface<IOtpVerifier>(GetHostSetting());
    store.Set(kIdleLockSetting, 10);
    code = store.IssueCode(_time64(nullptr));
  }

  std::string MakeFile(const CString& forCode, int hours) {
    return WriteConfigFile({forCode, hours, {{L"idle-lock-minutes", 3}}, {}}, store.GetConfigKey());
  }

  ImportOutcome Import(const std::string& bytes, int64_t age = 0) {
    WriteTestFile(path, bytes);
    return ImportConfigFile(*importer, *verifier, path, code.issued + age);
  }

  // A good file at a path of `length` characters, imported under the name `typed`.
  ImportOutcome ImportAs(int length, const CString& typed) {
    const CString longPath = MakePath(length);
    WriteTestFile(longPath, MakeFile(code.text, 0));
    const ScopeExit remove([&] { DeleteFileW(longPath); });
    return ImportConfigFile(*importer, *verifier, typed, code.issued);
  }

  // In a folder of its own, so that no name is too long for the file system.
  static CString MakePath(int length) {
    const CString folder = WorkPath(L"") + CString(std::wstring(100, L'd').c_str()) + L"\\";
    return folder + CString(std::wstring(length - folder.GetLength() - 4, L'n').c_str()) + L".dat";
  }

  const CString path = WorkPath(L"config.dat");
  SettingsStore store;
  OneTimeCode code;
  UniqueSubInterface<IConfigImport> importer;
  UniqueSubInterface<IOtpVerifier> verifier;
};

TEST_F(ConfigImportTest, AChangedForeignOrExpiredFileAppliesNothingAndKeepsTheCode) {
  const std::string good = MakeFile(code.text, 2);
  std::string changed = good;
  changed[changed.size() - 2] = '0';

  EXPECT_EQ(Import(""), ImportOutcome::kBadFormat);
  EXPECT_EQ(Import(changed), ImportOutcome::kNotDecoded);
  EXPECT_EQ(Import(good + "setting\totp-sign-in\t1\n"), ImportOutcome::kNotDecoded);
  EXPECT_EQ(Import(WriteConfigFile({code.text, 0, {}, {}}, "another host")),
            ImportOutcome::kNotDecoded);
  EXPECT_EQ(Import(MakeFile(L"OTHER", 2)), ImportOutcome::kWrongCode);
  EXPECT_EQ(Import(good, 2 * 3600 + 1), ImportOutcome::kExpired);
  EXPECT_EQ(store.Get(kIdleLockSetting), 10);
  EXPECT_TRUE(LogStore().ListActions().empty());

  EXPECT_EQ(Import(good, 2 * 3600), ImportOutcome::kApplied);
  EXPECT_EQ(store.Get(kIdleLockSetting), 3);
}

// The path must be the one typed: cut, it could name another file.
TEST_F(ConfigImportTest, APathThatDoesNotFitIsNotCutToAnotherFile) {
  EXPECT_EQ(ImportAs(MAX_PATH, MakePath(MAX_PATH) + L"\\..\\..\\x.dat"), ImportOutcome::kBadFormat);
  EXPECT_EQ(store.Get(kIdleLockSetting), 10);
  EXPECT_EQ(ImportAs(MAX_PATH - 1, MakePath(MAX_PATH - 1)), ImportOutcome::kApplied);
}

CString g_tempFolder;

// GetTempPathW's answers for the folder above; empty is a failure.
DWORD WINAPI AnswerTheTempFolder(DWORD size, LPWSTR out) {
  const auto length = static_cast<DWORD>(g_tempFolder.GetLength());
  if (length == 0 || length >= size) return length == 0 ? 0 : length + 1;
  g_tempFolder.View().copy(out, length);
  out[length] = L'\0';
  return length;
}

// The decoded file holds the settings in the clear; it belongs in the temporary folder only.
TEST_F(ConfigImportTest, WithoutAUsableTemporaryFolderNothingIsDecoded) {
  const CString deep = WorkPath(L"") + CString(std::wstring(240, L't').c_str()) + L"\\";
  CreateDirectoryW(deep, nullptr);
  const std::pair<CString, const char*> cases[] = {
      {L"", "no folder"},
      {WorkPath(L"") + CString(std::wstring(MAX_PATH, L't').c_str()) + L"\\",
       "a folder that does not fit"},
      {deep, "a folder where the name does not fit"},
      {L"temp\\", "a relative folder"},
  };
  for (const auto& [folder, what] : cases) {
    code = store.IssueCode(_time64(nullptr));
    g_tempFolder = folder;
    const ScopedImport temp(&GetTempPathW, &AnswerTheTempFolder);
    EXPECT_EQ(Import(MakeFile(code.text, 0)), ImportOutcome::kNotDecoded) << what;
  }
  EXPECT_EQ(store.Get(kIdleLockSetting), 10);
}

TEST_F(ConfigImportTest, AFileServesOnceEvenForACallerThatSkipsTheChecks) {
  EXPECT_EQ(Import(MakeFile(code.text, 0), 1000000000), ImportOutcome::kApplied);
  store.Set(kIdleLockSetting, 10);
  EXPECT_EQ(ImportConfigFile(*importer, *verifier, path, code.issued), ImportOutcome::kNoCode);
  EXPECT_FALSE(importer->Apply(path));
  EXPECT_EQ(store.Get(kIdleLockSetting), 10);
}

TEST_F(ConfigImportTest, AFailedApplyIsWholeAndRecordedUnderTheRunningClientsUser) {
  const UniqueHandle block(CreateFileMappingW(INVALID_HANDLE_VALUE, nullptr, PAGE_READWRITE, 0,
                                              RudozoSharedInfo::kSize, RudozoSharedInfo::kName));
  const UniqueView view(MapViewOfFile(block.get(), FILE_MAP_WRITE, 0, 0, 0));
  static_cast<RudozoSharedInfo*>(view.get())->userId = store.ListAccounts().at(0).id;

  const HostConfig config{code.text, 0, {{L"idle-lock-minutes", 3}, {L"work-mode", 9}}, {}};
  EXPECT_EQ(Import(WriteConfigFile(config, store.GetConfigKey())), ImportOutcome::kNotApplied);
  EXPECT_EQ(store.Get(kIdleLockSetting), 10);
  EXPECT_FALSE(store.GetCode());
  EXPECT_EQ(LogStore().ListActions().back(),
            (ActionRecord{L"配置文件", L"失败", L"配置导入", L"sysadmin", 31}));
}

}  // namespace
