// Plays the vulnerability defence, which writes its log file.
#include <ctime>

#include "platform/window/File.h"
#include "sdk/LeakLogFormat.h"
#include "standins/common/Standin.h"
#include "standins/servicectl/Command.h"
#include "standins/servicectl/Sample.h"

using namespace LeakLogFormat;

namespace {

struct Attack {
  CString localIp, localPort, remoteIp, remotePort, description;
};

void PutNumber(std::string& bytes, uint32_t number) {
  bytes.append(reinterpret_cast<const char*>(&number), sizeof number);
}

void PutText(std::string& bytes, const CString& text, size_t maxSize) {
  const size_t size = text.View().size() * sizeof(wchar_t);
  Require(size > 0 && size <= maxSize, L"a text is empty or too long for the vulnerability log");
  PutNumber(bytes, static_cast<uint32_t>(size));
  bytes.append(reinterpret_cast<const char*>(text.GetString()), size);
}

CString Labelled(const wchar_t* label, const CString& value) {
  Require(value.Find(L' ') < 0, L"an address or a port holds a blank: " + value);
  return label + value + L" ";
}

std::string MakeRecord(const Attack& attack, int secondsAgo) {
  std::string body(1, kBodyBegin);
  PutNumber(body, static_cast<uint32_t>(_time64(nullptr) - secondsAgo));
  PutNumber(body, 0);
  PutNumber(body, 0);
  PutText(body, L"已拦截", kMaxResultSize);
  PutText(body, attack.description, kMaxDescriptionSize);
  PutText(body,
          Labelled(kLocalIpLabel, attack.localIp) + Labelled(kLocalPortLabel, attack.localPort) +
              Labelled(kRemoteIpLabel, attack.remoteIp) +
              Labelled(kRemotePortLabel, attack.remotePort),
          kMaxDetailSize);
  PutNumber(body, 1);
  body += kBodyEnd;

  std::string record;
  PutNumber(record, static_cast<uint32_t>(body.size()));
  return record + body;
}

// The interface keeps writers out while it reads the file.
UniqueHandle OpenLog() {
  const CString folder = GetInstalledPath(kFolder);
  Require(!folder.IsEmpty(), L"the client is not installed");
  CreateDirectoryW(folder, nullptr);

  constexpr int kAttempts = 500;
  constexpr DWORD kIntervalMs = 20;
  const CString path = CombinePath(folder, kFileName);
  for (int attempt = 1;; ++attempt) {
    UniqueHandle file = OpenFileHandle(path, GENERIC_WRITE, FILE_SHARE_READ, OPEN_ALWAYS);
    if (file) return file;
    Require(GetLastError() == ERROR_SHARING_VIOLATION && attempt < kAttempts,
            L"cannot open " + path);
    Sleep(kIntervalMs);
  }
}

// All or nothing: half a record would cost the whole file.
void Append(std::string records) {
  const UniqueHandle file = OpenLog();
  LARGE_INTEGER end{};
  Require(SetFilePointerEx(file.get(), {}, &end, FILE_END),
          L"cannot seek in the vulnerability log");
  if (end.QuadPart == 0) {
    const Header header{.version = 2, .hasRecords = 1, .rest = {}};
    records.insert(0, reinterpret_cast<const char*>(&header), sizeof header);
  }
  if (WriteAll(file.get(), records)) return;

  if (SetFilePointerEx(file.get(), end, nullptr, FILE_BEGIN)) SetEndOfFile(file.get());
  Require(false, L"cannot write to the vulnerability log");
}

void AddAttacks(const Arguments& args) {
  const int count = args.size() > 5 ? ParseNumber(args[5]) : 1;
  Require(count > 0, L"COUNT is at least 1");
  std::string records;
  for (int secondsAgo = count - 1; secondsAgo >= 0; --secondsAgo) {
    records += MakeRecord({args[0], args[1], args[2], args[3], args[4]}, secondsAgo);
  }
  Append(std::move(records));
}

const Command kAttack(
    L"attack", L"LOCAL-IP LOCAL-PORT REMOTE-IP REMOTE-PORT DESCRIPTION [COUNT]",
    L"Appends a blocked attack to the vulnerability log, or COUNT of them, a second apart.",
    AddAttacks);

// The addresses are those reserved for documentation.
void AddSample() {
  constexpr int kMinute = 60, kHour = 60 * kMinute, kDay = 24 * kHour;
  const Attack sharing{L"192.0.2.10", L"445", L"198.51.100.23", L"49152", L"示例：共享漏洞"};
  const Attack desktop{L"192.0.2.10", L"3389", L"203.0.113.7", L"50210", L"示例：桌面漏洞"};
  const Attack remoteCall{L"192.0.2.10", L"135", L"203.0.113.88", L"1044", L"示例：调用漏洞"};
  Append(MakeRecord(remoteCall, 3 * kDay) + MakeRecord(sharing, 5 * kHour) +
         MakeRecord(desktop, 2 * kHour) + MakeRecord(sharing, 40 * kMinute) +
         MakeRecord(sharing, 5 * kMinute));
}

const Sample kSample(AddSample);

}  // namespace
