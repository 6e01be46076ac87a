// The library manager's list: one page of the library or of an imported file, and its check boxes.
#include "ui/LiveRequests.h"
#include "whitelist/library/WhiteListLibManageDlg.h"

namespace {

// A row ends with two cells that are not shown: they name its entry to the data manager.
constexpr size_t kKey1Cell = 5;
constexpr size_t kKey2Cell = 6;

// The answers to UM_LIST_BEFORE_ACTION.
constexpr LRESULT kKeepBox = 0;
constexpr LRESULT kPutBoxBack = 1;

}  // namespace

void CWhiteListLibManageDlg::Search(const CString& text, bool fileName, bool extension,
                                    bool fullPath) {
  if (!m_pList || !MayAct(Right::kSignedIn)) return;
  m_searchText = text;
  SetSearchFields(fileName, extension, fullPath);
  ResetListAndFooter(LIST_KIND_LIBRARY);
  StoreCheck(nullptr, true);
  ShowFirstPage();
}

void CWhiteListLibManageDlg::SetSearchFields(bool fileName, bool extension, bool fullPath) {
  if (m_pDataMgr4) m_pDataMgr4->SetSearchFields(fileName, extension, fullPath);
}

CheckMarks& CWhiteListLibManageDlg::GetShownMarks() {
  return IsShown(LIST_KIND_IMPORTED) ? m_importedMarks : m_libraryMarks;
}

void CWhiteListLibManageDlg::ResetListAndFooter(int listKind) {
  m_pList->DeleteAllRows(TRUE);
  m_pList->UpdateCheckAllBox();
  m_pFooter->Reset();
  m_pFooter->m_nNotifyMode = listKind;
  m_pFooter->m_nTotal = 1;
  m_pFooter->UpdateButtons();
  m_pFooter->Show(TRUE);
}

int CWhiteListLibManageDlg::CountShownList() {
  if (IsShown(LIST_KIND_LIBRARY)) return m_dataMgr.QueryFileCount(m_searchText);
  return IsShown(LIST_KIND_IMPORTED) ? m_dataMgr.CountImportedItems(kAllItems) : 0;
}

void CWhiteListLibManageDlg::UpdateTotal() {
  m_pFooter->m_nTotal = CountShownList();
  m_pFooter->UpdateButtons();
  m_pFooter->Show(m_pFooter->m_nTotal > 0);
}

void CWhiteListLibManageDlg::ShowFirstPage() {
  m_pFooter->Reset();
  UpdateTotal();
  ShowPage(0);
}

void CWhiteListLibManageDlg::ShowPage(int page) {
  m_receiver.Discard();
  m_bPageStale = false;
  m_pList->m_bBusy = true;
  m_pList->DeleteAllRows(TRUE);
  m_pList->UpdateCheckAllBox();

  int answer = kTaskRefused;
  if (IsShown(LIST_KIND_LIBRARY)) {
    answer = m_dataMgr.EnumItems(m_receiver.Expect(), kPageSize, page, m_searchText, 0);
  } else if (IsShown(LIST_KIND_IMPORTED)) {
    answer = m_dataMgr.EnumImportedItems(m_receiver.Expect(), kPageSize, page, 0);
  }
  if (answer < 0) m_pList->m_bBusy = false;
}

ListRow CWhiteListLibManageDlg::MakeRow(int index, ICSFileItem& item) {
  auto* item3 = dynamic_cast<ICSFileItem3*>(&item);
  const bool marked = item3 && (item3->GetFlags() & ICSFileItem3::kFlagMarked);
  const bool trusted = item3 && item3->IsProcessTrusted();
  return {FormatText(marked ? L"S%d" : L"%d", index),
          item.GetFileName(),
          item.GetExtension(),
          item.GetFullPath(),
          trusted ? L"true" : L"false",
          KeyToCell(item.GetKey1()),
          KeyToCell(item.GetKey2())};
}

