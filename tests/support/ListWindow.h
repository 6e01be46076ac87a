// A window of the main window's size that owns a list and keeps what the list tells it.
#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <tuple>

#include "platform/window/Window.h"
#include "ui/engine/Elements.h"
#include "ui/list/CommonList.h"

class ListWindow : public CWindowImpl<ListWindow>,
                   public IOperatorCallback,
                   public IListSelectItemCallback,
                   public IListPageUpdateCallback {
 public:
  DECLARE_WND_CLASS_EX(L"ListWindow", CS_DBLCLKS, -1)

  static constexpr RECT kListRect{10, 160, 890, 560};

  ListWindow();
  ~ListWindow() override;

  // Replaces `list`. The columns are "序号", "时间" and "路径", then the given ones.
  void MakeList(int style, const std::vector<ListColumn>& columns = {});
  // Refills the list with the rows from MakeRow(first) on.
  void Fill(int count, int first = 0);
  static ListRow MakeRow(int number);

  IplexaContainer* GetRoot() const { return m_content.root; }
  // `id` is looked for in that row, or in the whole window.
  template <class Interface = IplexaElement>
  CComPtr<Interface> Find(int id, std::optional<int> row = {}) const {
    return GetElementById<Interface>(row ? GetRow(*row).Get() : GetRoot(), id);
  }
  CComPtr<IplexaContainer> GetRow(int row) const;
  CComPtr<IplexaElement> GetCell(int row, int column) const;
  CComPtr<IplexaElement> GetHeaderCell(int column) const;
  // The first text of each row shown, joined by blanks.
  CString GetShownNumbers() const;

  std::unique_ptr<CCommonList> list;

  // What the list has said, in order.
  std::vector<std::tuple<UINT, WPARAM, ListRow>> checks;
  std::vector<std::pair<int, ListRow>> operations;
  std::vector<std::pair<UINT, LPARAM>> postedPages;
  std::vector<int> pages;
  int selections = 0;

  // Runs inside each message and callback, before its row is read, and gives its answer.
  std::function<HRESULT()> react = [] { return S_OK; };

 private:
  BOOL ProcessWindowMessage(HWND, UINT message, WPARAM wParam, LPARAM lParam,
                            LRESULT& result) override;
  HRESULT OnOperate(int code, const ListRow* row, CCommonList*) override;
  HRESULT OnListSelectItem() override;
  int OnPageUpdate(int page) override;

  PlexaWindowContent m_content;
  CComPtr<IplexaElement> m_frame;
};
