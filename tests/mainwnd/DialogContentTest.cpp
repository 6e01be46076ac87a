// How each dialog of the client puts its content on the screen.
#include "host/HostSettingHolder.h"
#include "mainwnd/LoginDlg.h"
#include "mainwnd/dialogs/AboutDlg.h"
#include "mainwnd/dialogs/ImportConfigDlg.h"
#include "mainwnd/dialogs/OtpDlg.h"
#include "tests/support/MessageRecorder.h"
#include "tests/support/Test.h"
#include "tests/support/Toolkit.h"
#include "tests/support/WindowShowSpy.h"

namespace {

// The dialogs that take input give their first element the focus and then have the content laid
// out; the two that only inform leave the focus alone, which lays the content out in the same
// call.
TEST(DialogContent, IsShownWithOrWithoutTheFocusAsTheDialogTakesInputOrNot) {
  StartToolkit();
  ASSERT_TRUE(LoadHostSetting(&HostSettingHolder::Instance()));
  const MessageRecorder owner(L"Owner");
  const MessageRecorder window(L"Sample");
  PlexaWindowContent sample;
  ASSERT_TRUE(sample.Load(GetDialogLayoutPath(L"OtpDlg.xml"), window));
  const WindowShowSpy spy(sample.top);

  CLoginDlg signIn(nullptr);
  const struct {
    const char* name;
    CPlexaDialog& dialog;
    std::vector<std::string> calls;
  } cases[] = {
      {"sign-in", signIn, {"show 1", "update"}},
      {"import", CImportConfigDlg::GetInstance(), {"show 1", "update"}},
      {"one-time password", COtpDlg::GetInstance(), {"show 2"}},
      {"about", CAboutDlg::GetInstance(), {"show 2"}},
  };
  for (const auto& [name, dialog, calls] : cases) {
    SCOPED_TRACE(name);
    WindowShowSpy::calls.clear();
    ASSERT_TRUE(dialog.OpenOver(owner));
    EXPECT_EQ(WindowShowSpy::calls, calls);
    DestroyWindow(dialog);
  }
}

}  // namespace
