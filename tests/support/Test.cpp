/*
 * Waits while dispatching messages, changes files and puts them back, runs child processes and
 * captures their output, and reruns a test in a process of its own. File writes and
 * ChildProcess::Wait go through WaitUntil, so window procedures of the calling thread can run
 * before they return. A child writes its output to a file in the work folder, from which GetOutput
 * reads it at any time.
 */
#include "tests/support/Test.h"

#include <shlobj.h>

#include "standins/common/Standin.h"

namespace {

constexpr wchar_t kFreshProcessVariable[] = L"MARVOLT_TEST_FRESH_PROCESS";
constexpr DWORD kPollMs = 10;

}  // namespace

void PrintTo(const CString& text, std::ostream* out) {
  *out << '"' << text << '"';
}

std::ostream& operator<<(std::ostream& out, const CString& text) {
  return out << ToUtf8(text);
}

bool WaitUntil(const std::function<bool()>& condition, DWORD timeoutMs) {
  for (const DWORD start = GetTickCount();;) {
    PumpPendingMessages();
    if (condition()) return true;
    // Unsigned subtraction stays right when the tick count wraps: from 0xFFFFFFF0 to 0x10 is 32
    // ms. The condition is tested before the time, so it gets one look even with a timeout of 0.
    if (GetTickCount() - start > timeoutMs) return false;
    // With no handles to wait for, this sleeps until a message arrives or kPollMs has passed, for
    // conditions that no message announces.
    MsgWaitForMultipleObjects(0, nullptr, FALSE, kPollMs, QS_ALLINPUT);
  }
}

void PumpPendingMessages() {
  for (MSG message; PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE);) {
    TranslateMessage(&message);
    DispatchMessageW(&message);
  }
}

bool DelegatedToFreshProcess() {
  // Without a buffer the call returns the size needed, 2 for "1" and its terminator, and 0 when
  // the variable is not set. If it is set, this is the child, which must run the test's body and
  // not start another child.
  if (GetEnvironmentVariableW(kFreshProcessVariable, nullptr, 0) > 0) return false;

  const testing::TestInfo& test = *testing::UnitTest::GetInstance()->current_test_info();
  // The child inherits the variable when it is created. It is removed right after that, or the
  // next test here would take this process for the fresh one.
  SetEnvironmentVariableW(kFreshProcessVariable, L"1");
  ChildProcess child(GetModulePath(nullptr),
                     FormatText(L"--gtest_filter=%hs.%hs", test.test_suite_name(), test.name()));
  SetEnvironmentVariableW(kFreshProcessVariable, nullptr);
  // INFINITE is the largest DWORD, which the elapsed time in WaitUntil cannot exceed, so this
  // waits until the child ends.
  const int exitCode = child.Wait(INFINITE);
  EXPECT_EQ(exitCode, 0) << child.GetOutput();
  return true;
}

CString Installed(const wchar_t* relative) {
  // Asked for at the first call; later calls reuse the answer.
  static const CString folder = GetInstalledPath(nullptr);
  return CombinePath(folder, relative);
}

CString WorkPath(const wchar_t* relative) {
  return CombinePath(L"C:\\work", relative);
}

void WriteTestFile(const CString& path, std::string_view bytes) {
  SHCreateDirectoryExW(nullptr, GetParentPath(path), nullptr);
  // A program that has just been told to end may still hold the file.
  EXPECT_TRUE(WaitUntil([&] { return ReplaceWholeFile(path, bytes); })) << path;
}

void WriteEndlessFile(const CString& path) {
  WriteTestFile(path, "");
  const UniqueHandle file = OpenFileHandle(path, GENERIC_WRITE, 0, OPEN_EXISTING);
  // The upper half of the offset: 256 times 4 GB is a terabyte, and the byte written there sets
  // the file's length.
  LONG high = 256;
  SetFilePointer(file.get(), 0, &high, FILE_BEGIN);
  EXPECT_TRUE(WriteAll(file.get(), "x")) << path;
}

// The old content is read in the initializer list, before the body touches the file. No value
// means that there was nothing to read, and the destructor then deletes the file.
ScopedFile::ScopedFile(const CString& path, const std::optional<std::string>& content)
    : m_path(path), m_original(ReadWholeFile(path)) {
  if (content) {
    WriteTestFile(path, *content);
  } else if (m_original) {
    EXPECT_TRUE(WaitUntil([&] { return DeleteFileW(path); })) << path;
  }
}

