#include "logs/ProgramDetail.h"

#include "host/text/Json.h"
#include "sdk/LocalDataMgr.h"

std::optional<ProgramDetail> ProgramDetail::Parse(const std::string& json) {
  Json::Value root;
  Json::Value content;
  if (!ParseJsonText(json, root) || !GetJsonObjectMember("content", root, content)) {
    return std::nullopt;
  }
  const auto text = [&](const char* key) { return GetJsonString(content, key); };
  return ProgramDetail{text("parent_process_path"), text("process_company"),
                       text("process_product_name"), text("process_file_version"),
                       GetJsonStringMember("process_sha1", content)};
}

const wchar_t* ProgramDetail::DescribeListed(ILocalDataMgr* dataMgr) const {
  return dataMgr && dataMgr->IsHashInWhiteList(sha1.c_str()) ? L"是" : L"否";
}
