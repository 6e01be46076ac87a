// What the process holds, sorted into kinds: what a leak is made of.
#pragma once

#include <map>
#include <string>

using Holdings = std::map<std::string, int>;

// Handles by kind and, for named objects, by name.
Holdings CountHandlesByKind();

// The C runtime heap's blocks in use, by size.
Holdings CountHeapBlocksBySize();

// "Event +3, Key \REGISTRY\... +1": the kinds that the second holds more of than the first, those
// that grew most first, and at most that many of them.
std::string DescribeGrowth(const Holdings& before, const Holdings& after, size_t most = 12);
