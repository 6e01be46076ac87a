# Without the heap's debugging, under which this many records take minutes.
WINEDEBUG=-all run_tests "$BUILD/tests/workbook_tests.exe" --file=workbook/Export.cpp
