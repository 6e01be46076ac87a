#include <ctime>

#include "res/resource.h"
#include "sdk/Installation.h"
#include "standins/hostsetting/SettingsStore.h"
#include "standins/logdb/LogStore.h"
#include "tests/support/Journey.h"

namespace {

constexpr int kCopyButton = 2052;
constexpr int kCodeText = 2053;

CString Title(const wchar_t* name) {
  return CString(kProductTitle) + L"——" + name;
}

CString ReadClipboard() {
  if (!OpenClipboard(nullptr)) return {};
  const ScopeExit close(CloseClipboard);
  const HANDLE block = GetClipboardData(CF_UNICODETEXT);
  const CString text = block ? static_cast<const wchar_t*>(GlobalLock(block)) : nullptr;
  if (block) GlobalUnlock(block);
  return text;
}

void ClickControl(HWND dialog, int id) {
  ASSERT_TRUE(WaitUntil([&] { return IsWindowEnabled(dialog); }));
  ClickAt(GetDlgItem(dialog, id), {8, 8});
}

bool HasTemporaryFile() {
  wchar_t folder[MAX_PATH];
  GetTempPathW(MAX_PATH, folder);
  WIN32_FIND_DATAW entry;
  return FindClose(FindFirstFileW(CombinePath(folder, L"*.xml*"), &entry));
}

TEST(StandAloneDialogs, EachOpensOnceAndClosesAtTheTraysExit) {
  const std::pair<CString, const wchar_t*> cases[] = {
      {L"OpenAbout", L"关于"}, {L"OpenOTP", L"动态密码"}, {L"OpenImportConfig", L"配置文件导入"}};
  for (const auto& [name, title] : cases) {
    Marvolt marvolt(L"/" + name);
    const HWND dialog = marvolt.WaitForWindow(Title(title));
    SaveScreenshot(dialog, name);
    EXPECT_EQ(Marvolt(L"/" + name).Wait(), 0);
    EXPECT_TRUE(IsWindowVisible(dialog));
    EXPECT_EQ(marvolt.Exit(), 0);
  }
}

TEST(StandAloneDialogs, TheImportsPathBoxLinesUpWithItsButtons) {
  Marvolt marvolt(L"/OpenImportConfig");
  const HWND dialog = marvolt.WaitForWindow(Title(L"配置文件导入"));
  RECT path{};
  GetWindowRect(GetDlgItem(dialog, IDC_IMPORT_PATH), &path);
  for (const int button : {IDC_IMPORT_BROWSE, IDC_IMPORT_START}) {
    RECT rect{};
    GetWindowRect(GetDlgItem(dialog, button), &rect);
    EXPECT_EQ(std::pair(rect.top, rect.bottom), std::pair(path.top, path.bottom)) << button;
  }
  EXPECT_EQ(marvolt.Exit(), 0);
}

TEST(StandAloneDialogs, TheCopiedCodeIsTheOneShownAndASecondRequestRefreshesIt) {
  Marvolt marvolt(L"/OpenOTP");
  const HWND dialog = marvolt.WaitForWindow(Title(L"动态密码"));
  const CString code = SettingsStore().GetCode().value().text;
  EXPECT_TRUE(WaitUntil([&] { return GetElement(dialog, kCodeText).text == code; }));
  // The clipboard is not opened here before the program has emptied it: while it is open here,
  // the program cannot copy.
  const DWORD before = GetClipboardSequenceNumber();
  ClickElement(dialog, kCopyButton);
  EXPECT_TRUE(WaitUntil([&] { return GetClipboardSequenceNumber() != before; }));
  EXPECT_TRUE(WaitUntil([&] { return ReadClipboard() == code; }));

  SettingsStore().UseCode(code);
  Forward(L"/OpenOTP");
  EXPECT_EQ(GetElement(dialog, kCodeText).text, SettingsStore().GetCode().value().text);
  ClickText(dialog, L"关闭");
  EXPECT_EQ(marvolt.Wait(), 0);
}

TEST(StandAloneDialogs, ARefreshWithoutTheCodeElementDoesNothing) {
  const ScopedFile layout(Installed(L"Config\\newui\\themes\\default\\Marvolt\\OtpDlg.xml"),
                          R"(<Layout><Window size="200,100"/></Layout>)");
  Marvolt marvolt(L"/OpenOTP");
  const HWND dialog = marvolt.WaitForWindow(Title(L"动态密码"));
  if (const auto held = SettingsStore().GetCode()) SettingsStore().UseCode(held->text);
  EXPECT_EQ(SendMessageW(dialog, 0x7403, 0, 0), 1);
  EXPECT_FALSE(SettingsStore().GetCode());  // Nothing was fetched, so no code was issued.
  EXPECT_EQ(marvolt.Exit(), 0);
}

TEST(StandAloneDialogs, EveryOutcomeOfAnImportIsToldAndLeavesNoTemporaryFile) {
  SettingsStore store;
  const CString path = WorkPath(L"配置.dat");
  Marvolt marvolt(L"/OpenImportConfig");
  const HWND dialog = marvolt.WaitForWindow(Title(L"配置文件导入"));
  ClickControl(dialog, IDC_IMPORT_PATH);
  TypeText(path);

  const auto import = [&] {
    ClickControl(dialog, IDC_IMPORT_START);
    const CString told = AnswerMessageBox();
    EXPECT_FALSE(HasTemporaryFile()) << told;
    return told;
  };
  const auto issue = [&](const CString& code, const wchar_t* rest) {
    ServiceCtl(FormatText(L"config issue %s %s %s", path, code, rest));
  };
  EXPECT_EQ(import(), L"配置文件格式不正确！无法导入！");
  WriteTestFile(path, WriteConfigFile({}, "another host's key"));
  EXPECT_EQ(import(), L"加载配置文件错误！");

  store.UseCode(store.IssueCode(_time64(nullptr)).text);
  issue(L"OTHER", L"1 work-mode=2");
  EXPECT_EQ(import(), L"配置文件无效，无法导入！");
  const CString code = store.IssueCode(_time64(nullptr) - 2 * 3600).text;
  EXPECT_EQ(import(), L"配置文件对应随机码不正确，请导入正确的配置文件！");
  issue(code, L"1 work-mode=2");
  EXPECT_EQ(import(), L"配置文件有效期过期，无法导入！");
  EXPECT_EQ(store.Get(kWorkModeSetting), 0);

  issue(code, L"3 work-mode=2 device:USB\\7=2");
  EXPECT_EQ(import(), L"导入成功！");
  EXPECT_EQ(store.Get(kWorkModeSetting), 2);
  EXPECT_EQ(store.GetDeviceStates()[L"USB\\7"], 2);

  const HostConfig unknown{
      store.IssueCode(_time64(nullptr)).text, 0, {{L"no-such-setting", 1}}, {}};
  WriteTestFile(path, WriteConfigFile(unknown, store.GetConfigKey()));
  EXPECT_EQ(import(), L"导入失败！");
  const std::vector<ActionRecord> recorded = {{L"配置文件", L"成功", L"配置导入", L"临时用户", 0},
                                              {L"配置文件", L"失败", L"配置导入", L"临时用户", 0}};
  EXPECT_EQ(LogStore().ListActions(), recorded);
}

}  // namespace
