// The alarm view and the audit-log view: one source's records at a time, a page of them in its
// list. UI thread only; its two threads post what they find, and never wait for it.
#pragma once

#include <memory>
#include <optional>
#include <vector>

#include "host/Lifetime.h"
#include "host/Rights.h"
#include "logs/ChangeWatcher.h"
#include "logs/PageWorker.h"
#include "logs/RealLogData.h"
#include "ui/controls/Ctrl.h"
#include "ui/engine/Elements.h"
#include "ui/engine/Events.h"

enum class LogViewKind { kAlarms, kLogs };

constexpr wchar_t kCaptionAlarms[] = L"实时报警";
constexpr wchar_t kCaptionLogs[] = L"日志审计";

// The buttons that act on the checked rows. A source shows those that it uses.
constexpr int kIdAddCheckedButton = 10033;
constexpr int kIdAllowReadButton = 10034;
constexpr int kIdAllowReadWriteButton = 10035;

// To the right of a source's filter.
constexpr RECT kPeriodComboRect = {430, 125, 520, 150};

class CRealLogCtrl final : public CPlexaEventSink,
                           public ICtrl,
                           public ISelectCallback,
                           public IOperatorCallback,
                           public IListPageUpdateCallback {
 public:
  // For OnPageUpdate, in place of a page: count again and show the first page.
  static constexpr int kUserQuery = -1;
  static constexpr int kRefresh = -2;

  // Without a database the lists stay empty.
  explicit CRealLogCtrl(LogViewKind kind,
                        std::shared_ptr<LogDatabase> database = LogDatabase::Load());
  ~CRealLogCtrl() override;

  void Create(CComPtr<IplexaContainer> element) override;
  void Show(BOOL show) override;
  void ApplyUserRights() override;

  int OnSelect(const CString& text, UINT_PTR cookie, CSimpleCombox* combo) override;
  HRESULT OnOperate(int code, const ListRow* row, CCommonList* list) override;
  int OnPageUpdate(int page) override;
  void OnLeakLogChanged();

  // For the sources.
  LogViewKind GetKind() const { return m_kind; }
  BOOL IsShown() const { return m_bShown; }
  CRealLogData* GetCurrentSource() const { return m_pSource; }
  IplexaContainer* GetPageElement() const { return m_spPage; }
  CComPtr<IplexaElement> FindElement(int id) const { return GetElementById(m_spPage, id); }
  // Without the white space around it.
  CString GetSearchText() const { return GetEditText(m_spSearchEdit).Trim(); }
  // How far back the log view looks; nothing for all records. The alarm view has neither.
  std::optional<int> GetPeriodSeconds() const;
  CSimpleCombox* GetPeriodCombo() const { return m_pPeriodCombo.get(); }

  // Ask both after a modal loop: the program may have closed, or the idle lock sent the user away.
  Lifetime::Token GetLifetimeToken() const { return m_lifetime.GetToken(); }
  bool IsLocked() const;
  // Whether an action that needs the right may run now.
  bool MayAct(Right right) const;

  // Given by the page, and not owned. The data manager may be null.
  ILocalDataMgr* m_pLocalDataMgr = nullptr;
  IMainWindow* m_pMainWindow = nullptr;

 private:
  UINT OnElementEvent(UINT message, WPARAM wParam, LPARAM lParam, IDispatch* sender) override;
  UINT OnElementClick(int id, IDispatch* sender) override;
  UINT OnClickExport();

  std::unique_ptr<CSimpleCombox> CreateCombo(const RECT& rect, const std::vector<CString>& items);
  void SelectTab(CRealLogData& source, bool reset);
  bool SetPeriodByText(const CString& text);

  void RunUserQuery();
  void OnRecordsChanged();
  void FetchPage(PageFetch::Cause cause, int page);
  void OnPageFetched(const PageFetch& fetch);
  void AbortFetch();

  const LogViewKind m_kind;
  const std::shared_ptr<LogDatabase> m_pDatabase;

  CComPtr<IplexaContainer> m_spPage;
  CComPtr<IplexaEdit> m_spSearchEdit;
  std::unique_ptr<CSimpleCombox> m_pTabCombo;
  std::unique_ptr<CSimpleCombox> m_pPeriodCombo;
  CAtlAdviser m_adviser;

  std::vector<std::unique_ptr<CRealLogData>> m_sources;  // In the order of their tabs.
  CRealLogData* m_pSource = nullptr;                     // Null until the view is first shown.
  size_t m_periodIndex = 0;
  BOOL m_bShown = FALSE;

  std::optional<LogQuery> m_query;      // The last one counted; pages and exports are of this.
  std::shared_ptr<PageFetch> m_pFetch;  // The one whose rows are wanted, while it runs.
  bool m_bRefreshDue = false;           // The records changed while it ran.

  // Last, so that the threads end before the sources close their events.
  CPageWorker m_pageWorker;
  CChangeWatcher m_watcher{[this] { OnRecordsChanged(); }};
  Lifetime m_lifetime;
};
