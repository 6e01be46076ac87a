// The frame of every dialog: a window on an empty template, whose content the engine draws from a
// layout. UI thread. The object outlives its window and builds the content anew for each.
#pragma once

#include "host/Lifetime.h"
#include "platform/window/Window.h"
#include "ui/AwaitedDialog.h"
#include "ui/MainWindow.h"
#include "ui/engine/Elements.h"
#include "ui/engine/Events.h"

constexpr UINT UM_DLG_DESTROY = 1035;
constexpr UINT UM_DLG_SHOW = 1038;

struct DialogFrame {
  enum Kind {
    // Opened by another window, on that one's engine objects. It is closed by its opener, and is
    // on the screen and takes input only while somebody is at the console (IsConsoleOpen).
    kChild,
    // May be the process's first window: it starts the engine's root, has the layout's resources,
    // and closes at the tray's exit.
    kTopLevel,
  };

  UINT templateId;
  const wchar_t* layout;  // As "SearchDlg.xml".
  Kind kind = kChild;
  int showMode = kShowAndFocus;
  // Changed at the start, beside the caption, which the engine draws instead.
  DWORD removedStyles = 0;
  DWORD addedStyles = 0;
  // A top-level dialog's own resource object, loaded from its layout and attached to its window.
  bool layoutResources = true;
};

// A dialog with messages of its own lists them first and ends its map with
// CHAIN_MSG_MAP(CPlexaDialog). Clicks arrive in OnElementClick.
class CPlexaDialog : public CPlexaEventSink, public CDialogImpl {
 public:
  // Modeless, but the owner is disabled until this window is gone, whichever way that happens, and
  // stays so while this window is on the screen, whoever enables it meanwhile. False, with the
  // owner untouched, when the window cannot be created or exists already, or may not be shown.
  bool OpenOver(HWND owner);

  // Modal, owned by the active window.
  INT_PTR DoModal();

  // Ends a modal dialog with 0 and destroys any other. Nothing happens without a window.
  void Close();

  // Whether the window may be on the screen now. A dialog opened from the main window refuses to
  // be shown while this is false, by whichever program asks.
  bool MayBeShown() const { return m_frame.kind != DialogFrame::kChild || IsConsoleOpen(); }

  // Whether somebody can be working in it now: it is on the screen, and may be. Input reaches its
  // content only then.
  bool IsInUse() const { return IsWindowVisible(m_hWnd) && MayBeShown(); }

  BEGIN_MSG_MAP(CPlexaDialog)
    MESSAGE_HANDLER(WM_KEYDOWN, OnFrameKeyDown)
    MESSAGE_HANDLER(WM_INITDIALOG, OnFrameInitDialog)
    MESSAGE_HANDLER(WM_CLOSE, OnFrameClose)
    MESSAGE_HANDLER(GetExitMessage(), OnFrameClose)
    MESSAGE_HANDLER(WM_DESTROY, OnFrameDestroy)
    MESSAGE_HANDLER(UM_DLG_DESTROY, OnFrameForcedClose)
    MESSAGE_HANDLER(UM_DLG_SHOW, OnFrameShow)
    MESSAGE_HANDLER(WM_WINDOWPOSCHANGING, OnFrameShowing)
    MESSAGE_HANDLER(WM_STYLECHANGING, OnFrameShowing)
    MESSAGE_HANDLER(WM_WINDOWPOSCHANGED, OnFrameRaised)
    MESSAGE_HANDLER(WM_ACTIVATE, OnFrameRaised)
    MESSAGE_HANDLER(WM_SETCURSOR, OnFrameRaised)
  END_MSG_MAP()

 protected:
  explicit CPlexaDialog(const DialogFrame& frame) : CDialogImpl(frame.templateId), m_frame(frame) {}
  ~CPlexaDialog() override;

  // The steps of opening, in their order. A false from one of the first two ends the build and
  // leaves an empty window that can still be closed; the third is called in any case.
  virtual bool OnBeforeBuild() { return true; }
  virtual bool BindElements() = 0;
  virtual void OnOpened() {}

  // Enter was pressed.
  virtual void OnOK() {}

  // WM_CLOSE with its lParam, or the tray's exit with 0.
  virtual void OnCloseRequest(LPARAM /*reason*/) { Close(); }

  // The window is going; its advises are gone, and the content goes after this.
  virtual void OnDestroyed() {}

  // The element at any depth; null when it is absent, and while there is no content.
  template <class Interface = IplexaElement>
  CComPtr<Interface> Find(int id) const {
    return GetElementById<Interface>(m_content.root, id);
  }

  // The same, and this dialog gets its events.
  template <class Interface = IplexaElement>
  CComPtr<Interface> FindAndAdvise(int id) {
    const auto element = Find<Interface>(id);
    m_adviser.Advise(element, this);
    return element;
  }

  bool HasElements(std::initializer_list<int> ids) const;

  // The title element gets the product's title, and the window that and the dialog's name.
  void SetProductTitle(int titleElementId, const CString& name);

  PlexaWindowContent m_content;
  CComPtr<IplexaResource> m_pResource;  // Of a top-level dialog's layout.
  CAtlAdviser m_adviser;

  // Ends with each window. Take a token before a message box and ask it afterwards.
  Lifetime m_lifetime;

 private:
  UINT GetExitMessage() const;
  bool Build();
  void OnFinalMessage(HWND) final;

  LRESULT OnFrameKeyDown(UINT, WPARAM key, LPARAM, BOOL& handled);
  LRESULT OnFrameInitDialog(UINT, WPARAM, LPARAM, BOOL&);
  LRESULT OnFrameClose(UINT message, WPARAM, LPARAM reason, BOOL&);
  LRESULT OnFrameDestroy(UINT, WPARAM, LPARAM, BOOL&);
  LRESULT OnFrameForcedClose(UINT, WPARAM, LPARAM, BOOL&);
  LRESULT OnFrameShow(UINT, WPARAM, LPARAM, BOOL&);
  LRESULT OnFrameShowing(UINT message, WPARAM wParam, LPARAM lParam, BOOL& handled);
  LRESULT OnFrameRaised(UINT message, WPARAM wParam, LPARAM lParam, BOOL& handled);
  void ReleaseOwner();

  const DialogFrame m_frame;
  bool m_bModal = false;
  HWND m_hDisabledOwner = nullptr;
  AwaitedDialogKeeper m_awaitedDialog;
};
