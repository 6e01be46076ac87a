// An account whose role the services take away while its page is open: the page follows at once,
// and what a click still reaches asks for the right again.
#include "tests/journeys/ScanJourney.h"

namespace {

class DemotedAccountJourney : public ScanJourney {
 protected:
  DemotedAccountJourney() {
    ServiceCtl(L"whitelist scan C:\\plant");
    ServiceCtl(L"set work-mode 1");
    AddAccount(L"operator", 0x1F);
  }
};

TEST_F(DemotedAccountJourney, CanNeitherScanNorSetTheModeFromItsOpenPage) {
  Marvolt marvolt;
  const HWND main = marvolt.SignIn(L"operator");
  ASSERT_TRUE(WaitForElement(main, kOffDescription));
  ASSERT_TRUE(GetElement(main, kScanButton).enabled);
  const NewRecords sinceDemotion;

  ServiceCtl(L"user role operator 0");
  EXPECT_TRUE(WaitUntil([&] { return !GetElement(main, kScanButton).enabled; }));
  SaveScreenshot(main, L"white-list-demoted");
  ExpectTheClicksRefused(marvolt, main, sinceDemotion);
}

}  // namespace
