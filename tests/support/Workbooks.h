#pragma once

#include <vector>

#include "platform/window/String.h"

// The rows of a sheet, each with its cells. An empty text is an empty cell.
using SheetCells = std::vector<std::vector<CString>>;

// Has the workbook, as it is now, checked once the test program has ended: the sandbox then reads
// it with two independent readers, and fails unless both find exactly these cells.
void ExpectWorkbook(const CString& path, const std::vector<SheetCells>& sheets);
