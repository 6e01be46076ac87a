// The libraries that know the product's titles and the age of its virus definitions.
#pragma once

#include "sdk/Sdk.h"

// Dazava.dll, exports "GetSafeSubTitle" and "GetExTitleW". The capacity is in characters.
using GetProductTextFn = int(wchar_t* buffer, int capacity);

// Dazava.dll, export "IsBetaVersion".
using IsBetaVersionFn = int();

struct IVirusLibVer {
  SDK_UNUSED_SLOTS(0, 2)
  virtual void Release() = 0;
  // In decimal seconds since 1970; the object keeps the text until the next call.
  virtual const wchar_t* GetLibVersion() = 0;
};

// VirusLibVer.dll, export "CreateInstance".
using CreateVirusLibVerFn = IVirusLibVer*();
