// What a list has besides its rows: the frame, the body and the header.
#include "ui/engine/AppendElement.h"
#include "ui/engine/Elements.h"
#include "ui/engine/Resources.h"
#include "ui/list/CommonListRow.h"

namespace {

constexpr int kHeaderHeight = 25;
constexpr int kDefaultColumnWidth = 60;
constexpr int kDividerWidth = 2;
constexpr int kDividerLength = 15;
constexpr int kDividerTop = 4;

// What a title needs besides the width of its text.
constexpr int kLabelSlack = 3;
constexpr int kCheckBoxSlack = 22;

}  // namespace

BOOL CCommonList::Create(IplexaContainer* parent, const RECT* rect, int style) {
  if (!rect || m_spFrame) return FALSE;
  m_spParent = parent;
  m_rcList = *rect;
  m_nStyle = style;
  m_spFrame = AppendElement<IplexaPanel>(parent, kDefaultStyle, m_rcList);
  if (!m_spFrame) return FALSE;
  m_spFrame->ModifyStyle(kStyleBorder, 0);
  LoadImages();

  const bool hasHeader = style & kListHeader;
  if (!hasHeader) {
    m_nContentInset = 0;
    m_nCellWidth = m_rcList.right - m_rcList.left;
  }
  if (CreateBody() && (!hasHeader || CreateHeader())) return TRUE;
  DestroyElements();
  return FALSE;
}

void CCommonList::LoadImages() {
  for (const wchar_t* key :
       {L"IDI_PIC_LINE", L"IDI_SPLITTER_BG", L"IDI_CHECKBOX", L"IDI_PIC_DELETE", L"IDI_PIC_DETAILS",
        L"IDI_PIC_EXPORT", L"IDI_PIC_ADDTO_WHITE_LIST", L"IDI_PIC_DEV_READ",
        L"IDI_PIC_DEV_READ_WRITE", L"IDI_PIC_SORT"}) {
    m_images[key] = GetResourceImage(key);
  }
}

BOOL CCommonList::CreateBody() {
  RECT rect = m_rcList;
  if (m_nStyle & kListHeader) rect.top += kHeaderHeight;
  m_spBody = AppendElement<IplexaList>(m_spFrame, kDefaultStyle, rect);
  if (!m_spBody) return FALSE;
  m_headerAdviser.Advise(m_spBody, this);
  m_spBody->ModifyStyle(kStyleBorder, 0);
  m_spBody->ModifyStyleEx(0, kListHorizontalScroll);
  m_spBody->SetFlags(kAnchorAll);
  m_spBody->SetSortCallback(&m_sorter);
  return TRUE;
}

BOOL CCommonList::CreateHeader() {
  const RECT rect{m_rcList.left + 1, m_rcList.top, m_rcList.right - 1,
                  m_rcList.top + kHeaderHeight};
  m_spHeader = AppendElement<IplexaSplitter>(m_spFrame, L"splitter_log", rect);
  if (!m_spHeader) return FALSE;
  m_nHeaderRight = rect.left;
  m_spHeader->ModifyStyle(kStyleBorder, 0);
  m_spHeader->ModifyStyleEx(kHeaderColumns, 0);
  m_spHeader->SetDefaultColumnWidth(kDefaultColumnWidth);
  m_spHeader->SetLineWidth(kDividerWidth);
  m_spHeader->SetLineMetrics(kDividerLength, kDividerTop);
  m_spBody->SetHeader(m_spHeader);
  m_spHeader->ResetColumns();
  m_spHeader->BeginColumn();
  m_spHeader->SetLineImage(m_images[L"IDI_PIC_LINE"]);
  m_spHeader->SetBackgroundImage(m_images[L"IDI_SPLITTER_BG"]);
  return TRUE;
}

void CCommonList::DestroyElements() {
  m_headerAdviser.UnadviseAll();
  if (m_pFooter) m_pFooter->Destroy();
  if (m_spHeader) m_spHeader->SetRedraw(FALSE);
  if (m_spBody) {
    m_spBody->SetRedraw(FALSE);
    m_spBody->SetSortCallback(nullptr);
  }
  DeleteAllRows(TRUE);
  if (m_spFrame) {
    m_spFrame->RemoveAllChildren();
    m_spParent->RemoveChild(m_spFrame);
  }
  m_spHeader.Release();
  m_spBody.Release();
  m_spFrame.Release();
}

