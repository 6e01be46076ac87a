/*
 * Drives the configuration page by clicking its tiles, and checks where they lie, what they start
 * and when the library manager may open. Programs are not really started: a replaced import
 * collects their parameters. The data manager's task state and the shared scan record are set by
 * hand to put a scan in the way.
 */
#include <windows.h>

#include <shellapi.h>

#include "host/Paths.h"
#include "tests/support/ScopedImport.h"
#include "tests/whitelist/PageFixture.h"
#include "whitelist/ConfigManagementPage.h"

namespace {

using ConfigPage = PageFixture<CConfigManagementPage>;

constexpr int kLibraryTile = kCommandOpenWhiteListManager;

CString g_orders;

// Reports success without starting anything. The parameters are strung together, so one comparison
// covers both their content and their order.
BOOL WINAPI NoteOrder(SHELLEXECUTEINFOW* order) {
  g_orders += order->lpParameters;
  return TRUE;
}

HWND FindManager() {
  return FindWindowW(WC_DIALOG, L"白名单库管理");
}

TEST_F(ConfigPage, TheGridClosesUpWhenAModuleHasGone) {
  OpenPage(dataMgr.get());
  const RECT first = Element(10005).rect;
  // As column + 10 * row, or -1 when it is hidden.
  const auto places = [&] {
    std::vector<int> all;
    for (const int id : {10005, 10024, 10026, 10111, 10025, 10027, 10028, 10029}) {
      const ElementInfo tile = Element(id);
      const auto column = std::div(tile.rect.left - first.left, first.right - first.left + 20);
      const auto row = std::div(tile.rect.top - first.top, first.bottom - first.top + 15);
      // Tiles lie 20 pixels apart across and 15 down. One that is a single pixel off the grid
      // leaves a remainder and counts as hidden. 12 means the second row, third column.
      all.push_back(tile.exposed && !column.rem && !row.rem ? column.quot + 10 * row.quot : -1);
    }
    return all;
  };
  EXPECT_EQ(places(), (std::vector{0, 1, -1, 2, 10, 11, 12, 20}));

  const ScopedFile modules(GetModuleConfigPath(),
                           "[module_state]\r\nnetwork_audit=1\r\nsecurity_reinforcement=1\r\n");
  page->Show(TRUE);
  // Three more tiles have gone than the one hidden before would explain: 10025 and 10027 are now
  // hidden too, so 10028 moves from 12 to 10 and 10029 from 20 to 11.
  EXPECT_EQ(places(), (std::vector{0, 1, -1, 2, -1, -1, 10, 11}));
}

TEST_F(ConfigPage, EachTileOpensItsPanelOfTheSettingsProgram) {
  OpenPage(dataMgr.get());
  // The verifier's launcher starts the program.
  const ScopedImport execute(ShellExecuteExW, NoteOrder, GetModuleHandleW(L"VuravoraDI.dll"));
  for (const int id : {10005, 10111, 10025, 10027, 10028, 10029})
    Click(id);
  EXPECT_EQ(g_orders, L"/panel=22001/panel=22201/panel=22111/panel=22301/panel=22401/panel=22601");
}

TEST_F(ConfigPage, TheLibraryOpensOnlyWhileNoScanIsInTheWay) {
  OpenPage(dataMgr.get());
  for (const DWORD state : {kTaskWhiteListScan, kTaskVirusScan, kTaskAppend}) {
    dataMgr->state = state;
    Click(kLibraryTile);
    EXPECT_EQ(boxes->Take(), Texts{L"磁盘扫描过程中不能操作白名单，请等待！"});
  }
  dataMgr->state = kTaskVirusScan | kTaskWhiteListScan;
  // Two reasons to refuse at once must still give a single message. Clearing this record alone
  // then lets the manager open.
  Share() = {7, ScanningTaskShare::kRunning};
  Click(kLibraryTile);
  EXPECT_EQ(boxes->Take().size(), 1u);
  EXPECT_FALSE(FindManager());

  Share() = {};
  Click(kLibraryTile);
  const HWND manager = FindManager();
  ASSERT_TRUE(manager);
  EXPECT_FALSE(IsWindowEnabled(*m_main));
  // The main window is disabled by now, so the command goes straight to the page. It must not open
  // a second manager, as the single close below has to leave none.
  page->OnCommand(kCommandOpenWhiteListManager);
  SendMessageW(manager, WM_CLOSE, 0, 0);
  EXPECT_FALSE(FindManager());
  EXPECT_TRUE(IsWindowEnabled(*m_main));
}

TEST_F(ConfigPage, WithoutADataManagerTheLibraryTileDoesNothing) {
  OpenPage(nullptr);
  EXPECT_EQ(page->OnCommand(kCommandOpenWhiteListManager), 1);
  Click(kLibraryTile);
  EXPECT_FALSE(FindManager());
  EXPECT_EQ(boxes->Take(), Texts{});
}

}  // namespace
