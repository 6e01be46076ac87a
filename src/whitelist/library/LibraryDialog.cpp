/*
 * Gives the library's dialogs their message boxes, file and folder pickers, and a thin progress
 * bar. Every modal window goes through Prompt, which turns an answer that no longer counts into an
 * empty one.
 */
#include "whitelist/library/LibraryDialog.h"

#include "host/system/Shell.h"

namespace {

constexpr int kProgressHeight = 5;

}  // namespace

// Runs a modal window over this one, while somebody can be working in it. Its answer only counts
// when that is still so.
template <class Modal>
auto CLibraryDialog::Prompt(Modal run) {
  using Answer = decltype(run());
  // Answer() is 0 or an empty string, which callers take as a refusal.
  if (!IsInUse()) return Answer();
  // The modal window runs its own message loop, in which this dialog may go away. The token is a
  // local, and asking it first keeps IsInUse from being called on a dead object.
  const Lifetime::Token window = m_lifetime.GetToken();
  const Answer answer = run();
  return window.IsAlive() && IsInUse() ? answer : Answer();
}

void CLibraryDialog::Tell(const wchar_t* text, const wchar_t* caption, UINT icon) {
  Confirm(text, caption, icon);
}

bool CLibraryDialog::Confirm(const wchar_t* text, const wchar_t* caption, UINT flags) {
  const int button = Prompt([&] { return ShowUiMessageBox(m_hWnd, text, caption, flags); });
  return button == IDYES || button == IDOK;
}

CString CLibraryDialog::PickFile(const wchar_t* filter) {
  return Prompt([&] { return BrowseForFile(filter, m_hWnd); });
}

CString CLibraryDialog::PickFolder(UINT titleId) {
  return Prompt([&] { return BrowseForFolder(LoadText(titleId), m_hWnd); });
}

void CLibraryDialog::ShowProgress(bool show) {
  if (!m_pProgress) return;
  // Reset on hiding as well as on showing, so no old position reappears.
  m_pProgress->SetPos(0);
  m_pProgress->Show(show);
}

void CLibraryDialog::SetProgress(int position) {
  if (m_pProgress) m_pProgress->SetPos(position);
}

CProgressControl* CreateProgressAt(IplexaContainer* parent, int placeholderId) {
  const auto placeholder = GetElementById(parent, placeholderId);
  if (!placeholder) return nullptr;
  SetElementVisible(placeholder, FALSE);

  RECT rect = GetElementRect(placeholder);
  // Uses only the placeholder's lowest strip: from 100 to 130, the bar takes 125 to 130.
  rect.top = rect.bottom - kProgressHeight;
  CProgressControl* progress = CProgressControl::Create(parent, &rect);
  if (progress) progress->Show(FALSE);
  return progress;
}
