#pragma once

// Appends a few made-up attacks to the vulnerability log.
void AddSampleLeakRecords();
