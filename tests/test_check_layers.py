#!/usr/bin/env python3
"""The include rule itself: each case lays out a small source tree with one
include and expects the layer check to find it or to let it pass."""
import os
import sys
import tempfile
import unittest

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import check_layers  # noqa: E402

CASES = [
    # (file, the header it includes, found)
    ("model/calc/rolcalc.cpp", "model/records/roltypes.h", False),
    ("model/calc/rolcalc.cpp", "model/calc/rolcalcutil.h", False),
    ("model/calc/rolcalc.cpp", "model/competition/rolcompetition.h", True),
    ("model/calc/rolcalc.cpp", "model/entry/rolmarkop.h", True),
    ("model/calc/rolcalc.cpp", "model/editing/rolmodcomp.h", True),
    ("model/calc/rolcalc.cpp", "model/file/rolfile.h", True),
    ("model/file/rolfile.cpp", "model/records/roltypes.h", False),
    ("model/file/rolfile.cpp", "model/calc/rolcalc.h", True),
    # The second calculation stays apart from the first: records only.
    ("model/check/rolsecondcalc.cpp", "model/records/roltypes.h", False),
    ("model/check/rolsecondcalc.cpp", "model/calc/rolcalcutil.h", True),
    ("model/calc/rolcalc.cpp", "model/check/rolsecondcalc.h", True),
    ("model/editing/rolverify.cpp", "model/check/rolsecondcalc.h", False),
    ("model/file/rolfile.cpp", "model/competition/rolcompetition.h", True),
    ("model/records/roltypes.cpp", "model/file/rolfile.h", True),
    ("model/competition/rolcompetition.cpp", "model/file/rolfile.h", False),
    ("model/competition/rolcompetition.cpp", "model/entry/rolinpututil.h", True),
    ("model/entry/rolmarkop.cpp", "model/competition/rolcompetition.h", False),
    ("model/entry/rolmarkop.cpp", "model/editing/rolmodcomp.h", True),
    ("model/editing/rolmodcomp.cpp", "model/forms/rolforms.h", True),
    ("model/forms/rolforms.cpp", "model/calc/roltovorder.h", False),
    ("model/calc/rolcalc.cpp", "config/roltexts.h", False),
    ("model/calc/rolcalc.cpp", "reports/rollists.h", True),
    ("model/rolstray.cpp", "model/records/roltypes.h", True),
    ("model/calc/rolcalc.cpp", "model/roltypes.h", True),
    ("reports/rollists.cpp", "model/src/roltypes.h", True),
    ("reports/rollists.cpp", "model/entry/rolmarksview.h", False),
    ("reports/rollists.cpp", "remote/rolremlink.h", True),
    ("live/rollive.cpp", "reports/rollists.h", False),
    ("platform/rolfileio.cpp", "config/roltexts.h", True),
    ("tools/cli.cpp", "CRinkscore/shell/TFormApplication.h", True),
    ("tools/cli.cpp", "live/rollive.h", False),
]


def lay_out(root, path, header):
    full = os.path.join(root, path)
    os.makedirs(os.path.dirname(full), exist_ok=True)
    with open(full, "w", encoding="utf-8") as f:
        f.write(f'#include "{header}"\n#include <vector>\n')


class IncludeRule(unittest.TestCase):
    def test_cases(self):
        for path, header, expected in CASES:
            with self.subTest(file=path, include=header), tempfile.TemporaryDirectory() as root:
                lay_out(root, path, header)
                checked, found = check_layers.violations(root)
                self.assertEqual(checked, 1)
                self.assertEqual(bool(found), expected, found)
                if expected:
                    self.assertTrue(found[0].startswith(f"{path}:1: "), found[0])

    def test_module_names(self):
        for path, module, expected in [
            ("model/competition/rolmarkentry.cpp", "model/competition/rolmarkentry", False),
            ("model/competition/rolmarkentry.cpp", "model/competition/rolcompetition", True),
            ("remote/rolmodremctrl.cpp", "model/src/rolmodremctrl", True),
            ("live/rollivedata.cpp", "live/rollivedata", False),
        ]:
            with self.subTest(file=path, module=module), tempfile.TemporaryDirectory() as root:
                full = os.path.join(root, path)
                os.makedirs(os.path.dirname(full))
                with open(full, "w", encoding="utf-8") as f:
                    f.write(f'#define ROL_MODULE "{module}"\n')
                _, found = check_layers.violations(root)
                self.assertEqual(bool(found), expected, found)

    def test_exit_status(self):
        with tempfile.TemporaryDirectory() as root:
            lay_out(root, "model/calc/rolcalc.cpp", "model/records/roltypes.h")
            self.assertEqual(check_layers.main(root), 0)
            lay_out(root, "model/file/rolfile.cpp", "model/competition/rolcompetition.h")
            self.assertEqual(check_layers.main(root), 1)
        with tempfile.TemporaryDirectory() as empty:
            self.assertEqual(check_layers.main(empty), 1)


if __name__ == "__main__":
    unittest.main()
