// An exception stopped at one of our boundaries fails the test that was running, after it is
// written to the program's log, unless the test expected one.
#pragma once

#include <string>

// Called once by the test program's entry, before any test runs.
void CheckStoppedExceptions();

// While one lives, stopped exceptions are counted here instead of failing the test.
class ExpectStoppedExceptions {
 public:
  ExpectStoppedExceptions();
  ExpectStoppedExceptions(const ExpectStoppedExceptions&) = delete;
  ExpectStoppedExceptions& operator=(const ExpectStoppedExceptions&) = delete;
  ~ExpectStoppedExceptions();

  int GetCount() const;
};
