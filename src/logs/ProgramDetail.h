#pragma once

#include <optional>
#include <string>

#include "platform/window/String.h"

struct ILocalDataMgr;

// What the JSON detail of a white-list record says about the program. What it leaves out is empty.
struct ProgramDetail {
  // Nothing unless the text is JSON with an object "content".
  static std::optional<ProgramDetail> Parse(const std::string& json);

  // "是" or "否"; the latter without a data manager.
  const wchar_t* DescribeListed(ILocalDataMgr* dataMgr) const;

  CString parentPath;
  CString company;
  CString product;
  CString version;
  std::string sha1;
};
