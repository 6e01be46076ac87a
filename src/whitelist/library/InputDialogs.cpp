/*
 * Runs the small dialogs that ask for a hash, a path or a search text. The base class trims the
 * text on OK and passes it to OnText, where the derived dialog checks it if need be, closes, and
 * only then calls its owner. A rejected text leaves the dialog open for correction. The owners are
 * held by reference and have to outlive their dialogs.
 */
#include "whitelist/library/InputDialogs.h"

#include "res/resource.h"
#include "ui/engine/Resources.h"
#include "whitelist/library/TypedText.h"
#include "whitelist/library/WhiteListLibManageDlg.h"

namespace {

enum ElementId : int {
  kEditId = 10205,
  kOkId = 10206,
  kFileNameBoxId = 10301,
  kExtensionBoxId = 10302,
  kFullPathBoxId = 10303,
  kRadioGroupId = 10604,
};

constexpr RECT kFileRadioRect = {12, 42, 72, 67};
constexpr RECT kFolderRadioRect = {80, 42, 140, 67};

constexpr wchar_t kCaptionBadFormat[] = L"格式错误";

}  // namespace

CInputDlg::CInputDlg(const wchar_t* layout) : CLibraryDialog(IDD_INPUT, layout) {}

bool CInputDlg::BindElements() {
  FindAndAdvise(kOkId);
  return true;
}

UINT CInputDlg::OnElementClick(int id, IDispatch*) {
  if (id == kOkId) OnOK();
  return 0;
}

void CInputDlg::OnOK() {
  // Closing is left to OnText, since only the derived dialog knows whether the text will do.
  if (const auto edit = Find<IplexaEdit>(kEditId)) OnText(GetEditText(edit).Trim());
}

bool CSearchDlg::BindElements() {
  for (const int id : {kFileNameBoxId, kExtensionBoxId, kFullPathBoxId}) {
    FindAndAdvise(id);
  }
  return CInputDlg::BindElements();
}

void CSearchDlg::OnOpened() {
  m_owner.SetChildWindow(m_hWnd);
  // Each opening starts with all three fields, whatever was chosen the last time.
  m_bFileName = m_bExtension = m_bFullPath = true;
}

UINT CSearchDlg::OnElementClick(int id, IDispatch* sender) {
  // Whatever else was advised is a field's check box, so any other id means that the choice has
  // changed.
  if (id == kOkId) return CInputDlg::OnElementClick(id, sender);
  OnFieldClick();
  return 0;
}

void CSearchDlg::OnFieldClick() {
  m_bFileName = IsElementChecked(Find<IplexaButton>(kFileNameBoxId));
  m_bExtension = IsElementChecked(Find<IplexaButton>(kExtensionBoxId));
  m_bFullPath = IsElementChecked(Find<IplexaButton>(kFullPathBoxId));
  // A search needs at least one field: with all three boxes cleared, OK is disabled.
  SetElementEnabled(Find(kOkId), m_bFileName || m_bExtension || m_bFullPath);
}

void CSearchDlg::OnText(const CString& text) {
  // The text belongs to OnOK and the flags to this object, so both are still there after closing;
  // OnDestroyed must leave the flags alone.
  Close();
  m_owner.Search(text, m_bFileName, m_bExtension, m_bFullPath);
}

void CSearchDlg::OnDestroyed() {
  m_owner.SetChildWindow(nullptr);
}

void CAddMD5Dlg::OnOpened() {
  SetWindowTextW(m_hWnd, LoadText(IDS_SEARCH));
}

void CAddMD5Dlg::OnText(const CString& text) {
  if (!IsMD5Text(text)) return Tell(L"请输入正确的MD5", kCaptionBadFormat, MB_ICONERROR);
  Close();
  m_owner.AddHash(text);
}

bool CAddPathDlg::BindElements() {
  // Only the file button is kept, because anything but "file" is taken as a folder.
  m_pFileRadio = AppendRadio(L"文件", kFileRadioRect, m_bIsFile);
  AppendRadio(L"目录", kFolderRadioRect, !m_bIsFile);
  return CInputDlg::BindElements();
}

CComPtr<IplexaButton> CAddPathDlg::AppendRadio(const wchar_t* text, const RECT& rect,
                                               bool checked) {
  const auto radio = CreatePlexaElement<IplexaButton>(CLSID_plexaButton, L"realpro_default");
  if (!radio) return nullptr;
  radio->SetKind(kRadioButton);
  radio->ModifyStyleEx(kButtonImageBeforeText, 0);
  if (const auto group = Find<IplexaContainer>(kRadioGroupId)) group->AppendChild(radio);
  SetElementText(radio, text);
  SetElementImage(radio, GetResourceImage(L"IDI_RADIO"));
  SetElementRect(radio, rect);
  SetElementChecked(radio, checked);
  return radio;
}

void CAddPathDlg::OnText(const CString& text) {
  // Read before Close, since OnDestroyed releases the button.
  const bool isFile = IsElementChecked(m_pFileRadio);
  if (const wchar_t* complaint = GetPathComplaint(text, isFile)) {
    return Tell(complaint, kCaptionBadFormat, MB_ICONERROR);
  }
  // Stored only once the path has passed, so a rejected attempt does not change the next opening's
  // choice.
  m_bIsFile = isFile;
  Close();
  m_owner.AddPath(isFile, text);
}
