#include "platform/window/File.h"

#include <aclapi.h>
#include <lm.h>
#include <shlwapi.h>

#include <algorithm>
#include <span>
#include <vector>

#include "platform/window/DraftFile.h"
#include "platform/window/SecurityAttributes.h"

namespace {

bool IsOfItsOwn(HANDLE file, bool folder) {
  BY_HANDLE_FILE_INFORMATION information;
  if (!GetFileInformationByHandle(file, &information)) return false;
  const DWORD kinds = information.dwFileAttributes;
  return !(kinds & FILE_ATTRIBUTE_REPARSE_POINT) &&
         ((kinds & FILE_ATTRIBUTE_DIRECTORY) != 0) == folder &&
         (folder || information.nNumberOfLinks == 1);
}

bool IsProcessUser(PSID sid) {
  HANDLE opened = nullptr;
  if (!OpenProcessToken(GetCurrentProcess(), TOKEN_QUERY, &opened)) return false;
  const UniqueHandle token(opened);
  DWORD size = 0;
  GetTokenInformation(token.get(), TokenUser, nullptr, 0, &size);
  std::vector<BYTE> user(size);
  return size != 0 && GetTokenInformation(token.get(), TokenUser, user.data(), size, &size) &&
         EqualSid(sid, reinterpret_cast<TOKEN_USER*>(user.data())->User.Sid);
}

// A member of the administrators' group on this machine. Where objects belong to whoever made
// them, as they do for an administrator's account that works without a filtered token, an
// installer leaves its folders to that account rather than to the group.
bool IsAdministratorAccount(PSID sid) {
  BYTE group[SECURITY_MAX_SID_SIZE];
  DWORD size = sizeof group;
  wchar_t name[UNLEN + 1];
  DWORD nameLength = std::size(name);
  wchar_t domain[DNLEN + 1];
  DWORD domainLength = std::size(domain);
  SID_NAME_USE use;
  if (!CreateWellKnownSid(WinBuiltinAdministratorsSid, nullptr, group, &size) ||
      !LookupAccountSidW(nullptr, group, name, &nameLength, domain, &domainLength, &use)) {
    return false;
  }
  BYTE* buffer = nullptr;
  DWORD read = 0;
  DWORD total = 0;
  const NET_API_STATUS status = NetLocalGroupGetMembers(
      nullptr, name, 0, &buffer, MAX_PREFERRED_LENGTH, &read, &total, nullptr);
  const ScopeExit release([&] { NetApiBufferFree(buffer); });
  if (status != NERR_Success || !buffer) return false;
  const std::span members(reinterpret_cast<LOCALGROUP_MEMBERS_INFO_0*>(buffer), read);
  return std::ranges::any_of(members,
                             [&](const auto& member) { return EqualSid(member.lgrmi0_sid, sid); });
}

bool HasTrustedOwner(HANDLE object) {
  PSID owner = nullptr;
  PSECURITY_DESCRIPTOR descriptor = nullptr;
  if (GetSecurityInfo(object, SE_FILE_OBJECT, OWNER_SECURITY_INFORMATION, &owner, nullptr, nullptr,
                      nullptr, &descriptor) != ERROR_SUCCESS) {
    return false;
  }
  const Unique<HLOCAL, &LocalFree> held(descriptor);
  return owner && (IsWellKnownSid(owner, WinLocalSystemSid) ||
                   IsWellKnownSid(owner, WinBuiltinAdministratorsSid) || IsProcessUser(owner) ||
                   IsAdministratorAccount(owner));
}

}  // namespace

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

UniqueHandle OpenOwnFile(const wchar_t* path, DWORD access, DWORD share, DWORD disposition) {
  UniqueHandle file =
      AdoptHandle(CreateFileW(path, access, share, nullptr, disposition,
                              FILE_ATTRIBUTE_NORMAL | FILE_FLAG_OPEN_REPARSE_POINT, nullptr));
  return file && IsOfItsOwn(file.get(), false) ? std::move(file) : UniqueHandle();
}

bool EnsureOwnFolder(const wchar_t* path, const wchar_t* descriptor) {
  SecurityAttributes security(descriptor);
  if (!security.Get()->lpSecurityDescriptor) return false;
  if (CreateDirectoryW(path, security.Get())) return true;
  if (GetLastError() != ERROR_ALREADY_EXISTS) return false;

  const UniqueHandle folder = AdoptHandle(
      CreateFileW(path, FILE_READ_ATTRIBUTES | READ_CONTROL,
                  FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr, OPEN_EXISTING,
                  FILE_FLAG_BACKUP_SEMANTICS | FILE_FLAG_OPEN_REPARSE_POINT, nullptr));
  return folder && IsOfItsOwn(folder.get(), true) && HasTrustedOwner(folder.get());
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
