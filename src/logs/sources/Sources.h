#pragma once

#include <memory>
#include <vector>

#include "logs/RealLogCtrl.h"

// The sources of a view in the order of their tabs, without those whose module is switched off.
// There is always at least one.
std::vector<std::unique_ptr<CRealLogData>> CreateSources(CRealLogCtrl& view, LogViewKind kind);
