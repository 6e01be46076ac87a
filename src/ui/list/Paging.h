// The sums behind a list's footer. Pages count from 1, and are offered in groups of five.
#pragma once

#include <optional>

constexpr int kPagesPerGroup = 5;

// A page size below 1 means no limit: all rows are on one page.
int CountPages(int rows, int pageSize);

// The first page of the group that holds `page`.
int GroupStart(int page);

// The rows of one page, as indices from `first` up to but without `end`.
struct RowRange {
  int first = 0;
  int end = 0;
  bool operator==(const RowRange&) const = default;
};
RowRange RowsOfPage(int page, int rows, int pageSize);

// The footer's controls, from left to right.
enum class PageControl {
  kFirstGroup,
  kPreviousGroup,
  kLabel1,
  kLabel2,
  kLabel3,
  kLabel4,
  kLabel5,
  kNextGroup,
  kLastGroup,
};

// The page that a control leads to; none for a control that is to be disabled. A move to another
// group leads to that group's first page. `current` may lie beyond a list that has shrunk.
std::optional<int> TargetPage(PageControl control, int current, int pages);

// Whether the footer offers the control: whatever leads to a page, and, as the footer has always
// done, the moves onward from the middle pages of a full last group, where they lead nowhere; but
// not the moves onward from the page four before the last, past the first group. Beyond a list
// that has shrunk, only what leads to a page.
bool IsControlEnabled(PageControl control, int current, int pages);
