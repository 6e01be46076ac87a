// The soak leaves out of its count of handles the registry keys that the system's open-file picker
// leaves open. These show that the picker does so with nothing of ours involved, when it does, and
// that ours, set up as the program sets them up, leave no more than it.
#include <windows.h>

#include <commdlg.h>
#include <dlgs.h>

#include <functional>
#include <set>
#include <string_view>
#include <thread>

#include "host/system/Shell.h"
#include "platform/window/Handles.h"
#include "tests/soak/Holdings.h"
#include "tests/support/ListDialog.h"
#include "tests/support/Test.h"

namespace {

constexpr wchar_t kLastFolders[] =
    L"Software\\Microsoft\\Windows\\CurrentVersion\\Explorer\\ComDlg32\\LastVisitedMRU";

int CountOpenKeys() {
  return CountPickerKeys(CountHandlesByKind());
}

// Opens a picker on this thread and, once it shows, cancels it, or confirms it with the file.
void Answer(const std::function<void()>& open, const CString& file = {}) {
  std::thread user([&, thread = GetCurrentThreadId()] {
    HWND picker = nullptr;
    if (!WaitUntil([&] {
          const std::set<HWND> windows = GetUsableWindows(thread);
          picker = windows.empty() ? nullptr : *windows.begin();
          return picker != nullptr;
        }))
      return;
    for (const int name : {cmb13, edt1}) {
      if (!file.IsEmpty()) SetDlgItemTextW(picker, name, file);
    }
    PostMessageW(picker, WM_COMMAND, file.IsEmpty() ? IDCANCEL : IDOK, 0);
  });
  open();
  user.join();
}

// The system's picker with no more set up than it needs, called without any code of ours.
void OpenSystemPicker(const wchar_t* startFolder = nullptr) {
  static const HMODULE library = LoadLibraryW(L"comdlg32.dll");
  const auto pick = GetExport<BOOL WINAPI(OPENFILENAMEW*)>(library, "GetOpenFileNameW");
  ASSERT_TRUE(pick);
  wchar_t path[MAX_PATH] = {};
  OPENFILENAMEW request{};
  request.lStructSize = sizeof request;
  request.lpstrFile = path;
  request.nMaxFile = MAX_PATH;
  request.lpstrInitialDir = startFolder;
  pick(&request);
}

// The keys that one cancelled opening leaves open.
int CountLeftByCancelling(const std::function<void()>& open) {
  const int before = CountOpenKeys();
  Answer(open);
  return CountOpenKeys() - before;
}

class PickerKeys : public testing::Test {
 protected:
  // As on a machine where no program has had a file chosen in the picker yet.
  void SetUp() override { RegDeleteKeyW(HKEY_CURRENT_USER, kLastFolders); }
  void TearDown() override { SetUp(); }
};

TEST_F(PickerKeys, TheSystemsFilePickerLeavesOneOpenForEachOpeningWhileNoFolderIsStored) {
  const CString desktop = GetDesktop();
  // As the dialogs that open ours own them; hidden, so that the picker is the one usable window.
  const HWND owner = CreateWindowExW(0, L"STATIC", L"", WS_OVERLAPPED, 0, 0, 100, 100, nullptr,
                                     nullptr, nullptr, nullptr);
  const ScopeExit destroy([&] { DestroyWindow(owner); });
  const struct {
    const char* picker;
    std::function<void()> open;
    int left;
  } cases[] = {
      {"the system's, bare", [] { OpenSystemPicker(); }, 1},
      {"the system's, with a folder to start in", [&] { OpenSystemPicker(desktop); }, 0},
      {"the white list's", [&] { BrowseForFile(L"All Files (*.*)\0*.*\0", owner); }, 1},
      {"the import's",
       [&] { BrowseForFile({.filter = L"Data\0*.dat\0", .defaultExtension = L"dat"}, owner); }, 1},
      {"the folder picker", [&] { BrowseForFolder(L"选择文件夹", owner); }, 0},
  };
  for (const auto& [picker, open, left] : cases) {
    SCOPED_TRACE(picker);
    for (int opening = 0; opening < 2; ++opening)
      EXPECT_EQ(CountLeftByCancelling(open), left);
  }
}

TEST_F(PickerKeys, FoldersStoredForAnyProgramLeaveNoneOpenButEachFileChosenLeavesOne) {
  const CString chosen = WorkPath(L"选中的.dat");
  WriteTestFile(chosen, "");
  const int before = CountOpenKeys();
  Answer([] { OpenSystemPicker(); }, chosen);
  EXPECT_EQ(CountOpenKeys() - before, 2) << "one as it opened, one as it stored the folder";
  EXPECT_EQ(CountLeftByCancelling([] { OpenSystemPicker(); }), 0);
  EXPECT_EQ(CountLeftByCancelling([] { BrowseForFile(L"All\0*.*\0", nullptr); }), 0);

  const int stored = CountOpenKeys();
  Answer([] { BrowseForFile(L"All\0*.*\0", nullptr); }, chosen);
  EXPECT_EQ(CountOpenKeys() - stored, 1);

  // Another program's folder.
  RegDeleteKeyW(HKEY_CURRENT_USER, kLastFolders);
  HKEY key = nullptr;
  ASSERT_EQ(RegCreateKeyW(HKEY_CURRENT_USER, kLastFolders, &key), ERROR_SUCCESS);
  const auto write = [&](const wchar_t* name, DWORD type, std::wstring_view value) {
    RegSetValueExW(key, name, 0, type, reinterpret_cast<const BYTE*>(value.data()),
                   (value.size() + 1) * sizeof(wchar_t));
  };
  write(L"MRUList", REG_SZ, L"a");
  write(L"a", REG_BINARY, std::wstring_view(L"other.exe\0C:\\", 13));
  RegCloseKey(key);
  EXPECT_EQ(CountLeftByCancelling([] { OpenSystemPicker(); }), 0);
}

}  // namespace
