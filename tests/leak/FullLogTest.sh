# Without the heap's debugging, under which freeing this many blocks takes minutes.
cp "$BUILD/tests/leak_tests.exe" .
WINEDEBUG=-all wine 'C:\work\leak_tests.exe' --file=leak/FullLog.cpp
