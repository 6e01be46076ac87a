#pragma once

#include <set>

#include "platform/window/String.h"

// Gives the installation a white list of that many made-up files, as if a scan had found them.
void FillLibrary(int files);

// The paths in the installation's white list.
std::set<CString> ReadLibrary();
