/*
 * Sets up the library manager for a test and steers it from outside. Clicks go to the real
 * dialogs, whose work runs on threads of the data manager and reports back through the UI thread's
 * queue; Settle waits for both, and nearly every helper ends in it. The pickers are replaced by
 * functions that answer with one shared path.
 */
#include "tests/whitelist/LibraryFixture.h"

#include "app/Views.h"
#include "host/HostSettingHolder.h"
#include "host/SignInState.h"
#include "tests/support/Libraries.h"
#include "tests/support/Toolkit.h"
#include "ui/engine/Resources.h"
#include "ui/engine/UiThread.h"

namespace {

CString g_pickedPath;

BOOL WINAPI PickTheFile(OPENFILENAMEW* request) {
  return lstrcpynW(request->lpstrFile, g_pickedPath, static_cast<int>(request->nMaxFile)) !=
         nullptr;
}

// The file picker is looked up when it first opens, so it is faked where it is looked up.
FARPROC WINAPI OfferThePicker(HMODULE module, const char* name) {
  // A name may also be an ordinal, a small number in place of a pointer, which must not be read as
  // text.
  if (HIWORD(reinterpret_cast<UINT_PTR>(name)) && std::string_view(name) == "GetOpenFileNameW")
    return reinterpret_cast<FARPROC>(reinterpret_cast<void (*)()>(&PickTheFile));
  return ScopedImport<decltype(GetProcAddress)>::real(module, name);
}

// Makes a new list for each call, since whoever asks for a folder has to free the answer.
LPITEMIDLIST WINAPI PickTheFolder(BROWSEINFOW*) {
  return ILCreateFromPathW(g_pickedPath);
}

// Never created: it only opens up protected members of the base. The member pointer taken through
// it has the base's type and so fits any library dialog.
struct DialogInsides : CLibraryDialog {
  using CLibraryDialog::FromHandle;
  using CLibraryDialog::m_pProgress;
};

}  // namespace

LibraryFixture::LibraryFixture() {
  StartToolkit();
  RegisterViews();
  g_pPlexaResource = LoadPlexaResource(GetDialogLayoutPath(L"MainWnd.xml"));
  boxes.emplace();
  localdata::Store();
  Database(L"whitelist.db", "DELETE FROM library; DELETE FROM paths; DELETE FROM traces");
  SignIn(L"sysadmin");

  m_hMainWnd = CreateWindowW(L"Static", nullptr, WS_POPUP | WS_VISIBLE, 0, 0, 900, 700, nullptr,
                             nullptr, nullptr, nullptr);
  // The dialog gets this fixture as its main window, so the owner window has to exist first.
  m_dialog.emplace(static_cast<IMainWindow&>(*this), *dataMgr);
}

LibraryFixture::~LibraryFixture() {
  // A page still held would keep its thread waiting, and Settle below could not see the work end.
  // The owner goes next and must take the manager with it, which shows in the cleared child
  // window.
  dataMgr->holdsPages = false;
  DestroyWindow(m_hMainWnd);
  EXPECT_EQ(m_hChildWnd, nullptr);
  dataMgr->Stop();
  m_dialog.reset();
  Settle();
  EXPECT_EQ(boxes->Take(), Texts{}) << "the user was told more than the test expected";
}

void LibraryFixture::SignIn(const wchar_t* account) {
  ILogonUser* user = nullptr;
  ASSERT_TRUE(LoadHostSetting(&HostSettingHolder::Instance()));
  ASSERT_TRUE(!account || GetHostSetting()->GetUserByName(account, &user));
  SetLogonUser(user);
  // Both kinds of sign-in are set each time, so that none is left from an earlier call.
  account ? ClearOtpUser() : SetOtpUser(L"guest");
}

void LibraryFixture::Open() {
  m_dialog->Open();
  manager = ListDialog(m_hChildWnd);
  ASSERT_EQ(GetUsableWindows(), std::set<HWND>{manager});
}

void LibraryFixture::ShowLibrary(int files) {
  FillLibrary(files);
  Open();
  Click(manager, kShowButton);
  // Drops the records made so far, leaving a test with those of its own actions.
  TakeRecords();
}

ListDialog LibraryFixture::OpenDialog(int button, const wchar_t* title) {
  Click(manager, button);
  const ListDialog dialog(*GetUsableWindows().begin());
  EXPECT_EQ(GetUsableWindows().size(), 1u);
  EXPECT_EQ(CWindow(dialog).GetText(), title);
  return dialog;
}

void LibraryFixture::Pick(const ListDialog& dialog, int button, const CString& path) {
  g_pickedPath = path;
  // The fakes last until the click has settled, and the path is set before them.
  const ScopedImport file(&GetProcAddress, &OfferThePicker);
  const ScopedImport folder(&SHBrowseForFolderW, &PickTheFolder);
  Click(dialog, button);
}

void LibraryFixture::Settle() {
  // Each thread of the data manager shares it. What the dialogs hear may start more work: a task's
  // end asks for a page, and that page's end for another.
  for (int round = 0; round < 4; ++round) {
    // A count of one means that only the fixture still holds the data manager. Held work would
    // never let go of it, so a hold ends the wait as well.
    ASSERT_TRUE(WaitUntil(
        [&] { return dataMgr.use_count() == 1 || dataMgr->holdsTasks || dataMgr->holdsPages; }));
    const Lifetime here;
    bool drained = false;
    // A marker behind everything already queued: once it has run, the earlier reports have been
    // heard.
    QueueToUiThread(here.GetToken(), [&] { drained = true; });
    ASSERT_TRUE(WaitUntil([&] { return drained; }));
  }
}

void LibraryFixture::Click(const ListDialog& dialog, int id) {
  dialog.Click(id);
  Settle();
}

void LibraryFixture::ClickWhileBusy(const ListDialog& dialog, std::initializer_list<int> ids) {
  std::vector<POINT> clicks;
  for (const int id : ids)
    clicks.push_back(GetElement(dialog, id).Center());
  const Lifetime here;
  // The call uses locals by reference, which stay alive because Settle waits for a marker queued
  // after it.
  QueueToUiThread(here.GetToken(), [&] {
    QueueClicks(dialog, clicks);
    Sleep(100);
  });
  Settle();
}

CProgressControl* LibraryFixture::GetProgress(HWND dialog) {
  return static_cast<CLibraryDialog*>(DialogInsides::FromHandle(dialog))
             ->*&DialogInsides::m_pProgress;
}

bool LibraryFixture::IsProgressShown(HWND dialog) {
  return IsElementVisible(GetProgress(dialog)->QueryElement());
}

LibraryFixture::Texts LibraryFixture::TakeRecords() {
  Texts texts;
  // The exchange starts a fresh set, so the next call returns only later records.
  for (const ActionRecord& record : std::exchange(m_records, {}).List()) {
    EXPECT_EQ(record.action, L"白名单");
    texts.push_back(record.result + L" " + record.detail);
  }
  return texts;
}
