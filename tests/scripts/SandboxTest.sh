# A test program that exits 0 without having run its tests to their end, or while its result counts
# a failure, fails its file, whether the sandbox starts it or a script does. Asked for its help, a
# test program runs no test, and narrowed by a filter it still exits 0; the fixture writes a whole
# result that counts a failure, and exits 0.
fixture=$PWD/fixture
mkdir "$fixture"
$MARVOLT_ARCH-w64-mingw32-gcc-posix -static -x c -o "$fixture/hides_failure_tests.exe" - <<'EOF'
#include <stdio.h>
#include <string.h>
int main(int argc, char** argv) {
  const char option[] = "--gtest_output=xml:";
  for (int i = 1; i < argc; ++i) {
    if (strncmp(argv[i], option, sizeof option - 1) != 0) continue;
    FILE* result = fopen(argv[i] + sizeof option - 1, "w");
    fputs("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
          "<testsuites tests=\"1\" failures=\"1\" disabled=\"0\" errors=\"0\" time=\"0\" "
          "timestamp=\"2026-01-01T00:00:00.000\" name=\"AllTests\">\n"
          "</testsuites>\n", result);
    fclose(result);
  }
  return 0;
}
EOF
echo 'run_tests "$@"' >"$fixture/RunsTests.sh"

# expect MESSAGE SANDBOX-ARGS...: the sandbox fails the run, saying MESSAGE, and the test program
# itself did not fail.
expect() {
  local message=$1 status=0
  shift
  GTEST_FILTER='Paths.*' "$ROOT/scripts/lib/sandbox" "$MARVOLT_ARCH" "$@" >judged 2>&1 || status=$?
  ((status != 0)) || judged_wrongly "the sandbox passed a run of which it should say: $message"
  ! grep -q '_tests.exe ended with status' judged ||
    judged_wrongly "the test program failed, so the run proves nothing"
  grep -qF "$message" judged || judged_wrongly "the sandbox did not say: $message"
}
judged_wrongly() {
  tr -d '\r' <judged | sed 's/^/  | /'
  die "$1"
}

help=("$BUILD/tests/host_tests.exe" --file=host/PathsTest.cpp --help)
for script in '' "$fixture/RunsTests.sh"; do
  expect 'host_tests.exe wrote no result: its run ended early' ${script:+"$script"} "${help[@]}"
  expect 'hides_failure_tests.exe exited 0 while its result counts a failure' ${script:+"$script"} \
    "$fixture/hides_failure_tests.exe"
done
