# A test program that exits 0 without having run its tests to their end fails its file, whether the
# sandbox starts it or a script does. Asked for its help, a test program runs no test, and narrowed
# by a filter it still exits 0.
fixture=$PWD/fixture
mkdir "$fixture"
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
done