void CWhiteListLibManageDlg::OnPage(const PageReceiver::Page& page) {
  if (!m_pList) return;
  if (m_bPageStale) return ShowPageAgain();
  for (const auto& [cells, mark] : page) {
    m_pList->AddRow(cells, FALSE, GetShownMarks().IsChecked(mark));
  }
  m_pList->m_bBusy = false;
  if (!GetShownMarks().IsInverted()) m_pList->UpdateCheckAllBox();
  UpdateTotal();
  m_pList->Refresh();
}

LRESULT CWhiteListLibManageDlg::OnPageChanged(UINT, WPARAM, LPARAM page, BOOL&) {
  if (!m_pList || m_pList->IsBusy() || IsShown(kNotifyNothing) || !MayAct(Right::kSignedIn)) {
    return 0;
  }
  if (CountShownList() == 0) {
    Tell(L"扫描无内容！", kCaptionTip, MB_ICONINFORMATION);
  } else {
    ShowPage(static_cast<int>(page));
  }
  return 0;
}

LRESULT CWhiteListLibManageDlg::OnCheckChanged(UINT, WPARAM state, LPARAM request, BOOL&) {
  const auto row = LiveRequests<ListRow>::Find(request);
  if (!m_pList || !row) return 0;
  // The marks decide what the next apply removes. Behind the lock another program can post this,
  // and the user who signs in next would not see the change.
  const bool inUse = IsInUse();
  const wchar_t* refusal = GetBusyText(m_dataMgr.GetTaskState());
  if (inUse && !refusal) StoreCheck(row->empty() ? nullptr : &*row, state != 0);

  // The boxes must not lie about what an apply is going to do: a refused one has changed already,
  // and rows that are still on their way carry the marks from before.
  if (m_pList->IsBusy()) {
    m_bPageStale = true;
  } else if (refusal || !inUse) {
    ShowPageAgain();
  }
  if (refusal) Tell(refusal);
  return 0;
}

// Without a row: the check-all box.
void CWhiteListLibManageDlg::StoreCheck(const ListRow* row, bool checked) {
  if (IsShown(kNotifyNothing)) return;
  const bool imported = IsShown(LIST_KIND_IMPORTED);
  if (!row) {
    GetShownMarks().SetAll(checked);
    imported ? m_dataMgr.ResetImportedItemMarks(CheckMarks::kDefaultMark)
             : m_dataMgr.ResetItemMarks(CheckMarks::kDefaultMark);
  } else if (row->size() > kKey2Cell) {
    const CStringA key1 = CellToKey((*row)[kKey1Cell]);
    const CStringA key2 = CellToKey((*row)[kKey2Cell]);
    const int mark = GetShownMarks().MarkFor(checked);
    imported ? m_dataMgr.SetImportedItemMark(key1.c_str(), key2.c_str(), mark)
             : m_dataMgr.SetItemMark((*row)[kPathCell], key1.c_str(), key2.c_str(), mark);
  }
}

LRESULT CWhiteListLibManageDlg::OnProcessTrustClick(UINT, WPARAM state, LPARAM request, BOOL&) {
  if (!m_pList || !MayAct(Right::kWhiteList) || IsLibraryBusy()) return kPutBoxBack;
  if (IsShown(LIST_KIND_IMPORTED)) {
    Tell(L"现在是导入模式，请先显示白名单列表再操作！");
    return kPutBoxBack;
  }
  const auto cells = LiveRequests<ListRow>::Find(request);
  if (!m_pDataMgr4 || !cells || cells->size() <= kKey2Cell) return kPutBoxBack;

  const BOOL stored = m_pDataMgr4->SetProcessTrust(
      ToUtf8((*cells)[kPathCell]).c_str(), CellToKey((*cells)[kKey1Cell]).c_str(),
      CellToKey((*cells)[kKey2Cell]).c_str(), state != 0);
  return stored ? kKeepBox : kPutBoxBack;
}
