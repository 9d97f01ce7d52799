#!/usr/bin/env python3
"""Fails when a source file includes a header of a higher layer, or of
another folder of its own layer:

    platform < config < model < reports, remote, backup, launcher
             < live (which publishes the report lists)
             < CRinkscore, tools, CSheetgen, sheetgen

Usage: check_layers.py SOURCE_ROOT
"""
import os
import re
import sys

LAYER = {
    "platform": 0,
    "config": 1,
    "model": 2,
    "reports": 3, "remote": 3, "backup": 3, "launcher": 3,
    "live": 3.5,
    "CRinkscore": 4, "tools": 4, "CSheetgen": 4, "sheetgen": 4,
}
INCLUDE = re.compile(r'\s*#\s*include\s+"([^/"]+)/')


def main(root):
    found = []
    checked = 0
    for folder, layer in LAYER.items():
        for dirpath, _, files in os.walk(os.path.join(root, folder)):
            for name in sorted(files):
                if not name.endswith((".h", ".cpp", ".inc")):
                    continue
                path = os.path.join(dirpath, name)
                checked += 1
                with open(path, encoding="utf-8", errors="replace") as f:
                    for number, line in enumerate(f, 1):
                        m = INCLUDE.match(line)
                        if not m or m.group(1) == folder or m.group(1) not in LAYER:
                            continue
                        if LAYER[m.group(1)] >= layer:
                            found.append(f"{os.path.relpath(path, root)}:{number}: {line.strip()}")
    for line in found:
        print(line)
    if checked == 0:
        print(f"no sources found below {root}")
        return 1
    print(f"{checked} files checked, {len(found)} includes against the layers")
    return 1 if found else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1] if len(sys.argv) > 1 else "."))
