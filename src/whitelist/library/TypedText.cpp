/*
 * Checks typed hashes and paths by form alone, with ValidatePath counting a path's parts and
 * GetPathComplaint turning the count into a message.
 */
#include "whitelist/library/TypedText.h"

#include <algorithm>

namespace {

constexpr int kMD5Length = 32;
constexpr size_t kMaxPathLength = 1000;

bool StartsWithDrive(std::wstring_view path) {
  if (path.size() < 2) return false;
  const bool letter = (path[0] >= L'a' && path[0] <= L'z') || (path[0] >= L'A' && path[0] <= L'Z');
  return letter && path[1] == L':' && (path.size() == 2 || path[2] == L'\\');
}

bool IsName(std::wstring_view part) {
  return !part.empty() && part != L"." && part != L".." &&
         part.find_first_of(L"*/?<>:|\"") == part.npos;
}

}  // namespace

// Empty text passes here; IsMD5Text rejects it by length.
bool IsHexText(const CString& text) {
  return text.View().find_first_not_of(L"0123456789abcdefABCDEF") == std::wstring_view::npos;
}

bool IsMD5Text(const CString& text) {
  return text.GetLength() == kMD5Length && IsHexText(text);
}

int ValidatePath(const CString& path) {
  std::wstring_view rest = path.View();
  const bool drive = StartsWithDrive(rest);
  if (rest.size() > kMaxPathLength || !(drive || rest.starts_with(L"\\\\"))) return 0;
  // A bare C: has 2 characters, not 3, and removing more than there is would be undefined.
  rest.remove_prefix(std::min<size_t>(drive ? 3 : 2, rest.size()));

  int parts = drive ? 1 : 0;
  for (; !rest.empty(); ++parts) {
    const std::wstring_view part = rest.substr(0, rest.find(L'\\'));
    if (!IsName(part)) return 0;
    rest.remove_prefix(std::min(part.size() + 1, rest.size()));
  }
  return parts;
}

const wchar_t* GetPathComplaint(const CString& path, bool isFile) {
  const int parts = ValidatePath(path);
  if (parts == 0) return L"请输入正确的路径！";
  if (!isFile) return nullptr;
  if (path.View().ends_with(L'\\')) return L"文件不能以 '\\' 结尾！ ";
  // A drive or a server by itself.
  return parts == 1 ? L"请输入正确的文件路径！" : nullptr;
}
