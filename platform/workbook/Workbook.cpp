#include "platform/workbook/Workbook.h"

#include <algorithm>
#include <string>

#include "platform/window/Boundary.h"
#include "platform/window/DraftFile.h"
#include "platform/workbook/CompoundFile.h"
#include "platform/workbook/WorkbookStream.h"

namespace {

bool IsSurrogate(wchar_t unit) {
  return IS_HIGH_SURROGATE(unit) || IS_LOW_SURROGATE(unit);
}

std::wstring_view CutToCell(std::wstring_view text) {
  constexpr size_t kMax = CWorksheet::kMaxTextLength;
  if (text.size() <= kMax) return text;
  return text.substr(0, IS_SURROGATE_PAIR(text[kMax - 1], text[kMax]) ? kMax - 1 : kMax);
}

std::wstring ReplaceLoneSurrogates(std::wstring text) {
  for (size_t at = 0; at < text.size(); ++at) {
    if (IS_SURROGATE_PAIR(text[at], text[at + 1])) {
      ++at;
    } else if (IsSurrogate(text[at])) {
      text[at] = L'\xFFFD';
    }
  }
  return text;
}

uint32_t InternCellText(CTextPool& texts, std::wstring_view text) {
  text = CutToCell(text);
  if (std::ranges::none_of(text, IsSurrogate)) return texts.Intern(text);
  return texts.Intern(ReplaceLoneSurrogates(std::wstring(text)));
}

int GetOrder(const CWorksheet::Cell& cell) {
  return cell.row * CWorksheet::kMaxColumns + cell.column;
}

}  // namespace

bool CWorksheet::SetText(int row, int column, const wchar_t* text) {
  if (row < 0 || row >= kMaxRows || column < 0 || column >= kMaxColumns) return false;
  if (!text) text = L"NULL";

  Cell cell{static_cast<uint16_t>(row), static_cast<uint16_t>(column), 0};
  auto place = m_cells.end();
  if (!m_cells.empty() && GetOrder(cell) <= GetOrder(m_cells.back())) {
    place = std::ranges::lower_bound(m_cells, GetOrder(cell), {}, GetOrder);
    if (GetOrder(*place) == GetOrder(cell)) place = m_cells.erase(place);
  }
  if (*text) {
    cell.text = InternCellText(m_texts, text);
    m_cells.insert(place, cell);
  }
  return true;
}

bool CWorkbook::Save(const wchar_t* path) const {
  // A large export may not fit in memory; the caller tells the user it was not saved.
  return CatchExpected<std::bad_alloc>(false, [&] {
    CDraftFile draft(path);
    if (!draft.GetHandle()) return false;

    CCompoundFileWriter file(draft.GetHandle());
    WriteWorkbookStream(file, m_texts, m_sheets);
    return file.Finish(L"Workbook") && draft.Commit();
  });
}
