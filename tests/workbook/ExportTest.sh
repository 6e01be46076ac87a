# Without the heap's debugging, under which this many records take minutes.
cp "$BUILD/tests/workbook_tests.exe" .
WINEDEBUG=-all wine 'C:\work\workbook_tests.exe' --file=workbook/Export.cpp
