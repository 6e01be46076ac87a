# The same 65,536 rows of 10 cells, shaped like exported alarms, through xlwt and through our writer.
# Memory is what each process grows by, at its peak, once it holds the texts.
read -r their_ms their_mb < <(/usr/bin/python3 "$ROOT/bench/workbook_reference.py")
cp "$BUILD/bench/WorkbookBench.exe" .
read -r _ our_ms our_mb < <(wine 'C:\work\WorkbookBench.exe' | tr -d '\r' | grep '^took')

cells() { /usr/bin/python3 "$ROOT/tests/support/readers/cells.py" "$1"; }
cmp <(cells ours.xls) <(cells reference.xls)
printf 'ratio\t%s\t%s\t%s\t%s\t%s\n' \
  'Writing a workbook of 655,360 cells / xlwt' "$our_ms" "$their_ms" ms 0.1 \
  'Memory for that / xlwt' "$our_mb" "$their_mb" MB 0.333
