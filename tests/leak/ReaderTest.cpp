/*
 * Checks when CLeakLogReader opens a log, when it yields records and when it deletes the file.
 * Files with different headers and bodies go through one reader, and CountRecords takes the list
 * and gives back the lock that comes with it. Just one of the cases, damage in a file of a later
 * version, may cost the file; read errors and writers must leave it in place.
 */
#include "host/log/MyLog.h"
#include "logs/leak/LeakLogReader.h"
#include "tests/support/LeakLogBytes.h"
#include "tests/support/ScopedImport.h"
#include "tests/support/Test.h"

namespace {

// Keeps "no list" apart from a list without records, which counts 0.
constexpr int kNoList = -1;

int CountRecords(CLeakLogReader& reader) {
  const LeakLogRecords* records = reader.GetRecords();
  if (!records) return kNoList;
  // The lock comes with a list; after a null result there is nothing to unlock.
  const ScopeExit unlock([&] { reader.Unlock(); });
  return static_cast<int>(records->size());
}

TEST(LeakLogReader, VersionsAndDamage) {
  OpenProgramLog();
  const std::string good = Bytes({}) + Bytes({}), damaged = good + Bytes({.end = "x"});
  const struct {
    const wchar_t* name;
    std::string file;
    BOOL opens;
    int records;
    bool deleted = false;
  } cases[] = {
      {L"first", LogHeader(1) + good, TRUE, 2},
      {L"short-header", LogHeader().substr(0, 99), FALSE, kNoList},
      {L"zero", LogHeader(0) + good, FALSE, kNoList},
      {L"negative", LogHeader(-1) + good, FALSE, kNoList},
      {L"first-unflagged", LogHeader(1, 0) + good, FALSE, kNoList},
      {L"first-bare", LogHeader(1), FALSE, kNoList},
      {L"first-damaged", LogHeader(1) + damaged, FALSE, kNoList},
      {L"later-unflagged", LogHeader(7, 0) + good, TRUE, 2},
      {L"later-bare", LogHeader(), TRUE, kNoList},
      {L"later-six-bytes", LogHeader() + "123456", TRUE, 0},
      {L"later-damaged", LogHeader() + damaged, TRUE, kNoList, true},
  };
  // One reader serves all the cases, so a failed Open must also not leave the list of the file
  // before it.
  CLeakLogReader reader;
  for (const auto& [name, file, opens, records, deleted] : cases) {
    SCOPED_TRACE(CString(name));
    const CString path = WorkPath(name);
    WriteTestFile(path, file);
    EXPECT_EQ(reader.Open(path), opens);
    EXPECT_EQ(CountRecords(reader), records);
    EXPECT_EQ(!PathFileExistsW(path), deleted);
    EXPECT_EQ(ReadProgramLog().Find(L"[漏洞防御日志]删除文件" + path + L", ErrorCode:0") > 0,
              deleted);
  }
  EXPECT_FALSE(reader.Open(L""));
  EXPECT_FALSE(reader.Open(WorkPath(L"missing")));
}

TEST(LeakLogReader, AReadErrorOrAWriterIsNoReasonToDelete) {
  OpenProgramLog();
  const CString path = WorkPath(L"unreadable");
  WriteTestFile(path, LogHeader() + Bytes({}));
  CLeakLogReader reader;
  ASSERT_TRUE(reader.Open(path));
  {
    struct BadSector {
      static BOOL WINAPI Read(HANDLE, void*, DWORD, DWORD*, OVERLAPPED*) {
        SetLastError(ERROR_CRC);
        return FALSE;
      }
    };
    // Affects the reads inside this block alone; 23 in the logged line is ERROR_CRC.
    const ScopedImport badSector(&ReadFile, &BadSector::Read);
    EXPECT_EQ(CountRecords(reader), kNoList);
  }
  EXPECT_GT(ReadProgramLog().Find(L"[漏洞防御日志]读取文件" + path + L"失败, ErrorCode:23"), 0);
  {
    // Sharing deletion means that this handle would not prevent a deletion, so the file survives
    // by the reader's choice.
    const UniqueHandle writer =
        OpenFileHandle(path, GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_DELETE, OPEN_EXISTING);
    EXPECT_EQ(CountRecords(reader), kNoList);
  }
  // The same reader recovers without another Open once the writer has gone, which also proves that
  // the file is still there.
  EXPECT_EQ(CountRecords(reader), 1);
}

}  // namespace
