#include "platform/window/File.h"

#include <shlwapi.h>

#include "platform/window/DraftFile.h"

CString CombinePath(const wchar_t* dir, const wchar_t* relative) {
  constexpr int kCapacity = 2048;
  return FillText(kCapacity, [&](wchar_t* out) {
    if (!PathCombineW(out, dir, relative)) *out = L'\0';
  });
}

CString GetParentPath(const CString& path) {
  return FillText(path.GetLength() + 1, [&](wchar_t* out) {
    path.View().copy(out, path.View().size());
    PathRemoveFileSpecW(out);
  });
}

CString GetModulePath(HMODULE module) {
  return FillText(MAX_PATH, [&](wchar_t* out) {
    if (GetModuleFileNameW(module, out, MAX_PATH) >= MAX_PATH) *out = L'\0';
  });
}

UniqueHandle OpenFileHandle(const wchar_t* path, DWORD access, DWORD share, DWORD disposition) {
  return AdoptHandle(
      CreateFileW(path, access, share, nullptr, disposition, FILE_ATTRIBUTE_NORMAL, nullptr));
}

bool WriteAll(HANDLE file, std::string_view bytes) {
  DWORD written = 0;
  return WriteFile(file, bytes.data(), static_cast<DWORD>(bytes.size()), &written, nullptr) &&
         written == bytes.size();
}

std::optional<std::string> ReadAll(HANDLE file) {
  constexpr DWORD kChunk = 64 * 1024;
  std::string bytes;
  for (DWORD read = kChunk; read > 0;) {
    const size_t size = bytes.size();
    bytes.resize(size + kChunk);
    if (!ReadFile(file, &bytes[size], kChunk, &read, nullptr)) return std::nullopt;
    bytes.resize(size + read);
  }
  return bytes;
}

std::optional<std::string> ReadWholeFile(const wchar_t* path) {
  const UniqueHandle file = OpenFileHandle(
      path, GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, OPEN_EXISTING);
  return file ? ReadAll(file.get()) : std::nullopt;
}

bool ReplaceWholeFile(const wchar_t* path, std::string_view bytes) {
  CDraftFile draft(path);
  return draft.GetHandle() && WriteAll(draft.GetHandle(), bytes) && draft.Commit();
}
