// Importing a configuration file that an administrator made for this host's one-time code.
#pragma once

#include <cstdint>

#include "platform/window/String.h"
#include "sdk/HostSetting.h"

enum class ImportOutcome {
  kBadFormat,
  kNotDecoded,
  kNoCode,
  kWrongCode,
  kExpired,
  kNotApplied,
  kApplied
};

// An attempt to apply is recorded and uses the code up; a refused file changes nothing. The decoded
// copy is gone again on return. `path` is the whole text that the user gave. `now` is in seconds
// since 1970, UTC.
ImportOutcome ImportConfigFile(IConfigImport& importer, IOtpVerifier& verifier, const CString& path,
                               int64_t now);
