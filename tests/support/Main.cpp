// The entry of every test program. "--file=host/ActorTest.cpp" runs the tests of that file.
#include <malloc.h>

#include <algorithm>
#include <array>
#include <span>
#include <sstream>

#include "tests/support/Test.h"

namespace {

// What a freed block holds while the heap keeps it aside before using it again: Wine's heap with
// its checks on does so, as the debugging heap of Windows does.
constexpr DWORD kFreedFill = 0xFEEEFEEE;

struct Overwritten {
  const void* data = nullptr;
  size_t size = 0;
  std::array<std::pair<size_t, DWORD>, 8> words{};  // Offset and value.
  size_t count = 0;
};

// The freed blocks that were written to after they were freed, with what was written, which tells
// of the writer: a count, a flag, a pointer into some object. The heap is locked meanwhile, so
// nothing here may allocate.
size_t FindWritesAfterFree(HANDLE heap, std::span<Overwritten> found) {
  if (!HeapLock(heap)) return 0;
  size_t count = 0;
  PROCESS_HEAP_ENTRY entry{};
  while (count < found.size() && HeapWalk(heap, &entry)) {
    if (!(entry.wFlags & PROCESS_HEAP_ENTRY_BUSY)) continue;
    const std::span words(static_cast<const DWORD*>(entry.lpData), entry.cbData / sizeof(DWORD));
    const auto filled = static_cast<size_t>(std::ranges::count(words, kFreedFill));
    // A block in use that happens to hold the fill is not mostly made of it.
    if (filled == words.size() || filled * 2 < words.size()) continue;

    Overwritten& block = found[count++];
    block = {entry.lpData, entry.cbData};
    for (size_t index = 0; index < words.size() && block.count < block.words.size(); ++index) {
      if (words[index] != kFreedFill)
        block.words[block.count++] = {index * sizeof(DWORD), words[index]};
    }
  }
  HeapUnlock(heap);
  return count;
}

}  // namespace

std::string DescribeWritesAfterFree(HANDLE heap) {
  std::array<Overwritten, 4> found;
  std::ostringstream text;
  text << std::hex << std::uppercase;
  for (const Overwritten& block : std::span(found).first(FindWritesAfterFree(heap, found))) {
    text << "\nfreed block " << block.data << " of 0x" << block.size << " bytes, written at";
    for (const auto& [offset, value] : std::span(block.words).first(block.count)) {
      text << " +0x" << offset << ": " << value;
    }
  }
  return text.str();
}

namespace {

// Without this a write past a block or into a freed one would go unnoticed.
class HeapCheck : public testing::EmptyTestEventListener {
  void OnTestEnd(const testing::TestInfo&) override {
    EXPECT_EQ(_heapchk(), _HEAPOK)
        << "the heap is damaged"
        << DescribeWritesAfterFree(reinterpret_cast<HANDLE>(_get_heap_handle()));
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
  const bool narrowed = GTEST_FLAG_GET(filter) != "*";
  constexpr std::string_view kFileOption = "--file=";
  const std::string option = argc > 1 ? ToUtf8(argv[1]) : "";
  if (option.starts_with(kFileOption)) SelectFile(option.substr(kFileOption.size()));
  testing::UnitTest::GetInstance()->listeners().Append(new HeapCheck);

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
