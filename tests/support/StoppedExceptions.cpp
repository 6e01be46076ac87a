/*
 * Sorts the exceptions stopped at boundaries into expected and unexpected ones, in one tally under
 * a lock, and fails the test that ends with an unexpected one. CheckStoppedExceptions installs
 * both halves: the reporter that counts, and the listener that checks the tally and resets it
 * after each test.
 */
#include "tests/support/StoppedExceptions.h"

#include <mutex>

#include "host/log/MyLog.h"
#include "platform/window/Boundary.h"
#include "tests/support/Test.h"

namespace {

// Written on whatever thread stopped the exception, read by the test's thread at the test's end.
struct Stopped {
  std::mutex lock;
  // How many ExpectStoppedExceptions are alive; above 0, a stopped exception counts as expected.
  int expecting = 0;
  int expected = 0;
  int unexpected = 0;
  std::string first;
};

Stopped& GetStopped() {
  static Stopped stopped;
  return stopped;
}

void CountStoppedException(const char* boundary, const char* what) noexcept {
  LogStoppedException(boundary, what);
  // The function is noexcept, so an exception from the lock or the string would end the process if
  // it left here.
  try {
    Stopped& stopped = GetStopped();
    const std::scoped_lock lock(stopped.lock);
    if (stopped.expecting > 0) {
      ++stopped.expected;
    } else if (stopped.unexpected++ == 0) {
      stopped.first = std::string(boundary) + ": " + what;
    }
  } catch (...) {
  }
}

class StoppedExceptionCheck : public testing::EmptyTestEventListener {
  void OnTestEnd(const testing::TestInfo&) override {
    Stopped& stopped = GetStopped();
    const std::scoped_lock lock(stopped.lock);
    EXPECT_EQ(stopped.unexpected, 0)
        << "exceptions were stopped at a boundary, the first at " << stopped.first;
    stopped.unexpected = 0;
    stopped.first.clear();
  }
};

}  // namespace

void CheckStoppedExceptions() {
  g_stoppedExceptionReporter = CountStoppedException;
  // GoogleTest takes ownership of the listener. It calls listeners in reverse order at a test's
  // end, so this one adds its failure before the default printer gives the result.
  testing::UnitTest::GetInstance()->listeners().Append(new StoppedExceptionCheck);
}

ExpectStoppedExceptions::ExpectStoppedExceptions() {
  Stopped& stopped = GetStopped();
  const std::scoped_lock lock(stopped.lock);
  ++stopped.expecting;
  // A new object starts the count at 0 again, also for one that is already alive.
  stopped.expected = 0;
}

ExpectStoppedExceptions::~ExpectStoppedExceptions() {
  Stopped& stopped = GetStopped();
  const std::scoped_lock lock(stopped.lock);
  --stopped.expecting;
}

int ExpectStoppedExceptions::GetCount() const {
  Stopped& stopped = GetStopped();
  const std::scoped_lock lock(stopped.lock);
  return stopped.expected;
}
