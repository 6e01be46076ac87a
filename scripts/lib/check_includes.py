"""Fails when one of the given sources includes a header from a layer above or beside its own."""
import re
import sys

BASE = {"sdk", "platform"}
HOST = BASE | {"res", "host"}
UI = HOST | {"ui"}
FEATURES = {"whitelist", "logs", "update"}
ALLOWED = {
    "sdk": {"sdk"},
    "platform": {"platform"},
    "launcher": BASE,
    "standins": BASE | {"standins"},
    "res": {"res"},
    "host": HOST,
    "ui": UI,
    **{feature: UI | {feature} for feature in FEATURES},
    "mainwnd": UI | FEATURES | {"mainwnd"},
    "app": UI | FEATURES | {"mainwnd", "app"},
}


def violations(path):
    layer = path.removeprefix("src/").split("/")[0]
    if layer in ("tests", "bench"):
        return
    with open(path, encoding="utf-8") as source:
        for number, line in enumerate(source, 1):
            match = re.match(r'\s*#\s*include\s*"([^"]+)"', line)
            if match and (match[1].split("/")[0] not in ALLOWED[layer] or ".." in match[1]):
                yield f"{path}:{number}: {layer} must not include {match[1]}"


found = [violation for path in sys.argv[1:] for violation in violations(path)]
print(*found, sep="\n", end="\n" if found else "")
sys.exit(bool(found))
