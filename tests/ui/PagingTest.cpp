#include "ui/list/Paging.h"

#include "tests/support/Test.h"

namespace {

constexpr int kPageSize = 100;

std::set<int> ReachableFrom(int current, int pages) {
  std::set<int> reached;
  std::vector<int> open{current};
  while (!open.empty()) {
    const int page = open.back();
    open.pop_back();
    for (int control = 0; control <= static_cast<int>(PageControl::kLastGroup); ++control) {
      const auto target = TargetPage(static_cast<PageControl>(control), page, pages);
      if (!IsControlEnabled(static_cast<PageControl>(control), page, pages)) continue;
      if (target && reached.insert(*target).second) open.push_back(*target);
    }
  }
  return reached;
}

TEST(Paging, EveryPageAndNoOtherIsReachedFromAnywhere) {
  for (int total = 0; total <= 3000; ++total) {
    const int pages = CountPages(total, kPageSize);
    std::set<int> all;
    for (int row = 0; row < total; row += kPageSize)
      all.insert(row / kPageSize + 1);
    // Also from pages that a shrunken list no longer has.
    for (int current = 1; current <= pages + 12; ++current) {
      ASSERT_EQ(ReachableFrom(current, pages), all) << total << " rows, on page " << current;
    }
  }
}

TEST(Paging, ControlsLeadWhereTheySay) {
  using enum PageControl;
  const struct {
    PageControl control;
    int current, pages;
    std::optional<int> target;
  } cases[] = {
      {kNextGroup, 1, 5, {}},   {kNextGroup, 3, 6, 6},      {kNextGroup, 7, 11, 11},
      {kNextGroup, 6, 10, {}},  {kLastGroup, 7, 11, 11},    {kLastGroup, 1, 10, 6},
      {kLastGroup, 11, 15, {}}, {kPreviousGroup, 5, 9, {}}, {kPreviousGroup, 13, 20, 6},
      {kFirstGroup, 2, 20, {}}, {kFirstGroup, 13, 20, 1},   {kLabel3, 7, 11, 8},
      {kLabel2, 11, 11, {}},    {kLabel4, 1, 3, {}},        {kLabel5, INT_MAX, INT_MAX, {}},
  };
  for (const auto& [control, current, pages, target] : cases) {
    EXPECT_EQ(TargetPage(control, current, pages), target)
        << static_cast<int>(control) << " on page " << current << " of " << pages;
  }
}

// Labels 1 to 5, then first, previous, next and last.
TEST(Paging, ControlsAreOfferedOnEachGroup) {
  using enum PageControl;
  const auto offered = [](int current, int pages) {
    std::string states;
    for (const PageControl control : {kLabel1, kLabel2, kLabel3, kLabel4, kLabel5, kFirstGroup,
                                      kPreviousGroup, kNextGroup, kLastGroup}) {
      states += IsControlEnabled(control, current, pages) ? '+' : '-';
    }
    return states;
  };
  const struct {
    int current, pages;
    const char* states;
  } cases[] = {
      {1, 3, "+++-- ----"},   {2, 5, "+++++ ----"},  {3, 11, "+++++ --++"}, {6, 11, "+++++ ++++"},
      {11, 11, "+---- ++--"}, {6, 10, "+++++ ++--"}, {8, 10, "+++++ ++++"}, {10, 10, "+++++ ++--"},
      {8, 12, "+++++ ++--"},  {7, 12, "+++++ ++++"}, {13, 7, "----- ++--"}, {4, 3, "+++-- ----"},
      {7, 11, "+++++ ++--"},  {9, 13, "+++++ ++--"}, {2, 6, "+++++ --++"},
  };
  for (const auto& [current, pages, states] : cases) {
    std::string expected = states;
    std::erase(expected, ' ');
    EXPECT_EQ(offered(current, pages), expected) << "page " << current << " of " << pages;
  }
}

TEST(Paging, RowsOfAPage) {
  EXPECT_EQ(RowsOfPage(3, 250, 100), (RowRange{200, 250}));
  EXPECT_EQ(RowsOfPage(2, 200, 100), (RowRange{100, 200}));
  EXPECT_EQ(RowsOfPage(3, 200, 100), RowRange{});
  EXPECT_EQ(RowsOfPage(1, 250, 0), (RowRange{0, 250}));
  EXPECT_EQ(RowsOfPage(CountPages(INT_MAX, 100), INT_MAX, 100).end, INT_MAX);
}

}  // namespace
