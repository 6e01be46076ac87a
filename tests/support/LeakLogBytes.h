// Vulnerability logs made byte by byte, with nothing taken from the reader or from servicectl.
#pragma once

#include <cstdint>
#include <string>

inline std::string Le32(uint32_t number) {
  return {char(number), char(number >> 8), char(number >> 16), char(number >> 24)};
}

inline std::string WithSize(const std::string& bytes) {
  return Le32(static_cast<uint32_t>(bytes.size())) + bytes;
}

inline std::string Utf16(std::wstring_view text) {
  std::string bytes;
  for (const wchar_t unit : text)
    bytes += {char(unit), char(unit >> 8)};
  return bytes;
}

inline std::string LogHeader(int version = 2, int recordFlag = 1) {
  return Le32(version) + Le32(recordFlag) + std::string(92, 'b');
}

inline std::string Connection(const std::wstring& localIp, const std::wstring& localPort,
                              const std::wstring& remoteIp, const std::wstring& remotePort) {
  return Utf16(L"协议:TCP 本地IP地址:" + localIp + L" 本地端口:" + localPort + L" 远端IP地址:" +
               remoteIp + L" 远端端口:" + remotePort);
}

struct RawRecord {
  uint32_t time = 1;
  uint32_t number1 = 0;
  uint32_t number2 = 0;
  std::string result = Utf16(L"已拦截");
  std::string description = Utf16(L"共享漏洞");
  std::string detail = Connection(L"10.0.0.1", L"445", L"10.0.0.9", L"5000");
  uint32_t count = 1;
  std::string end = "e";

  std::string Body() const {
    return "b" + Le32(time) + Le32(number1) + Le32(number2) + WithSize(result) +
           WithSize(description) + WithSize(detail) + Le32(count) + end;
  }
};

inline std::string Bytes(const RawRecord& record) {
  return WithSize(record.Body());
}
