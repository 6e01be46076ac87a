// The three dialogs that ask for one line of text. Each hands it to its owner once it has closed.
#pragma once

#include "whitelist/library/LibraryDialog.h"

class COpSetupTrace;
class COpTrustDlg;
class CWhiteListLibManageDlg;

class CInputDlg : public CLibraryDialog {
 protected:
  explicit CInputDlg(const wchar_t* layout);

  // OK or Enter, with the text trimmed. The dialog is still open.
  virtual void OnText(const CString& text) = 0;

  bool BindElements() override;
  UINT OnElementClick(int id, IDispatch*) override;

 private:
  void OnOK() override;
};

class CSearchDlg final : public CInputDlg {
 public:
  explicit CSearchDlg(CWhiteListLibManageDlg& owner)
      : CInputDlg(L"SearchDlg.xml"), m_owner(owner) {}

 private:
  bool BindElements() override;
  void OnOpened() override;
  UINT OnElementClick(int id, IDispatch* sender) override;
  void OnFieldClick();
  void OnText(const CString& text) override;
  void OnDestroyed() override;

  CWhiteListLibManageDlg& m_owner;
  bool m_bFileName = true;
  bool m_bExtension = true;
  bool m_bFullPath = true;
};

class CAddMD5Dlg final : public CInputDlg {
 public:
  explicit CAddMD5Dlg(COpSetupTrace& owner) : CInputDlg(L"AddMD5Dlg.xml"), m_owner(owner) {}

 private:
  void OnOpened() override;
  void OnText(const CString& text) override;

  COpSetupTrace& m_owner;
};

class CAddPathDlg final : public CInputDlg {
 public:
  explicit CAddPathDlg(COpTrustDlg& owner) : CInputDlg(L"AddPathDlg.xml"), m_owner(owner) {}

 private:
  bool BindElements() override;
  CComPtr<IplexaButton> AppendRadio(const wchar_t* text, const RECT& rect, bool checked);
  void OnText(const CString& text) override;
  void OnDestroyed() override { m_pFileRadio.Release(); }

  COpTrustDlg& m_owner;
  CComPtr<IplexaButton> m_pFileRadio;
  bool m_bIsFile = true;  // The last accepted choice, with which the next opening starts.
};
