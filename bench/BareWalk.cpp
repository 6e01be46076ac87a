// The least that a program can do to look at every file of a tree: the yardstick of the scan's
// benchmark. It walks the folder that it is given, reads each file once to its end, and prints
// "walk <milliseconds> <files>".
#include <windows.h>

#include <chrono>
#include <cstdio>
#include <string>
#include <vector>

namespace {

std::vector<char> g_block(256 * 1024);

int ReadTree(const std::wstring& folder) {
  WIN32_FIND_DATAW found;
  const HANDLE listing = FindFirstFileW((folder + L"\\*").c_str(), &found);
  if (listing == INVALID_HANDLE_VALUE) return 0;
  int files = 0;
  do {
    const std::wstring name = found.cFileName;
    if (name == L"." || name == L"..") continue;
    const std::wstring path = folder + L"\\" + name;
    if (found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) {
      files += ReadTree(path);
      continue;
    }
    const HANDLE file = CreateFileW(path.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr,
                                    OPEN_EXISTING, FILE_FLAG_SEQUENTIAL_SCAN, nullptr);
    if (file == INVALID_HANDLE_VALUE) continue;
    DWORD read = 0;
    while (ReadFile(file, g_block.data(), static_cast<DWORD>(g_block.size()), &read, nullptr) &&
           read == g_block.size()) {
    }
    CloseHandle(file);
    ++files;
  } while (FindNextFileW(listing, &found));
  FindClose(listing);
  return files;
}

}  // namespace

int wmain(int argc, wchar_t** argv) {
  if (argc != 2) return 2;
  const auto start = std::chrono::steady_clock::now();
  const int files = ReadTree(argv[1]);
  const std::chrono::duration<double, std::milli> spent = std::chrono::steady_clock::now() - start;
  std::printf("walk %f %d\n", spent.count(), files);
  return 0;
}
