// The paging controls under a list. UI thread only.
//
// For a new result the owner calls Reset, sets m_nTotal and calls UpdateButtons.
#pragma once

#include <vector>

#include "ui/engine/Events.h"
#include "ui/list/ListTypes.h"
#include "ui/list/Paging.h"

// The values of CListFooter::m_nNotifyMode. Each but the first also empties the list's row store.
enum ListNotifyMode : int {
  kNotifyNothing = 0,
  kNotifyImported = 1,  // UM_LIST_PAGE_CHANGED; what tells these two apart is the owner's affair.
  kNotifyLibrary = 2,
  kNotifyAlternate = 3,  // UM_LIST_PAGE_CHANGED_ALT
};

class CListFooter final : public CPlexaEventSink {
 public:
  CListFooter() = default;
  CListFooter(CCommonList* list, IplexaContainer* host, int pageSize, const RECT& rect,
              BOOL localPaging, HWND notifyWindow);
  CListFooter(const CListFooter&) = delete;
  CListFooter& operator=(const CListFooter&) = delete;
  ~CListFooter();

  // Builds the controls, unless that is done already.
  BOOL Create();
  // Takes the controls down and forgets the list, which an owner's copy of the footer may outlive.
  void Destroy();

  // Back to page 1 of no total. The list's rows stay as they are.
  void Reset();
  // Brings the controls in line with m_nCurPage and m_nTotal; hides them when there are no rows.
  void UpdateButtons();
  void Show(BOOL show);
  int GetPageSize() const { return m_nPageSize; }

  IListPageUpdateCallback* m_pPageCallback = nullptr;
  int m_nCurPage = 1;
  int m_nTotal = 0;  // Of rows; with 0 or less, those in the list's row store count.
  int m_nNotifyMode = kNotifyNothing;

 private:
  UINT OnElementClick(int id, IDispatch* sender) override;
  void OnClick(PageControl control);
  void NotifyPageChanged();
  int GetTotal() const;
  void HighlightSelected();
  void Relayout();

  CCommonList* m_pList = nullptr;
  CComPtr<IplexaContainer> m_spHost;
  std::vector<CComPtr<IplexaElement>> m_children;  // From left to right.
  CComPtr<IplexaTheme> m_spCurrentTheme;
  CComPtr<IplexaTheme> m_spDefaultTheme;
  CAtlAdviser m_adviser;
  RECT m_rcList{};
  int m_nPageSize = 0;
  bool m_bLocalPaging = false;
  HWND m_hNotifyWnd = nullptr;
};
