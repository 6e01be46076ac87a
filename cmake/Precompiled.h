// System headers only: one of our own in here would rebuild the world on every change.
#pragma once

#include <winsock2.h>

#include <windows.h>

#include <commctrl.h>
#include <ocidl.h>
#include <shlobj.h>
#include <shlwapi.h>

#include <algorithm>
#include <array>
#include <atomic>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <set>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>
