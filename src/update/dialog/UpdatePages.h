// The pages of the update dialog, which lie on top of each other. UI thread. They show what the
// dialog tells them; a page whose layout could not be built does nothing.
#pragma once

#include "ui/engine/Events.h"
#include "update/UpdateResMgr.h"

struct IRawUpdateBasePage {
  virtual BOOL Create(IplexaContainer* parent) = 0;
  virtual void Show(BOOL show) = 0;
  virtual void AdviseEvents() {}
  virtual CString GetButtonText() const = 0;
  // For the dialog's bottom button. FALSE when the page has dealt with it.
  virtual BOOL OnClose() { return TRUE; }
  virtual BOOL CanClose() const { return TRUE; }
  // Before the page is shown.
  virtual void Reset() {}
  virtual int GetPageId() const = 0;

 protected:
  ~IRawUpdateBasePage() = default;
};

// What all pages share: one file that is both layout and resources.
class CSimplePlexaUIPage : public IRawUpdateBasePage {
 public:
  BOOL Create(IplexaContainer* parent) override;
  void Show(BOOL show) override;
  CString GetButtonText() const override { return m_resources.GetString(m_kind.buttonKey); }
  BOOL OnClose() override;
  int GetPageId() const override { return m_kind.pageId; }

 protected:
  struct Kind {
    int pageId;
    const wchar_t* file;
    const wchar_t* buttonKey;
    bool updateRuns = false;  // Then the button only puts the dialog away.
    DWORD flags = 0;
  };

  explicit CSimplePlexaUIPage(const Kind& kind) : m_kind(kind) {}
  ~CSimplePlexaUIPage() = default;

  virtual void InitContent() {}
  void SetLocalizedImage(int id, const wchar_t* key);

  CComPtr<IplexaPage> m_pPage;
  CUpdateResMgr m_resources;

 private:
  Kind m_kind;
};

class CCheckUpdatePage final : public CSimplePlexaUIPage {
 public:
  CCheckUpdatePage();

 private:
  void InitContent() override;
  void CreateRotatingIcon();
};

class CUpdateProgressPage final : public CSimplePlexaUIPage {
 public:
  CUpdateProgressPage();

  void Reset() override { SetPercent(0); }
  void SetPercent(int percent);

 private:
  void InitContent() override;

  CComPtr<IplexaProgress> m_pProgress;
  CComPtr<IplexaElement> m_pPercentText;
};

class CUpdateErrorPage final : public CSimplePlexaUIPage, public CPlexaEventSink {
 public:
  CUpdateErrorPage();

  void AdviseEvents() override { m_adviser.Advise(m_pRetry, this); }

  // `code` is an UpdateResult. FALSE when the page has no place to show it in.
  BOOL SetError(int code);

 private:
  void InitContent() override;
  UINT OnElementClick(int id, IDispatch* sender) override;

  CComPtr<IplexaElement> m_pRetry;
  CComPtr<IplexaElement> m_pImage;
  CAtlAdviser m_adviser;
};

class CUpdateResultPage : public CSimplePlexaUIPage {
 public:
  CUpdateResultPage() : CUpdateResultPage(5, L"IDI_UPDATE_OK_TEXT") {}

 protected:
  CUpdateResultPage(int pageId, const wchar_t* imageKey);

 private:
  void InitContent() override;

  const wchar_t* m_imageKey;
};

class CUpdateNoNewVersionPage final : public CUpdateResultPage {
 public:
  CUpdateNoNewVersionPage() : CUpdateResultPage(7, L"IDI_UPDATE_NO_NEWVERSION") {}
};

class CGameModePage final : public CSimplePlexaUIPage {
 public:
  CGameModePage() : CSimplePlexaUIPage({6, L"GameModePage.xml", L"IDS_GAME_MODE_OK"}) {}
};
