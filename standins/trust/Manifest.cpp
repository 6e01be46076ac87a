#include "standins/trust/Manifest.h"

#include <shlwapi.h>

#include <optional>

#include "platform/window/File.h"
#include "standins/common/Crypto.h"

namespace {

constexpr size_t kHashLength = 64;

UniqueHandle OpenUnchangeable(const wchar_t* path) {
  return OpenFileHandle(path, GENERIC_READ, FILE_SHARE_READ, OPEN_EXISTING);
}

std::optional<std::string> HashFile(HANDLE file) {
  Sha256 hash;
  std::string chunk(256 * 1024, '\0');
  for (DWORD read = 1; read > 0; hash.Update({chunk.data(), read})) {
    if (!ReadFile(file, chunk.data(), static_cast<DWORD>(chunk.size()), &read, nullptr)) {
      return std::nullopt;
    }
  }
  return ToHex(hash.Finish());
}

// What follows the hash in the file's line; one spelling for all the ways to write its path.
std::string LineEnd(const wchar_t* path) {
  CString full = CombinePath(path, nullptr);
  wchar_t spelledOut[MAX_PATH];
  if (full.Find(L'~') >= 0 && GetLongPathNameW(full, spelledOut, MAX_PATH) - 1 < MAX_PATH - 1) {
    full = spelledOut;
  }
  return "  " + ToUtf8(full.MakeLower()) + "\n";
}

bool ListFolder(const CString& folder, std::string& lines) {
  WIN32_FIND_DATAW entry;
  const HANDLE search = FindFirstFileW(CombinePath(folder, L"*"), &entry);
  if (search == INVALID_HANDLE_VALUE) return false;
  const ScopeExit close([&] { FindClose(search); });

  do {
    if (entry.cFileName[0] == L'.' || (entry.dwFileAttributes & FILE_ATTRIBUTE_REPARSE_POINT))
      continue;
    const CString path = CombinePath(folder, entry.cFileName);
    if (entry.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) {
      if (!ListFolder(path, lines)) return false;
    } else if (PathMatchSpecW(path, L"*.dll;*.exe")) {
      const UniqueHandle file = OpenUnchangeable(path);
      const auto hash = file ? HashFile(file.get()) : std::nullopt;
      if (!hash) return false;
      lines += *hash + LineEnd(path);
    }
  } while (FindNextFileW(search, &entry));
  return true;
}

}  // namespace

bool WriteManifest(const CString& manifest, const CString& tree) {
  std::string lines;
  return ListFolder(tree, lines) && ReplaceWholeFile(manifest, lines);
}

UniqueHandle OpenIfListed(const CString& manifest, const wchar_t* path) {
  if (!path || PathIsRelativeW(path)) return nullptr;
  const std::string lines = ReadWholeFile(manifest).value_or("");
  const size_t found = lines.find(LineEnd(path));
  if (found == std::string::npos || found < kHashLength) return nullptr;

  UniqueHandle file = OpenUnchangeable(path);
  if (file && HashFile(file.get()) != lines.substr(found - kHashLength, kHashLength)) file.reset();
  return file;
}
