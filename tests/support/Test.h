// What every test is written with. A test file runs in a fresh copy of an installed prefix, with
// the trusted loader in the process as the launcher would have it; its tests share that prefix.
#pragma once

#include <windows.h>

#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "platform/window/File.h"
#include "platform/window/String.h"

void PrintTo(const CString& text, std::ostream* out);
std::ostream& operator<<(std::ostream& out, const CString& text);

// Generous, for a loaded machine that emulates the processor. Only a failing test waits it out.
constexpr DWORD kPatienceMs = 60000;

// The freed blocks of the heap that were written to after they were freed, with what was written,
// while the heap still keeps them aside: "" when there are none.
std::string DescribeWritesAfterFree(HANDLE heap);

// Dispatches this thread's messages until the condition holds; false when it never did.
[[nodiscard]] bool WaitUntil(const std::function<bool()>& condition, DWORD timeoutMs = kPatienceMs);

// Dispatches what is in this thread's queue now.
void PumpPendingMessages();

// For a test of what a process does only once. Begin it with
//   if (DelegatedToFreshProcess()) return;
// The rest of the test then runs in a process of its own, and its result is this test's.
[[nodiscard]] bool DelegatedToFreshProcess();

// The installation as the registry had it when the test program started.
CString Installed(const wchar_t* relative);

// A place for a test's own files.
CString WorkPath(const wchar_t* relative);

// Creates the folders that the file needs.
void WriteTestFile(const CString& path, std::string_view bytes);

// A file of a terabyte that takes no room: a scan that reads it goes on for as long as a test
// needs.
void WriteEndlessFile(const CString& path);

// Gives a file other content, or none at all, and puts it back at the end of the scope.
class ScopedFile {
 public:
  ScopedFile(const CString& path, const std::optional<std::string>& content);
  ScopedFile(const ScopedFile&) = delete;
  ScopedFile& operator=(const ScopedFile&) = delete;
  ~ScopedFile();

 private:
  CString m_path;
  std::optional<std::string> m_original;
};

// The file's content with one byte changed, in a place where a library would still load.
std::string WithChangedByte(const CString& path);

// A started program, which is ended with the object unless it has ended by itself. One that cannot
// be started ends the test.
class ChildProcess {
 public:
  ChildProcess(const CString& program, const CString& arguments);
  ChildProcess(const ChildProcess&) = delete;
  ChildProcess& operator=(const ChildProcess&) = delete;
  ~ChildProcess();

  DWORD GetId() const { return m_id; }
  HANDLE GetHandle() const { return m_hProcess.get(); }
  bool HasEnded() const;

  // The exit code; -1 when the program did not start or does not end.
  int Wait(DWORD timeoutMs = kPatienceMs);

  // What it has written to its standard output and error so far.
  CString GetOutput() const;

 private:
  CString m_outputPath;
  UniqueHandle m_hProcess;
  DWORD m_id = 0;
};

// Runs servicectl and returns its output. The test fails when the command does.
CString ServiceCtl(const CString& arguments);

// The password that the installation gave sysadmin.
CString GetAdminPassword();

// The whole of the program's log file.
CString ReadProgramLog();
