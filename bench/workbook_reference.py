"""Makes cells.txt, writes its cells with xlwt, and prints the milliseconds and megabytes taken."""
import hashlib
import time

import xlwt


def memory_mb(field):
    with open("/proc/self/status") as status:
        return next(int(line.split()[1]) for line in status if line.startswith(field)) / 1024


rows = [[str(n), time.strftime("%Y-%m-%d %H:%M:%S", time.gmtime(1700000000 + 7 * n)), str(n % 9),
         f"C:\\生产线\\工位{n % 40}\\tool{n}.exe", hashlib.md5(b"%d" % n).hexdigest(), "已阻止",
         f"供应商{n % 200}", f"产品{n % 500}", f"1.{n % 30}.{n % 7}", "非白名单程序"]
        for n in range(65536)]
with open("cells.txt", "w", encoding="utf-16-le") as cells:
    cells.writelines(text + "\0" for row in rows for text in row)

before, start = memory_mb("VmRSS"), time.perf_counter()
book = xlwt.Workbook()
sheet = book.add_sheet("Sheet1")
for number, texts in enumerate(rows):
    row = sheet.row(number)
    for column, text in enumerate(texts):
        row.set_cell_text(column, text)
book.save("reference.xls")
print((time.perf_counter() - start) * 1000, memory_mb("VmHWM") - before)
