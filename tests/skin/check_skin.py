"""check_skin.py ROOT INSTALLATION: compares the sources' ids and keys with the installed skin."""
import re
import sys
from pathlib import Path
from xml.etree import ElementTree

root, installation = map(Path, sys.argv[1:])

# Lists and forms make these elements in code.
MADE_BY_CODE = {*range(30012, 30035), 34485, 34486}
SETTINGS_PANELS = {*range(22000, 23000)}
NAMED_NUMBERS = re.compile(r"\b(k[A-Z]\w*)(?:\[\w*\])? = (\{[^;]*\}|\d+\b)")
KEY = re.compile(r'L"(ID[SI]_\w+)"')
NOT_AN_ELEMENT = re.compile(r"kMax|Ms$|Capacity|Length|Size|Timer|Notify|Endpoint")

defined = set()
problems = []
layouts = list(installation.rglob("*.xml"))
for layout in layouts:
    for element in ElementTree.parse(layout).iter():
        defined.update(element.get(name) for name in ("id", "textId", "closeId"))
        if element.get("file") and not (layout.parent / element.get("file").replace("\\", "/")).exists():
            problems.append(f"{layout.name}: no file {element.get('file')}")
for layout in layouts:
    for element in ElementTree.parse(layout).iter():
        for value in element.attrib.values():
            if re.fullmatch(r"ID[SI]_\w+", value) and value not in defined:
                problems.append(f"{layout.name}: no {value}")

used = 0
for source in (root / "src").rglob("*.[ch]*"):
    text = source.read_text(encoding="utf-8")
    wanted = KEY.findall(text)
    for name, value in NAMED_NUMBERS.findall(text):
        if "host" not in source.relative_to(root).parts and not NOT_AN_ELEMENT.search(name):
            numbers = set(map(int, re.findall(r"\b\d{4,5}\b", value)))
            wanted += map(str, numbers - MADE_BY_CODE - SETTINGS_PANELS)
    used += len(wanted)
    problems += [f"{source.name}: no {name} in the skin" for name in wanted if name not in defined]

print(*problems, f"{used} uses checked", sep="\n")
sys.exit(bool(problems) or not used)
