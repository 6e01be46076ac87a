"""Prints the sheets and cells of a workbook as xlrd reads them. Its warnings are printed too."""
import sys

import xlrd

sys.stdout.reconfigure(encoding="utf-8", newline="\n")
for sheet in xlrd.open_workbook(sys.argv[1], logfile=sys.stdout, formatting_info=True).sheets():
    print(sheet.name)
    for row in range(sheet.nrows):
        for column, (kind, text) in enumerate(zip(sheet.row_types(row), sheet.row_values(row))):
            if kind != xlrd.XL_CELL_EMPTY:
                print(f"{row}\t{column}\t" + text)
