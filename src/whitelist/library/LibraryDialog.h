#pragma once

#include "ui/PlexaDialog.h"
#include "ui/controls/ProgressControl.h"

// The action of every operation record that these dialogs write.
constexpr wchar_t kLibraryAction[] = L"白名单";

// What the library manager and the dialogs above it share: how they talk to the user.
//
// Boxes and pickers belong to the dialog's window, so that the idle lock finds and closes them.
// While one is up the dialog may be hidden, closed or destroyed. A question then gets the answer of
// a user who cancelled, and after that answer or a message the caller must leave the object alone.
class CLibraryDialog : public CPlexaDialog {
 protected:
  static constexpr int kPageSize = 100;

  CLibraryDialog(UINT templateId, const wchar_t* layout) : CPlexaDialog({templateId, layout}) {}

  // A dialog that nobody can be working in says nothing (IsInUse): nobody is there to hear it.
  void Tell(const wchar_t* text, const wchar_t* caption = kCaptionTip,
            UINT icon = MB_ICONEXCLAMATION);

  // True for Yes or OK.
  bool Confirm(const wchar_t* text, const wchar_t* caption = L"确认",
               UINT flags = MB_YESNO | MB_ICONQUESTION);

  // Empty when the user cancels. A shortcut is returned as it is.
  CString PickFile(const wchar_t* filter = L"All Files (*.*)\0*.*\0");
  CString PickFolder(UINT titleId);

  // These do nothing when the layout has no place for a bar.
  void ShowProgress(bool show);
  void SetProgress(int position);

  CProgressControl* m_pProgress = nullptr;  // Owned by the content.

 private:
  template <class Modal>
  auto Prompt(Modal run);
};

// Hides the element and puts a hidden progress bar along its bottom edge; null without the element.
CProgressControl* CreateProgressAt(IplexaContainer* parent, int placeholderId);

// The data manager's keys are 8-bit texts, which a row keeps in cells that are not shown.
inline CString KeyToCell(const char* key) {
  return FromMultiByte(key ? key : "", CP_THREAD_ACP);
}

inline CStringA CellToKey(const CString& cell) {
  return ToMultiByte(cell.View(), CP_THREAD_ACP);
}
