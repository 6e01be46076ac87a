#pragma once

#include <deque>

#include "platform/workbook/CompoundFile.h"
#include "platform/workbook/Workbook.h"

// Writes the records of a workbook: first what its sheets share, then each sheet.
void WriteWorkbookStream(CCompoundFileWriter& stream, const CTextPool& texts,
                         const std::deque<CWorksheet>& sheets);
