#include "ui/list/Paging.h"

#include <algorithm>

int CountPages(int rows, int pageSize) {
  if (rows <= 0) return 0;
  return pageSize > 0 ? (rows - 1) / pageSize + 1 : 1;
}

int GroupStart(int page) {
  return std::max(page - 1, 0) / kPagesPerGroup * kPagesPerGroup + 1;
}

RowRange RowsOfPage(int page, int rows, int pageSize) {
  if (page < 1 || page > CountPages(rows, pageSize)) return {};
  if (pageSize <= 0) return {0, rows};
  const int first = (page - 1) * pageSize;
  return {first, first + std::min(pageSize, rows - first)};
}

std::optional<int> TargetPage(PageControl control, int current, int pages) {
  if (pages < 1) return std::nullopt;
  const int group = GroupStart(current);
  const int lastGroup = GroupStart(pages);
  switch (control) {
    case PageControl::kFirstGroup:
      if (group > 1) return 1;
      break;
    case PageControl::kPreviousGroup:
      if (group > 1) return std::min(group - kPagesPerGroup, lastGroup);
      break;
    case PageControl::kNextGroup:
      if (group < lastGroup) return group + kPagesPerGroup;
      break;
    case PageControl::kLastGroup:
      if (group < lastGroup) return lastGroup;
      break;
    default:
      const int label = static_cast<int>(control) - static_cast<int>(PageControl::kLabel1);
      if (label <= pages - group) return group + label;
  }
  return std::nullopt;
}

bool IsControlEnabled(PageControl control, int current, int pages) {
  const bool onward = control == PageControl::kNextGroup || control == PageControl::kLastGroup;
  const int first = GroupStart(current);
  const int last = first + kPagesPerGroup - 1;
  // The group's first page offers them, and leads on from there.
  if (onward && first > 1 && current + kPagesPerGroup - 1 == pages) return false;
  if (TargetPage(control, current, pages)) return true;
  return onward && first > 1 && last == pages && current != first && current != last;
}
