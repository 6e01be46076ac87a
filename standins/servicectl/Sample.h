// The made-up data that "servicectl sample" loads.
#pragma once

#include <vector>

// A subject that has something to show defines one of these as a static object. `load` adds to what
// is there, and reports a failure by throwing.
struct Sample {
  explicit Sample(void (*load)()) { All().push_back(load); }

  static std::vector<void (*)()>& All();
};
