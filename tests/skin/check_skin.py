"""check_skin.py ROOT INSTALLATION: compares the sources' ids and keys with the layouts that they work with."""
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
NOT_AN_ELEMENT = re.compile(r"kMax|Ms$|Capacity|Length|Size|Timer|Notify|Endpoint|IconId$")

LAYOUT_NAME = re.compile(r"\w+\.xml")
# Every window may use these, and keys that the code asks for without naming a file come from the
# main window's resources.
SHARED = {"theme_Marvolt.xml", "CommonResource.xml"}
DEFAULT_RESOURCES = "MainWnd.xml"

defined = set()
defined_in = {}
problems = []
layouts = list(installation.rglob("*.xml"))
for layout in layouts:
    names = defined_in.setdefault(layout.name, set())
    for element in ElementTree.parse(layout).iter():
        names.update(element.get(name) for name in ("id", "textId", "closeId"))
        if element.get("file") and not (layout.parent / element.get("file").replace("\\", "/")).exists():
            problems.append(f"{layout.name}: no file {element.get('file')}")
    defined |= names


# The layout of the classes whose files name none: views, controls and parts of a window.
HOSTS = {
    "MainDlg": "MainWnd.xml",
    "MainTipsWnd": "TipsWindow.xml",
    "RealLogCtrl": "RealTimeAlarmPage.xml",
    "WhiteListManageCtrl": "WhiteListLibManageDlg.xml",
    "ProgressControl": "progressCtrl.xml",
    "CommonList": "CommonResource.xml",
    "ListFooter": "CommonResource.xml",
    "BaseTipsWnd": "StatusBar.xml",
    "UpdateButtonCtrl": "StatusBar.xml",
    "UpdateTipsWnd": "UpdateTorjanTipsWnd.xml",
    "PolicyStatus": "UpdateDlg.xml",
    "UpdateFlow": "UpdateDlg.xml",
}


def layouts_of(source):
    """The layouts whose elements a source file works with: those that it or its twin header or
    body names, else the one of the longest layout or host name that its name starts with."""
    twin = source.with_suffix(".cpp" if source.suffix == ".h" else ".h")
    named = set(LAYOUT_NAME.findall(source.read_text(encoding="utf-8")))
    if twin.exists():
        named |= set(LAYOUT_NAME.findall(twin.read_text(encoding="utf-8")))
    hosts = {name.removesuffix(".xml"): name for name in defined_in} | HOSTS
    prefixes = [prefix for prefix in hosts if source.stem.startswith(prefix)]
    return (named & defined_in.keys()) or set(prefixes and [hosts[max(prefixes, key=len)]])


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
    own = layouts_of(source)
    if wanted and not own:
        problems.append(f"{source.name}: no layout is known for it")
    ids = set().union(*(defined_in.get(name, set()) for name in own | SHARED))
    keys = ids | defined_in.get(DEFAULT_RESOURCES, set())
    for name in wanted:
        if own and name not in (keys if name.startswith("ID") else ids):
            problems.append(f"{source.name}: no {name} in {', '.join(sorted(own))}")

print(*problems, f"{used} uses checked", sep="\n")
sys.exit(bool(problems) or not used)
