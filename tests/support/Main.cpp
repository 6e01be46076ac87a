// The entry of every test program. "--file=host/ActorTest.cpp" runs the tests of that file.
#include <malloc.h>

#include "tests/support/HeapCheck.h"
#include "tests/support/StoppedExceptions.h"
#include "tests/support/Test.h"

namespace {

// Without this a write past a block or into a freed one would go unnoticed.
class HeapCheck : public testing::EmptyTestEventListener {
  void OnTestEnd(const testing::TestInfo&) override {
    std::string written;
    EXPECT_EQ(CheckHeap(written), _HEAPOK) << "the heap is damaged" << written;
  }
};

// Narrows the filter in force to one file by excluding the tests of all others.
void SelectFile(const std::string& file) {
  std::string filter = GTEST_FLAG_GET(filter);
  filter += filter.find('-') == std::string::npos ? "-" : ":";
  const testing::UnitTest& all = *testing::UnitTest::GetInstance();
  for (int suite = 0; suite < all.total_test_suite_count(); ++suite) {
    for (int index = 0; index < all.GetTestSuite(suite)->total_test_count(); ++index) {
      const testing::TestInfo& test = *all.GetTestSuite(suite)->GetTestInfo(index);
      if (std::string_view(test.file()).ends_with("/tests/" + file)) continue;
      filter += std::string(test.test_suite_name()) + "." + test.name() + ":";
    }
  }
  GTEST_FLAG_SET(filter, filter);
}

}  // namespace

int wmain(int argc, wchar_t** argv) {
  testing::InitGoogleTest(&argc, argv);
  GuardHeapChecks();
  const bool narrowed = GTEST_FLAG_GET(filter) != "*";
  constexpr std::string_view kFileOption = "--file=";
  const std::string option = argc > 1 ? ToUtf8(argv[1]) : "";
  if (option.starts_with(kFileOption)) SelectFile(option.substr(kFileOption.size()));
  testing::UnitTest::GetInstance()->listeners().Append(new HeapCheck);
  CheckStoppedExceptions();

  CoInitialize(nullptr);
  LoadLibraryW(Installed(L"VuravoraDI.dll"));
  const int failed = RUN_ALL_TESTS();
  const bool ranNone = !narrowed && testing::UnitTest::GetInstance()->test_to_run_count() == 0;
  // Ends as the product's process does, where the system ends the other threads before anything is
  // torn down. The product's objects live in this program, and a return would destroy them while
  // threads that nobody waits for at the exit, such as the tips' poll, may still be using them.
  fflush(nullptr);
  ExitProcess(failed || ranNone);
}
