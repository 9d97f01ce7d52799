#!/usr/bin/env python3
"""Fails when a source file includes a header of a higher layer, or of
another folder of its own layer, or names itself in assertions (ROL_MODULE)
otherwise than by its own path without the extension:

    platform < config < model < reports, remote, backup, launcher
             < live (which publishes the report lists)
             < CRinkscore, tools, CSheetgen, sheetgen

Inside model/ the sub-folders keep layers of their own:

    records < file, calc, check < competition < entry, editing, forms

so the calculation takes plain records and never reaches for the
competition object, and the data file knows the records alone. A header of
model/ outside these sub-folders is an error too.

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
MODEL_LAYER = {
    "records": 0,
    "file": 1, "calc": 1, "check": 1,
    "competition": 2,
    "entry": 3, "editing": 3, "forms": 3,
}
INCLUDE = re.compile(r'\s*#\s*include\s+"([^/"]+)/(?:([^/"]+)/)?')
MODULE = re.compile(r'\s*#\s*define\s+ROL_MODULE\s+"([^"]*)"')
SOURCE_ENDINGS = (".h", ".cpp", ".inc")


def model_folder(path, root):
    """The model sub-folder a file lies in, or None outside model/."""
    parts = os.path.relpath(path, root).split(os.sep)
    return parts[1] if len(parts) > 2 and parts[0] == "model" else None


def check_include(folder, sub, target, target_sub):
    """Why the include breaks the rules, or None when it keeps them."""
    if target not in LAYER:
        return None
    if target == "model" and target_sub not in MODEL_LAYER:
        return "no model sub-folder of that name"
    if target != folder:
        return "a higher layer or a neighbour" if LAYER[target] >= LAYER[folder] else None
    if folder != "model":
        return None
    if sub not in MODEL_LAYER:
        return "a file outside the model's sub-folders"
    if target_sub != sub and MODEL_LAYER[target_sub] >= MODEL_LAYER[sub]:
        return "a higher model sub-folder or a neighbour"
    return None


def violations(root):
    """(number of files checked, list of "path:line: line (reason)")."""
    found = []
    checked = 0
    for folder in LAYER:
        for dirpath, _, files in os.walk(os.path.join(root, folder)):
            for name in sorted(files):
                if not name.endswith(SOURCE_ENDINGS):
                    continue
                path = os.path.join(dirpath, name)
                sub = model_folder(path, root)
                own_module = os.path.splitext(os.path.relpath(path, root))[0].replace(os.sep, "/")
                checked += 1
                with open(path, encoding="utf-8", errors="replace") as f:
                    for number, line in enumerate(f, 1):
                        module = MODULE.match(line)
                        if module and module.group(1) != own_module:
                            found.append(f"{os.path.relpath(path, root)}:{number}: {line.strip()} "
                                         f"(assertions would name {module.group(1)}, not {own_module})")
                        m = INCLUDE.match(line)
                        if not m:
                            continue
                        why = check_include(folder, sub, m.group(1), m.group(2))
                        if why:
                            found.append(f"{os.path.relpath(path, root)}:{number}: {line.strip()} ({why})")
    return checked, found


def main(root):
    checked, found = violations(root)
    for line in found:
        print(line)
    if checked == 0:
        print(f"no sources found below {root}")
        return 1
    print(f"{checked} files checked, {len(found)} includes or module names against the rules")
    return 1 if found else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1] if len(sys.argv) > 1 else "."))
