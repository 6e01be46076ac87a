// The real main window, with its pages and the installed components, inside the test process:
// for a test that looks at elements, which a journey cannot.
#pragma once

#include <memory>

#include "mainwnd/MainDlg.h"
#include "tests/support/Records.h"
#include "tests/support/Test.h"

class MainWindowFixture : public testing::Test {
 protected:
  void SetUp() override;
  void TearDown() override;

  // Creates and shows the window as after that account's sign-in; with null, as for nobody.
  void Open(const wchar_t* account = L"sysadmin");

  // Lets the idle time run out and has the window check it.
  void LetIdleTimePass(int seconds = 24 * 60 * 60);

  template <class Interface = IplexaElement>
  CComPtr<Interface> Find(int id) const {
    return GetElementById<Interface>(m_main->GetRootElement(), id);
  }

  // The dialog that stands over the locked window; null when there is none.
  HWND FindLoginDialog() const;

  std::unique_ptr<CMainDlg> m_main;
  NewRecords m_records;
};
