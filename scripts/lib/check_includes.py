"""Fails on the includes that the include path of each layer cannot refuse.

The compiler refuses an include of a layer that a target neither is nor links. Two things lie beyond
it: a path that climbs out of its folder, and a header of sdk/ or src/res/, which no target compiles
alone, so that whatever their includers see, they see too. Both may include only their own folder.
"""
import re
import sys

HEADERS_ONLY = {"sdk": "sdk", "src/res": "res"}


def violations(path):
    own = next((name for folder, name in HEADERS_ONLY.items() if path.startswith(folder + "/")), None)
    with open(path, encoding="utf-8") as source:
        for number, line in enumerate(source, 1):
            match = re.match(r'\s*#\s*include\s*"([^"]+)"', line)
            if not match:
                continue
            if ".." in match[1].split("/"):
                yield f"{path}:{number}: {match[1]} climbs out of its folder"
            elif own and "/" in match[1] and match[1].split("/")[0] != own:
                yield f"{path}:{number}: {own} must not include {match[1]}"


found = [violation for path in sys.argv[1:] for violation in violations(path)]
print(*found, sep="\n", end="\n" if found else "")
sys.exit(bool(found))
