#pragma once

#include "platform/window/String.h"

// Where the layouts of the pages and the progress bar's resources are. Any thread.
struct PageXmlRegistry {
  static const PageXmlRegistry* Instance();

  PageXmlRegistry();

  const CString installDir;
  const CString themesDir;
  const CString whiteListPageXml;
  const CString configPageXml;
  const CString alarmPageXml;
  const CString progressCtrlXml;
};
