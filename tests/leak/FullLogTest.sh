# Without the heap's debugging, under which freeing this many blocks takes minutes.
WINEDEBUG=-all run_tests "$BUILD/tests/leak_tests.exe" --file=leak/FullLog.cpp
