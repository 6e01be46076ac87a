/*
 * Checks hashing and key derivation against fixed answers, then works with the host settings while
 * servicectl changes or reads the same accounts and settings from another process. The HostSetting
 * tests reach the library through one accessor, and sign in through a helper that digests the
 * password first. Both processes share the stored data, so what one writes is what the other is
 * expected to read back, and the order of the steps within a test matters.
 */
#include "host/HostSettingHolder.h"
#include "standins/common/Crypto.h"
#include "tests/support/Test.h"

namespace {

IHostSetting& Settings() {
  EXPECT_TRUE(LoadHostSetting(&HostSettingHolder::Instance()));
  return *GetHostSetting();
}

// The MD5 is taken over the password in the thread's ANSI code page, not over its UTF-16 text, so
// a password outside ASCII would give another digest under another code page.
CString Digest(const CString& password) {
  return FromUtf8(ToHex(Md5(ToMultiByte(password.View(), CP_THREAD_ACP))));
}

// Login has to answer 1 together with a user and 0 without one. With that checked here, the tests
// need to look only at the pointer.
ILogonUser* SignIn(const wchar_t* name, const CString& password) {
  ILogonUser* user = nullptr;
  const int answer = Settings().Login(name, Digest(password), &user);
  EXPECT_EQ(answer, user ? 1 : 0);
  return user;
}

TEST(Crypto, GivesThePublishedAnswers) {
  // Both bodies: this processor may have its own rounds, and a user's may not.
  for (const auto body : {Sha256::Body::kFastest, Sha256::Body::kPortable}) {
    // These 56 bytes do not leave room in a 64-byte block for the padding byte and the 8-byte
    // length (56 + 1 + 8 = 65), so Finish has to spill into a second block.
    EXPECT_EQ(ToHex(Sha256(body)
                        .Update("abcdbcdecdefdefgefghfghighijhijkijkljklmklmnlmnomnopnopq")
                        .Finish()),
              "248d6a61d20638b8e5c026930c3e6039a33ce45964ff2167f6ecedd419db06c1");
    // A million bytes, in pieces that leave part blocks before and after whole ones.
    Sha256 million(body);
    // 1000 is 15 blocks of 64 bytes and 40 more, so the second piece first has to fill up a block
    // with 24 bytes.
    const std::string piece(1000, 'a');
    for (int i = 0; i < 1000; ++i)
      million.Update(piece);
    EXPECT_EQ(ToHex(million.Finish()),
              "cdc76e5c9914fb9281a1c7e284d73e67f1809a48a497200e046d39ccc7112cd0");
  }
  EXPECT_EQ(ToHex(Pbkdf2Sha256("Password", "NaCl", 80000)),
            "4ddcd8f60b98be21830cee5ef22701f9641a4418d04c0414aeff08876b34ab56");
}

TEST(HostSetting, OnlyTheRightNameAndPasswordSignIn) {
  ILogonUser* admin = SignIn(L"sysadmin", GetAdminPassword());
  ASSERT_TRUE(admin);
  // 31 is 0x1F, so it includes the 0x10 that the next test knows as kRoleDevices.
  EXPECT_EQ(admin->GetRole(), 31U);
  EXPECT_FALSE(SignIn(L"sysadmin", L""));
  // If the name became part of the SQL text, this condition would hold for any account.
  EXPECT_FALSE(SignIn(L"' OR 1 --", GetAdminPassword()));

  const std::string stored = ReadWholeFile(Installed(L"ZizAvazoz\\data\\HostSetting.db")).value();
  // Finding the name shows that the accounts are readable in these bytes. Without it, the absence
  // of the digest below would prove nothing.
  ASSERT_NE(stored.find("sysadmin"), stored.npos);
  EXPECT_EQ(stored.find(ToUtf8(Digest(GetAdminPassword()))), stored.npos);
}

TEST(HostSetting, FollowsTheAccountsThatServicectlChanges) {
  const CString output = ServiceCtl(L"user add 操作员 6");
  // The password is the 16 characters after " is ", and Find gives the place of its first space,
  // hence the 4.
  const CString password = output.Mid(output.Find(L" is ") + 4, 16);
  ILogonUser* before = SignIn(L"操作员", password);
  ASSERT_TRUE(before);
  EXPECT_EQ(ChildProcess(Installed(L"servicectl.exe"), L"user add 操作员 31").Wait(), 1);

  // The event exists before the role is changed, so the signal has something to set. The wait of 0
  // asks for it to be set by the time ServiceCtl returns.
  const UniqueHandle changed(CreateEventW(nullptr, FALSE, FALSE, kUsersChangedEvent));
  ServiceCtl(L"user role 操作员 0x10");
  EXPECT_EQ(WaitForSingleObject(changed.get(), 0), WAIT_OBJECT_0);
  ILogonUser* after = nullptr;
  ASSERT_TRUE(Settings().GetUserById(before->GetUserId(), &after));
  EXPECT_EQ(after->GetRole(), kRoleDevices);

  ServiceCtl(L"user delete 操作员");
  EXPECT_FALSE(SignIn(L"操作员", password));
  // A user that was handed out stays readable after its account is deleted.
  EXPECT_STREQ(before->GetUserName(), L"操作员");
}

TEST(HostSetting, SharesModeAndSavedDevicesWithOtherProcesses) {
  EXPECT_FALSE(Settings().SetWorkMode(3));
  EXPECT_TRUE(Settings().SetWorkMode(kWorkModeProtect));
  EXPECT_GE(ServiceCtl(L"settings").Find(L"work-mode\t2"), 0);

  EXPECT_TRUE(Settings().SetDeviceState(L"USB\\1", kDeviceReadOnly));
  EXPECT_TRUE(GetSubInterface<IDeviceTypeControl>(&Settings())->SetTypeState(8, 1));
  // The state of a type reaches the other process at once. That of a single device is missing here
  // and appears only after SaveDeviceConfig.
  EXPECT_EQ(ServiceCtl(L"devices"), L"*type-8\t4\r\n");
  EXPECT_TRUE(Settings().SaveDeviceConfig());
  EXPECT_EQ(ServiceCtl(L"devices"), L"*type-8\t4\r\nUSB\\1\t2\r\n");
}

}  // namespace
