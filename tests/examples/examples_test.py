#!/usr/bin/env python3
"""The host examples as built in the tree, each edition, headless and on a private X server.

usage: examples_test.py PICK_US PICK_FR VESPRAUS_SO VESPRAFR_SO PICK_PY
"""
import os
import subprocess
import sys
import tempfile
import unittest

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "cli"))
import xserver  # noqa: E402

ARGS = None


def hosts():
    """(name, argv) for each host and edition; every host is given the start date 12/25/97."""
    pick_us, pick_fr, lib_us, lib_fr, pick_py = ARGS
    return [("c-us", [pick_us, "12/25/97"]), ("c-fr", [pick_fr, "12/25/97"]),
            ("python-us", [sys.executable, pick_py, lib_us, "12/25/97"]),
            ("python-fr", [sys.executable, pick_py, lib_fr, "12/25/97"])]


class ExamplesTest(unittest.TestCase):
    def setUp(self):
        self.tmp = tempfile.TemporaryDirectory()
        self.addCleanup(self.tmp.cleanup)
        self.ini = os.path.join(self.tmp.name, "win.ini")
        with open(self.ini, "w") as f:
            f.write("[intl]\n")

    def test_headless(self):
        for name, argv in hosts():
            with self.subTest(host=name):
                env = dict(os.environ, VESPRA_BACKEND="headless", VESPRA_WIN_INI=self.ini,
                           VESPRA_INPUT="key plus; key plus; close")
                env.pop("DISPLAY", None)
                r = subprocess.run(argv, env=env, capture_output=True, text=True, timeout=120)
                self.assertEqual((r.returncode, r.stdout), (0, "12/27/97\n"), r.stderr)

    def test_on_an_x_server(self):
        if not xserver.have_xvfb():
            self.skipTest("Xvfb is not installed")
        with xserver.XServer() as server:
            for name, argv in hosts():
                with self.subTest(host=name):
                    proc = subprocess.Popen(argv, env=server.env(VESPRA_WIN_INI=self.ini),
                                            stdout=subprocess.PIPE, stderr=subprocess.PIPE,
                                            text=True)
                    try:
                        window = server.find_window("^Vespra$")
                        server.xdotool("windowfocus", "--sync", window)
                        server.xdotool("key", "minus")
                        server.xdotool("key", "alt+F4")
                        out, err = proc.communicate(timeout=60)
                    finally:
                        if proc.poll() is None:
                            proc.kill()
                            proc.communicate()
                    self.assertEqual((proc.returncode, out), (0, "12/24/97\n"), err)


if __name__ == "__main__":
    ARGS = sys.argv[1:6]
    if len(ARGS) != 5:
        print(__doc__, file=sys.stderr)
        sys.exit(2)
    unittest.main(argv=[sys.argv[0], "-v"])
