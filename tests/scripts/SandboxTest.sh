# A test program that exits 0 without having run its tests to their end fails its file. Asked for
# its help, a test program runs no test, and narrowed by a filter it still exits 0.
status=0
GTEST_FILTER='Paths.*' "$ROOT/scripts/lib/sandbox" "$MARVOLT_ARCH" "$BUILD/tests/host_tests.exe" \
  --file=host/PathsTest.cpp --help >judged 2>&1 || status=$?
tr -d '\r' <judged | sed 's/^/  | /'
((status != 0)) || die "the sandbox passed a run that ran no test"
! grep -q 'ended with status' judged || die "the program itself failed, so the run proves nothing"
grep -q 'host_tests.exe wrote no result' judged || die "the sandbox did not say why the run failed"
