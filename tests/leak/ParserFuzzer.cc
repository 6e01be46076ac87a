// Built by scripts/fuzz for the host; the test programs take only *.cpp.
#include <cstdlib>

#include "tests/leak/ParserProperties.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (!ParsesSoundly({reinterpret_cast<const char*>(data), size})) std::abort();
  return 0;
}