BOOL CCommonList::SetHeader(const ListHeader& titles, BOOL relayout) {
  if (!m_spHeader) return FALSE;
  for (const auto& [title, width] : titles)
    AddHeaderCell(width, title);
  if (relayout) m_spHeader->LayoutColumns();
  return TRUE;
}

BOOL CCommonList::SetColumns(const ListHeader& titles, const std::vector<ListColumn>& columns) {
  if (!SetHeader(titles, FALSE)) return FALSE;
  m_columns = columns;
  for (const ListColumn& column : columns)
    AddHeaderCell(column.width, column.title);
  m_spHeader->LayoutColumns();
  return TRUE;
}

BOOL CCommonList::AddColumn(const ListHeader& titles, const ListColumn& column) {
  if (!SetHeader(titles, FALSE)) return FALSE;
  m_columns.push_back(column);
  return SetHeader({{column.title, column.width}}, TRUE);
}

BOOL CCommonList::SetHeaderEqualWidths(const std::vector<CString>& titles) {
  ListHeader header;
  for (const CString& title : titles) {
    header.emplace_back(title, (m_rcList.right - m_rcList.left) / static_cast<int>(titles.size()));
  }
  return SetHeader(header, TRUE);
}

CString CCommonList::GetColumnTitle(int column) const {
  return GetElementText(GetChildElement(GetChildElement(m_spHeader, column), 0));
}

void CCommonList::AddHeaderCell(int width, const CString& title) {
  RECT rect = GetElementRect(m_spHeader);
  rect.left = m_nHeaderRight;
  rect.right = m_nHeaderRight + width;
  m_spHeader->BeginColumn();
  const auto cell = AppendElement<IplexaPanel>(m_spHeader, L"default", rect);
  if (!cell) return;
  m_spHeader->SetColumnCell(0, m_nColumnCount++, cell);
  m_nHeaderRight = rect.right;
  cell->SetFlags(kAnchorLeft | kAnchorRight);
  cell->ModifyStyle(kStyleTransparent, 0);

  rect.left += m_nContentInset;
  const int titleWidth = AddHeaderTitle(cell, rect, title);
  const bool onlyHoldsCheckBoxes = m_nColumnCount == 1 && CString(title).Trim().IsEmpty();
  if ((m_nStyle & kListSortButtons) && !onlyHoldsCheckBoxes) {
    const int left = rect.left + titleWidth;
    AddSortButton(cell, {left, rect.top, left + kIconSize, rect.bottom});
  }
}

// Returns the width that the title takes.
int CCommonList::AddHeaderTitle(IplexaContainer* cell, const RECT& content, const CString& title) {
  if (m_nColumnCount == 1 && (m_nStyle & kListCheckBoxes)) {
    m_spCheckAll = AppendCheckBox(cell, content, kIdCheckAll, m_headerAdviser);
    SetElementText(m_spCheckAll, title);
    return MeasureTextWidth(m_spCheckAll, title) + kCheckBoxSlack;
  }
  const auto label = AppendElement<Iplexa>(cell, kDefaultStyle, content);
  if (!label) return 0;
  label->SetFlags(kAnchorLeft | kAnchorTop);
  label->ModifyStyleEx(kTextCenterVertically, 0);
  SetElementText(label, title);
  return MeasureTextWidth(label, title) + kLabelSlack;
}

void CCommonList::AddSortButton(IplexaContainer* cell, const RECT& rect) {
  const auto button = AppendElement<IplexaButton>(cell, kDefaultStyle, rect);
  if (!button) return;
  button->SetImage(m_images[L"IDI_PIC_SORT"]);
  button->SetKind(kCheckBox);
  button->SetCursor(LoadCursorW(nullptr, IDC_HAND));
  button->SetId(kIdSortButton);
  button->SetCheck(kIndeterminate);
  m_headerAdviser.Advise(button, this);
  m_sortButtons.emplace_back(button, m_nColumnCount - 1);
}