ScopedFile::~ScopedFile() {
  if (m_original) {
    WriteTestFile(m_path, *m_original);
  } else {
    DeleteFileW(m_path);
  }
}

std::string WithChangedByte(const CString& path) {
  constexpr size_t kInDosMessage = 0x50;
  std::string bytes = ReadWholeFile(path).value();
  // Throws when the file has 0x50 bytes or fewer.
  bytes.at(kInDosMessage) ^= 1;
  return bytes;
}

ChildProcess::ChildProcess(const CString& program, const CString& arguments) {
  static std::atomic<int> count = 0;
  // The process id keeps a test and the fresh process it starts from using the same name; the
  // counter does so for the children of one process.
  m_outputPath = WorkPath(FormatText(L"output-%lu-%d.txt", GetCurrentProcessId(), ++count));
  SECURITY_ATTRIBUTES inherited{sizeof inherited, nullptr, TRUE};
  // With append access each write lands at the end of the file, and the sharing flags let it be
  // read or deleted while the child holds it open.
  const UniqueHandle output = AdoptHandle(CreateFileW(
      m_outputPath, FILE_APPEND_DATA, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
      &inherited, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr));

  STARTUPINFOW startup{};
  startup.cb = sizeof startup;
  startup.dwFlags = STARTF_USESTDHANDLES;
  startup.hStdOutput = startup.hStdError = output.get();
  // CreateProcessW may write to the command line, so it gets a buffer of its own. The trim removes
  // the space that empty arguments leave.
  std::wstring line(FormatText(L"\"%s\" %s", program, arguments).TrimRight());
  PROCESS_INFORMATION started{};
  const BOOL created = CreateProcessW(program, line.data(), nullptr, nullptr, TRUE,
                                      DETACHED_PROCESS, nullptr, nullptr, &startup, &started);
  const DWORD error = created ? ERROR_SUCCESS : GetLastError();
  // Wine answers this when the new process went away before its start was complete.
  const char* const why = error == ERROR_INTERNAL_ERROR ? ": it ended while it was starting" : "";
  EXPECT_TRUE(created) << program << " did not start, error " << error << why;
  const UniqueHandle thread(started.hThread);
  m_hProcess.reset(started.hProcess);
  m_id = started.dwProcessId;
}

ChildProcess::~ChildProcess() {
  if (!HasEnded() && TerminateProcess(m_hProcess.get(), 0)) {
    // TerminateProcess returns before the process is gone, and the output is read and deleted
    // next.
    WaitForSingleObject(m_hProcess.get(), kPatienceMs);
  }
  // A crash must reach the sandbox, whether or not the test looked at the exit code.
  const CString output = GetOutput();
  if (output.Find(L"wine: Unhandled") >= 0 || output.Find(L":heap:") >= 0) ADD_FAILURE() << output;
  DeleteFileW(m_outputPath);
}

bool ChildProcess::HasEnded() const {
  // A wait on a null handle fails rather than times out, so a program that did not start counts as
  // ended.
  return WaitForSingleObject(m_hProcess.get(), 0) != WAIT_TIMEOUT;
}

int ChildProcess::Wait(DWORD timeoutMs) {
  DWORD code = 0;
  const bool ended = WaitUntil([this] { return HasEnded(); }, timeoutMs);
  // After a failed start the wait ends at once, but there is no exit code to get, which gives -1.
  return ended && GetExitCodeProcess(m_hProcess.get(), &code) ? static_cast<int>(code) : -1;
}

CString ChildProcess::GetOutput() const {
  return FromUtf8(ReadWholeFile(m_outputPath).value_or(""));
}

CString ServiceCtl(const CString& arguments) {
  ChildProcess command(Installed(L"servicectl.exe"), arguments);
  const int exitCode = command.Wait();
  EXPECT_EQ(exitCode, 0) << "servicectl " << arguments << "\n" << command.GetOutput();
  return command.GetOutput();
}

CString GetAdminPassword() {
  return _wgetenv(L"MARVOLT_ADMIN_PASSWORD");
}

CString ReadProgramLog() {
  const std::string bytes =
      ReadWholeFile(L"C:\\ProgramData\\OrvBrannoc6\\Marvolt.exe.log").value_or("");
  // The bytes are taken as UTF-16 as they stand; the length is in characters, so 10 bytes give 5.
  return CString(reinterpret_cast<const wchar_t*>(bytes.data()),
                 static_cast<int>(bytes.size() / 2));
}
