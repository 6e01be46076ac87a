// Run by CorpusTest.sh.
#include "tests/leak/ParserProperties.h"
#include "tests/support/Test.h"

TEST(LeakLogCorpus, EveryInputParsesSoundlyWhereverItIsCut) {
  WIN32_FIND_DATAW found;
  const HANDLE first = FindFirstFileW(WorkPath(L"corpus\\*.bin"), &found);
  ASSERT_NE(first, INVALID_HANDLE_VALUE);
  const Unique<HANDLE, &FindClose> search(first);
  do {
    const std::string bytes = ReadWholeFile(WorkPath(L"corpus\\") + found.cFileName).value();
    // Both ends count: a file of three bytes is parsed four times, at lengths 0 to 3, so the empty
    // input and the whole file are covered too.
    for (size_t size = 0; size <= bytes.size(); ++size) {
      ASSERT_TRUE(ParsesSoundly({bytes.data(), size})) << CString(found.cFileName) << size;
    }
  } while (FindNextFileW(first, &found));
}
