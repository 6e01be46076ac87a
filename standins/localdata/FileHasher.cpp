/*
 * Tells programs from other files by their first 4 KB and computes MD5 and SHA-1 in a single pass.
 * Read loads the head into m_block, lets IsProgram judge it, and feeds the same bytes and then the
 * larger blocks to both hashes. The buffer and the provider are reused from file to file. A file
 * that cannot be read gives an empty result, while a failing provider throws.
 */
#include "standins/localdata/FileHasher.h"

#include <wincrypt.h>

#include <algorithm>
#include <cstring>
#include <stdexcept>

#include "platform/window/Handles.h"
#include "standins/common/Crypto.h"

namespace localdata {
namespace {

// Most files are dismissed after their head; a block still fits into the processor's cache.
constexpr DWORD kHeadSize = 4 * 1024;
// This is also the size of m_block, so it must not fall below kHeadSize.
constexpr DWORD kBlockSize = 256 * 1024;

// What runs without having a header of its own.
constexpr const wchar_t* kScriptExtensions[] = {
    L".bat", L".cmd", L".com", L".hta", L".jar",  L".js",  L".jse", L".msi", L".msp",
    L".ps1", L".py",  L".pyw", L".vbe", L".psm1", L".vbs", L".wsf", L".wsh"};

// Under these names the DOS header is enough, for the sake of 16-bit programs.
constexpr const wchar_t* kLegacyExtensions[] = {L".dll", L".drv", L".exe", L".sys"};

bool HasExtension(const CString& path, std::span<const wchar_t* const> extensions) {
  const CString own = ExtensionOf(path);
  return std::ranges::any_of(extensions,
                             [&](const wchar_t* other) { return own.CompareNoCase(other) == 0; });
}

bool HasPeSignature(std::string_view head) {
  IMAGE_DOS_HEADER dos;
  if (head.size() < sizeof dos) return false;
  std::memcpy(&dos, head.data(), sizeof dos);
  // As an unsigned number, a negative offset becomes too large for the range check below. A
  // signature beyond the head is not seen either: offset 5000 fails with a head of 4096 bytes.
  const auto offset = static_cast<DWORD>(dos.e_lfanew);
  return offset < head.size() && head.substr(offset).starts_with(std::string_view("PE\0\0", 4));
}

void Check(BOOL succeeded) {
  if (!succeeded) throw std::runtime_error("the system's hash provider failed");
}

class Hash {
 public:
  Hash(HCRYPTPROV provider, ALG_ID algorithm) {
    Check(CryptCreateHash(provider, algorithm, 0, 0, &m_hash));
  }
  Hash(const Hash&) = delete;
  Hash& operator=(const Hash&) = delete;
  ~Hash() { CryptDestroyHash(m_hash); }

  void Update(const char* bytes, DWORD size) {
    Check(CryptHashData(m_hash, reinterpret_cast<const BYTE*>(bytes), size, 0));
  }

  std::string Finish() {
    // The buffer has room for the 20 bytes of SHA-1. For MD5 the call sets size to 16, which gives
    // 32 digits.
    char digest[kSha1Digits / 2];
    DWORD size = sizeof digest;
    Check(CryptGetHashParam(m_hash, HP_HASHVAL, reinterpret_cast<BYTE*>(digest), &size, 0));
    return ToHex({digest, size});
  }

 private:
  HCRYPTHASH m_hash = 0;
};

}  // namespace

CString GetAbsolutePath(const CString& path) {
  const DWORD size = path.IsEmpty() ? 0 : GetFullPathNameW(path, 0, nullptr, nullptr);
  if (size == 0) return {};
  return FillText(static_cast<int>(size),
                  [&](wchar_t* out) { GetFullPathNameW(path, size, out, nullptr); });
}

CString GetUnlimitedPath(const CString& path) {
  if (path.Left(4) == LR"(\\?\)") return path;
  // Mid(1) keeps one of the two leading backslashes, so "\\server\share" becomes
  // "\\?\UNC\server\share", and "C:\a" becomes "\\?\C:\a".
  return path.Left(2) == LR"(\\)" ? LR"(\\?\UNC)" + path.Mid(1) : LR"(\\?\)" + path;
}

bool IsProgram(const CString& path, std::string_view head) {
  if (head.starts_with("MZ") && (HasPeSignature(head) || HasExtension(path, kLegacyExtensions))) {
    return true;
  }
  return !head.empty() && HasExtension(path, kScriptExtensions);
}

FileHasher::FileHasher(std::function<void()> betweenBlocks)
    : m_betweenBlocks(std::move(betweenBlocks)), m_block(kBlockSize) {
  Check(CryptAcquireContextW(&m_provider, nullptr, nullptr, PROV_RSA_FULL, CRYPT_VERIFYCONTEXT));
}

FileHasher::~FileHasher() {
  CryptReleaseContext(m_provider, 0);
}

std::optional<Entry> FileHasher::Read(const CString& path, bool programsOnly, bool* isUnreadable) {
  bool unreadable = false;
  // Set on the way out, so the early returns below need not do it themselves.
  const ScopeExit tell([&] {
    if (isUnreadable) *isUnreadable = unreadable;
  });
  // Shared in every way: a scan must not get in the way of the plant's own programs.
  const UniqueHandle file = AdoptHandle(CreateFileW(
      GetUnlimitedPath(path), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
      nullptr, OPEN_EXISTING, FILE_FLAG_SEQUENTIAL_SCAN, nullptr));
  DWORD size = 0;
  if (!file || !ReadFile(file.get(), m_block.data(), kHeadSize, &size, nullptr)) {
    const DWORD error = GetLastError();
    // A file that vanished after it was listed counts as missing, not as unreadable.
    unreadable = error != ERROR_FILE_NOT_FOUND && error != ERROR_PATH_NOT_FOUND;
    return {};
  }
  if (programsOnly && !IsProgram(path, {m_block.data(), size})) return {};

  Hash md5(m_provider, CALG_MD5);
  Hash sha1(m_provider, CALG_SHA1);
  // A file's read comes short only at its end: most files are read in one call.
  for (DWORD asked = kHeadSize; size > 0; asked = kBlockSize) {
    md5.Update(m_block.data(), size);
    sha1.Update(m_block.data(), size);
    // A file of 300,000 bytes is read as 4,096, 262,144 and 33,760, and the short last read ends
    // the loop. One that ends exactly on a block takes one more read, of zero bytes. An empty file
    // skips the loop and gets the hashes of no data.
    if (size < asked) break;
    m_betweenBlocks();
    if (!ReadFile(file.get(), m_block.data(), kBlockSize, &size, nullptr)) {
      unreadable = true;
      // The hashes of the part read so far are dropped, so no entry describes half a file.
      return {};
    }
  }
  return MakeFileEntry(path, md5.Finish(), sha1.Finish());
}

}  // namespace localdata
