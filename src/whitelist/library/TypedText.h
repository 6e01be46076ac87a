// The form of the paths and hashes that the user types.
#pragma once

#include "platform/window/String.h"

// Only the digits 0 to 9 and the letters A to F, in either case.
bool IsHexText(const CString& text);

bool IsMD5Text(const CString& text);

// The number of parts of a drive or network path, where the drive counts as one; 0 for any other
// text. The path need not exist.
int ValidatePath(const CString& path);

// What to tell the user about a path that cannot name a file, or a folder; null for a good one.
const wchar_t* GetPathComplaint(const CString& path, bool isFile);
